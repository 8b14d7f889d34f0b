#include "screens/day_plan_table.h"

#include "models/vocabulary.h"
#include "screens/day_plan_chart.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace pyrelle {

namespace {

    const QColor kFaultColour { 255, 205, 210 };
    const QColor kWarningColour { 255, 224, 178 };
    const QColor kResultColour { 245, 245, 245 };
    const QColor kWindowRowColour { 220, 228, 240 };

    QString FromEngine(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    std::optional<int> HourOfName(const QString& name)
    {
        for (std::size_t i = 0; i < kTimesOfDay.size(); ++i)
            if (FromEngine(kTimesOfDay[i].name) == name)
                return int(i);
        return std::nullopt;
    }

    QString DocumentCaption(const std::string& name)
    {
        return QString::fromStdString(name).remove(0, 1).remove(QStringLiteral(".rtf"));
    }

    QString AirHeader(TemperatureUnit unit)
    {
        return unit == TemperatureUnit::Celsius ? QStringLiteral("Air °C")
                                                : QStringLiteral("Air °F");
    }

} // namespace

QString ReadingConverted(const QString& text, TemperatureUnit from, TemperatureUnit to)
{
    const std::string typed = text.toStdString();
    if (from == to || !IsReadingText(typed))
        return text;
    const double value = ParseLenient(typed);
    const double converted = to == TemperatureUnit::Fahrenheit ? CelsiusToFahrenheit(value)
                                                               : FahrenheitToCelsius(value);
    return QString::fromStdString(FormatPlain(RoundHalfEven(converted, 2)));
}

QStringList PlanProblems(const DayPlan& plan)
{
    QStringList problems;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const PlannedHour& hour = plan.hours[i];
        const QString name = FromEngine(HourName(i)) + QStringLiteral(": ");
        if (hour.state == HourState::Faulty)
            problems << name + QString::fromStdString(hour.fault);
        for (const HourWarning& warning : hour.warnings)
            problems << name + QString::fromStdString(warning.text);
    }
    return problems;
}

DayPlanGrid::DayPlanGrid(QWidget* parent)
    : QTableWidget(int(kPlanHours), ColumnCount, parent)
{
    setObjectName(QStringLiteral("grdHours"));
    setAccessibleName(QStringLiteral("Hourly readings and results"));
    QStringList hours;
    for (const TimeOfDayEntry& hour : kTimesOfDay)
        hours << FromEngine(hour.name);
    setVerticalHeaderLabels(hours);
    setHorizontalHeaderLabels({ AirHeader(TemperatureUnit::Celsius), QStringLiteral("RH %"),
        QStringLiteral("Cloud cover"), QStringLiteral("WBGT °C"), QStringLiteral("WBGT °F"),
        QStringLiteral("Level"), QStringLiteral("Guidance") });
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setToolTip(QStringLiteral(
        "Type, or paste cells copied from a spreadsheet (Ctrl+V). Cloud cover: Black Overcast, "
        "Overcast, Cloudy, Partly Cloudy, Mostly Sunny, Sunny or Brilliant Sunshine."));
    for (int row = 0; row < int(kPlanHours); ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            if (column >= WbgtCColumn) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setBackground(kResultColour);
            }
            setItem(row, column, item);
        }
    }
    // As wide and tall as its cells; on a small screen it scrolls sideways rather than squeezing
    // what stands beside it.
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // As in a spreadsheet, the arrow keys move from cell to cell; Tab and Shift+Tab move on to
    // the screen's other controls, so a keyboard user is never held in the grid.
    setTabKeyNavigation(false);

    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!writing_ && item->column() <= SkyColumn)
            emit ReadingEdited();
    });
}

DayCells DayPlanGrid::Cells() const
{
    DayCells cells;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const int row = int(i);
        cells[i].airTemperature = item(row, AirColumn)->text().toStdString();
        cells[i].relHumidity = item(row, HumidityColumn)->text().toStdString();
        cells[i].sky = item(row, SkyColumn)->text().toStdString();
    }
    return cells;
}

void DayPlanGrid::LoadCells(const DayCells& cells)
{
    writing_ = true;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const int row = int(i);
        item(row, AirColumn)->setText(QString::fromStdString(cells[i].airTemperature));
        item(row, HumidityColumn)->setText(QString::fromStdString(cells[i].relHumidity));
        item(row, SkyColumn)->setText(QString::fromStdString(cells[i].sky));
    }
    writing_ = false;
}

void DayPlanGrid::PutHour(int row, const QString& dryBulbC, const QString& relHumidity,
    const QString& sky, TemperatureUnit unit)
{
    writing_ = true;
    item(row, AirColumn)->setText(ReadingConverted(dryBulbC, TemperatureUnit::Celsius, unit));
    item(row, HumidityColumn)->setText(relHumidity);
    item(row, SkyColumn)->setText(LookUpSkyValue(sky.toStdString()) ? sky : QString());
    writing_ = false;
    setCurrentCell(row, AirColumn);
}

void DayPlanGrid::ConvertTemperatures(TemperatureUnit from, TemperatureUnit to)
{
    // What the grid then shows is what is planned.
    writing_ = true;
    for (int row = 0; row < int(kPlanHours); ++row) {
        QTableWidgetItem* cell = item(row, AirColumn);
        cell->setText(ReadingConverted(cell->text(), from, to));
    }
    writing_ = false;
    SetUnitHeader(to);
}

void DayPlanGrid::SetUnitHeader(TemperatureUnit unit)
{
    horizontalHeaderItem(AirColumn)->setText(AirHeader(unit));
}

void DayPlanGrid::PutCells(int row, int column, const QStringList& cells, int from)
{
    for (int c = from; c < cells.size() && column + c - from <= SkyColumn; ++c)
        item(row, column + c - from)->setText(cells[c].trimmed());
}

QStringList DayPlanGrid::Paste(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    QStringList problems;
    if (lines.isEmpty())
        return problems;

    bool byHour = false;
    for (const QString& line : lines)
        byHour = byHour || HourOfName(line.section(QLatin1Char('\t'), 0, 0).trimmed());

    writing_ = true;
    if (byHour) {
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            const QString first = cells.front().trimmed();
            if (const auto hour = HourOfName(first)) {
                PutCells(*hour, AirColumn, cells, 1);
                continue;
            }
            // A header line (no digit in it) before the hours says nothing wrong.
            if (i == 0 && !lines[i].contains(QRegularExpression(QStringLiteral("[0-9]"))))
                continue;
            problems << QStringLiteral("pasted line %1: \"%2\" is not an hour of the list "
                                       "(7 am to 7 pm); the line was skipped")
                            .arg(i + 1)
                            .arg(first.left(40));
        }
    } else {
        const int startRow = std::max(0, currentRow());
        const int startColumn = std::clamp(currentColumn(), int(AirColumn), int(SkyColumn));
        for (int i = 0; i < lines.size() && startRow + i < int(kPlanHours); ++i)
            PutCells(startRow + i, startColumn, lines[i].split(QLatin1Char('\t')), 0);
        if (startRow + lines.size() > int(kPlanHours))
            problems << QStringLiteral("%1 pasted lines did not fit below 7 pm")
                            .arg(startRow + lines.size() - int(kPlanHours));
    }
    writing_ = false;
    return problems;
}

void DayPlanGrid::ClearSelectedReadings()
{
    writing_ = true;
    for (QTableWidgetItem* cell : selectedItems())
        if (cell->column() <= SkyColumn)
            cell->setText(QString());
    writing_ = false;
}

void DayPlanGrid::ShowPlan(const DayPlan& plan)
{
    writing_ = true;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const bool inWindow = plan.window && i >= plan.window->first && i <= plan.window->last;
        ShowHour(int(i), plan.hours[i], inWindow);
    }
    writing_ = false;
}

void DayPlanGrid::ShowHour(int row, const PlannedHour& hour, bool inWindow)
{
    MarkReadingCells(row, hour);
    QTableWidgetItem* wbgtC = item(row, WbgtCColumn);
    QTableWidgetItem* wbgtF = item(row, WbgtFColumn);
    QTableWidgetItem* level = item(row, LevelColumn);
    QTableWidgetItem* guidance = item(row, GuidanceColumn);
    const QBrush resultBrush(inWindow ? kWindowRowColour : kResultColour);
    for (QTableWidgetItem* cell : { wbgtC, wbgtF, guidance })
        cell->setBackground(resultBrush);
    if (hour.HasResult()) {
        wbgtC->setText(QString::fromStdString(hour.wbgtCText).trimmed());
        wbgtF->setText(QString::fromStdString(hour.wbgtFText).trimmed());
        level->setText(QStringLiteral("%1 of %2").arg(hour.level).arg(hour.levels));
        level->setBackground(PlanLevelColour(hour.level, hour.levels));
        QStringList documents;
        for (const std::string& name : hour.guidance)
            documents << DocumentCaption(name);
        guidance->setText(documents.join(QStringLiteral(", ")));
        guidance->setToolTip(QString());
    } else {
        wbgtC->setText(QString());
        wbgtF->setText(QString());
        level->setText(QString());
        level->setBackground(resultBrush);
        const QString fault = QString::fromStdString(hour.fault);
        guidance->setText(hour.state == HourState::Faulty ? QStringLiteral("error: ") + fault
                                                          : QStringLiteral("no reading"));
        guidance->setToolTip(fault);
    }
    QFont font = guidance->font();
    font.setBold(inWindow);
    for (QTableWidgetItem* cell : { wbgtC, wbgtF, level, guidance })
        cell->setFont(font);
    DescribeRow(row);
}

void DayPlanGrid::MarkReadingCells(int row, const PlannedHour& hour)
{
    for (int column = AirColumn; column <= SkyColumn; ++column) {
        const auto which = HourColumn(column - AirColumn);
        QStringList said;
        for (const HourWarning& warning : hour.warnings)
            if (warning.column == which)
                said << QString::fromStdString(warning.text);
        const bool atFault = hour.state == HourState::Faulty && hour.faultColumn == which;
        if (atFault)
            said.prepend(QString::fromStdString(hour.fault));
        QTableWidgetItem* cell = item(row, column);
        cell->setBackground(atFault ? QBrush(kFaultColour)
                : said.isEmpty()    ? QBrush()
                                    : QBrush(kWarningColour));
        cell->setToolTip(said.join(QLatin1Char('\n')));
    }
}

void DayPlanGrid::DescribeRow(int row)
{
    // A listener hears which hour and column a cell is, and that an empty one is empty.
    const QString hour = verticalHeaderItem(row)->text();
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem* cell = item(row, column);
        const QString shown = cell->text().isEmpty() ? QStringLiteral("empty") : cell->text();
        cell->setData(Qt::AccessibleTextRole,
            QStringLiteral("%1, %2: %3").arg(hour, horizontalHeaderItem(column)->text(), shown));
    }
}

} // namespace pyrelle
