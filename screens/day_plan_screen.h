#pragma once

// frmDayPlan, the Day Plan: a day's readings hour by hour (7 am to 7 pm), typed into a grid,
// pasted from a spreadsheet or imported from a CSV, and what they mean for a session of 1 to 6
// hours: each hour's field WBGT and level, a chart, the safest window and its guidance.
//
//   grid cells → PlanDay (models/day_plan.h) on every change → results written into the grid,
//   the chart redrawn, the window, the faults and the warnings named → guidance, PDF, PNG, SVG
//   and CSV from that same plan.
//
// The screen lays out and connects its units: the grid (day_plan_table.h), the chart
// (day_plan_chart.h), the printout (day_plan_print.h) and the import (day_plan_import.h).
//
// Opened from the Directory's calculator list and from the Airport Data calculator, which hands
// over its sport and its reading at its hour.

#include "models/day_plan.h"
#include "platform/screen.h"
#include "records/plan_files.h"
#include "screens/day_plan_table.h"

#include <QString>
#include <QStringList>
#include <optional>

class QChartView;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pyrelle {

class DayPlanScreen : public Screen {
    Q_OBJECT

public:
    DayPlanScreen();

    // What the Airport Data calculator hands over: its sport and, at its hour (an index of the
    // hour list, or none), its readings as typed, the dry bulb in °C. The plan keeps its unit.
    void TakeOver(const QString& sport, std::optional<int> hour, const QString& dryBulbC,
        const QString& relHumidity, const QString& sky);

    void SetSport(const QString& sport);
    void SetSessionHours(int hours);
    void SetUnit(TemperatureUnit unit);

    // Tab-separated lines, as a spreadsheet copies them (DayPlanGrid::Paste); a line that could
    // not be placed is named.
    void Paste(const QString& text);
    // Imports a CSV with pyrelle-calc's columns; its dates are offered in the date list and the
    // first one is shown. False (and a message) when the file cannot be read at all.
    bool ImportCsv(const QString& path);
    // Shows the imported day of this date.
    void ShowDate(const QString& date);
    // A day of a forecast (frmForecastWeek): its cells in °C, its date, venue, sport and session,
    // and the status line naming the forecast (`source`: "Forecast of 08:10 today"). Any cell may
    // be changed afterwards, as a typed one.
    void ShowForecastDay(const QString& date, const QString& venue, const QString& sport,
        int sessionHours, const DayCells& cells, const QString& source);
    QString ForecastText() const;

    // The window's guidance document in the viewer: the document of its worst hour.
    void OpenGuidance();

    bool SavePdf(const QString& path);
    bool SaveChartPng(const QString& path);
    bool SaveChartSvg(const QString& path);
    bool SaveTableCsv(const QString& path);

    const DayPlan& Plan() const { return plan_; }
    DayCells Cells() const;
    TemperatureUnit Unit() const;
    QString Sport() const;
    QString WindowText() const;
    QString ProblemsText() const;
    QStringList OfferedDates() const;
    DayPlanGrid* Grid() const { return ui_.grdHours; }
    QChartView* ChartView() const { return ui_.chart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls {
        QComboBox* cboDate = nullptr;
        QLineEdit* txtVenue = nullptr;
        QComboBox* cboSport = nullptr;
        QSpinBox* spnHours = nullptr;
        QRadioButton* optCelsius = nullptr;
        QRadioButton* optFahrenheit = nullptr;
        DayPlanGrid* grdHours = nullptr;
        QLabel* lblWindow = nullptr;
        QLabel* lblProblems = nullptr;
        QLabel* lblForecast = nullptr;
        QChartView* chart = nullptr;
        QPushButton* cmdImport = nullptr;
        QPushButton* cmdForecast = nullptr;
        QPushButton* cmdGuidance = nullptr;
        QPushButton* cmdPdf = nullptr;
        QPushButton* cmdPng = nullptr;
        QPushButton* cmdSvg = nullptr;
        QPushButton* cmdCsv = nullptr;
        QPushButton* cmdClose = nullptr;
    };

    QHBoxLayout* BuildTopRow();
    QHBoxLayout* BuildButtons();
    void BuildResults();
    void LayOut(QHBoxLayout* top, QHBoxLayout* buttons);
    void ConnectControls();
    void ConnectSavers();

    void Recalculate();
    void WriteResults();
    void LoadCells(const DayCells& cells);
    void ConvertTemperatures(TemperatureUnit to);
    QString ChartTitle() const;
    calc::PlanContext Context(const DayCells& cells) const;
    std::optional<QString> ChooseFile(const QString& caption, const QString& filter, bool save);

    Controls ui_;
    DayPlan plan_;
    calc::PlanCsv imported_;
    QStringList inputProblems_; // from the last import or paste
    TemperatureUnit unit_ = TemperatureUnit::Celsius;
};

} // namespace pyrelle
