#pragma once

// The Day Plan's grid: one row per hour of the list (7 am to 7 pm), three reading columns the user
// types, pastes or imports into, and the result columns the plan writes back.
//
//   cells typed → ReadingEdited → the screen plans the day → ShowPlan writes each hour's results,
//   marks a cell at fault (red) or warned about (amber) with its text as the tooltip.
//
// A change the program makes (a paste, a load, a conversion) is written as one step and is no
// ReadingEdited: the caller plans once after it.

#include "models/day_plan.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

namespace pyrelle {

class DayPlanGrid : public QTableWidget {
    Q_OBJECT

public:
    // The grid's columns: the three readings, then the results.
    enum Column {
        AirColumn,
        HumidityColumn,
        SkyColumn,
        WbgtCColumn,
        WbgtFColumn,
        LevelColumn,
        GuidanceColumn,
        ColumnCount
    };

    explicit DayPlanGrid(QWidget* parent = nullptr);

    DayCells Cells() const;
    // The readings of every hour replaced by `cells`.
    void LoadCells(const DayCells& cells);
    // One hour's readings as the Airport Data calculator hands them over: its dry bulb in °C is
    // written in `unit`, the plan's.
    void PutHour(int row, const QString& dryBulbC, const QString& relHumidity, const QString& sky,
        TemperatureUnit unit);
    // Each air temperature written as the same temperature in `to`; the header says `to`.
    void ConvertTemperatures(TemperatureUnit from, TemperatureUnit to);
    void SetUnitHeader(TemperatureUnit unit);

    // Tab-separated lines, as a spreadsheet copies them, pasted at the current cell; or, when a
    // line starts with an hour of the list ("7 am"), into that hour's row. What could not be
    // placed comes back as problems.
    QStringList Paste(const QString& text);
    // Empties the chosen reading cells, as a spreadsheet does.
    void ClearSelectedReadings();

    // Each hour's results, faults and warnings; the hours of the window on a band of their own.
    void ShowPlan(const DayPlan& plan);

signals:
    // The user changed a reading cell.
    void ReadingEdited();

private:
    void PutCells(int row, int column, const QStringList& cells, int from);
    void ShowHour(int row, const PlannedHour& hour, bool inWindow);
    void MarkReadingCells(int row, const PlannedHour& hour);
    void DescribeRow(int row);

    bool writing_ = false;
};

// A reading in `from` as the same temperature in `to`, to two decimals ("30.5" °C is "86.9" °F);
// a text that is no reading, as it is.
QString ReadingConverted(const QString& text, TemperatureUnit from, TemperatureUnit to);

// The warnings and faults of a plan as lines for the list beneath the grid: "9 am: ...".
QStringList PlanProblems(const DayPlan& plan);

} // namespace pyrelle
