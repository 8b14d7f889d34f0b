#include "screens/day_plan_chart.h"

#include "records/plan_files.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace pyrelle {

namespace {

    constexpr qreal kFirstX = -0.5;
    constexpr qreal kLastX = qreal(kPlanHours) - 0.5;
    const QColor kLineColour { 13, 71, 161 };
    const QColor kWindowColour { 31, 58, 95 };

    qreal ValueOf(const PlannedHour& hour, TemperatureUnit unit)
    {
        return unit == TemperatureUnit::Celsius ? hour.wbgtC : hour.wbgtF;
    }

    // A filled rectangle from x0 to x1 and y0 to y1 in the chart's values.
    QAreaSeries* Area(qreal x0, qreal x1, qreal y0, qreal y1)
    {
        auto* upper = new QLineSeries;
        upper->append(x0, y1);
        upper->append(x1, y1);
        auto* lower = new QLineSeries;
        lower->append(x0, y0);
        lower->append(x1, y0);
        return new QAreaSeries(upper, lower);
    }

    void Attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y)
    {
        chart.addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }

} // namespace

QString PlanChartText(const DayPlan& plan, TemperatureUnit unit)
{
    const QString scale
        = unit == TemperatureUnit::Celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    QStringList lines;
    QStringList without;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const PlannedHour& hour = plan.hours[i];
        const std::string_view name = HourName(i);
        const QString hourName = QString::fromUtf8(name.data(), qsizetype(name.size()));
        if (!hour.HasResult()) {
            without << hourName;
            continue;
        }
        const std::string& wbgt
            = unit == TemperatureUnit::Celsius ? hour.wbgtCText : hour.wbgtFText;
        lines << QStringLiteral("%1: WBGT %2 %3, level %4 of %5")
                     .arg(hourName, QString::fromStdString(wbgt).trimmed(), scale)
                     .arg(hour.level)
                     .arg(hour.levels);
    }
    if (lines.isEmpty())
        return QStringLiteral("No hour has a result yet.");
    if (!without.isEmpty())
        lines << QStringLiteral("No result: %1.").arg(without.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

QColor PlanLevelColour(int level, int levels)
{
    const calc::Rgb rgb = calc::LevelColour(level, levels);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

namespace {

    // Hours below, and under them each hour's level ("L3"), so no level rests on colour alone.
    // Returns the hours' axis.
    QCategoryAxis* AddHourAxes(QChart& chart, const DayPlan& plan)
    {
        const auto hourAxis = [](QCategoryAxis* axis) {
            axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
            axis->setStartValue(kFirstX);
            axis->setRange(kFirstX, kLastX);
            axis->setGridLineVisible(false);
        };
        auto* hours = new QCategoryAxis;
        auto* hourLevels = new QCategoryAxis;
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            hours->append(QString::fromUtf8(HourName(i).data(), qsizetype(HourName(i).size())),
                qreal(i) + 0.5);
            // Every label differs: the axis keeps one category per label text.
            const QString level = hour.HasResult() ? QStringLiteral("L%1").arg(hour.level)
                : hour.state == HourState::Faulty  ? QStringLiteral("!")
                                                   : QStringLiteral("–");
            hourLevels->append(level + QString(int(i), QChar(0x200B)), qreal(i) + 0.5);
        }
        hourAxis(hours);
        hourAxis(hourLevels);
        hours->setLabelsAngle(-90);
        hourLevels->setLineVisible(false);
        hourLevels->setTitleText(QStringLiteral("The sport's level of each hour"));
        chart.addAxis(hours, Qt::AlignBottom);
        chart.addAxis(hourLevels, Qt::AlignBottom);
        return hours;
    }

    QValueAxis* AddWbgtAxis(QChart& chart, const ChartRange& range, TemperatureUnit unit)
    {
        auto* wbgt = new QValueAxis;
        wbgt->setRange(range.low, range.high);
        wbgt->setLabelFormat(QStringLiteral("%.0f"));
        wbgt->setTickType(QValueAxis::TicksDynamic);
        wbgt->setTickAnchor(0);
        wbgt->setTickInterval(range.high - range.low > 24 ? 5 : 2);
        wbgt->setTitleText(unit == TemperatureUnit::Celsius ? QStringLiteral("WBGT °C")
                                                            : QStringLiteral("WBGT °F"));
        chart.addAxis(wbgt, Qt::AlignLeft);
        return wbgt;
    }

    // Each hour's column in the colour of its sport's level, level by level so that the key lists
    // each level once, in order.
    void AddLevelColumns(QChart& chart, const DayPlan& plan, const ChartRange& range,
        QAbstractAxis* hours, QAbstractAxis* wbgt)
    {
        int levels = 0;
        for (const PlannedHour& hour : plan.hours)
            if (hour.HasResult())
                levels = hour.levels;
        for (int level = 1; level <= levels; ++level) {
            bool named = false;
            for (std::size_t i = 0; i < kPlanHours; ++i) {
                const PlannedHour& hour = plan.hours[i];
                if (!hour.HasResult() || hour.level != level)
                    continue;
                QAreaSeries* column = Area(qreal(i) - 0.5, qreal(i) + 0.5, range.low, range.high);
                column->setName(QStringLiteral("L%1 of %2").arg(level).arg(levels));
                column->setBrush(PlanLevelColour(level, levels));
                column->setPen(Qt::NoPen);
                Attach(chart, column, hours, wbgt);
                chart.legend()->markers(column).constFirst()->setVisible(!named);
                named = true;
            }
        }
    }

    // The WBGT line, broken where an hour has no result.
    void AddWbgtLine(QChart& chart, const DayPlan& plan, TemperatureUnit unit, QAbstractAxis* hours,
        QAbstractAxis* wbgt)
    {
        QLineSeries* run = nullptr;
        bool first = true;
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            if (!hour.HasResult()) {
                run = nullptr;
                continue;
            }
            if (run == nullptr) {
                run = new QLineSeries;
                run->setName(QStringLiteral("WBGT"));
                run->setPen(QPen(kLineColour, 2.5));
                run->setPointsVisible(true);
                run->setPointLabelsVisible(true);
                run->setPointLabelsFormat(QStringLiteral("@yPoint"));
                run->setPointLabelsClipping(false);
                run->setPointLabelsColor(Qt::black);
                Attach(chart, run, hours, wbgt);
                chart.legend()->markers(run).constFirst()->setVisible(first);
                first = false;
            }
            run->append(qreal(i), ValueOf(hour, unit));
        }
    }

} // namespace

QChart* MakePlanChart(const DayPlan& plan, TemperatureUnit unit, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);

    const ChartRange range = PlanChartRange(plan, unit);
    QCategoryAxis* hours = AddHourAxes(*chart, plan);
    QValueAxis* wbgt = AddWbgtAxis(*chart, range, unit);

    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    AddLevelColumns(*chart, plan, range, hours, wbgt);
    if (plan.window) {
        QAreaSeries* window = Area(
            qreal(plan.window->first) - 0.5, qreal(plan.window->last) + 0.5, range.low, range.high);
        window->setName(QStringLiteral("Safest %1 h").arg(plan.sessionHours));
        window->setBrush(QBrush(kWindowColour, Qt::BDiagPattern));
        window->setPen(QPen(kWindowColour, 2.5));
        Attach(*chart, window, hours, wbgt);
    }
    AddWbgtLine(*chart, plan, unit, hours, wbgt);
    return chart;
}

std::unique_ptr<QChartView> PlanChartView(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, QSize size)
{
    auto view = std::make_unique<QChartView>(MakePlanChart(plan, unit, title));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->resize(size);
    // A view that is never shown gets no resize event: the chart is sized and laid out here.
    QChart* chart = view->chart();
    chart->resize(size);
    view->setSceneRect(QRectF(QPointF(0, 0), size));
    if (chart->layout() != nullptr)
        chart->layout()->activate();
    return view;
}

QImage RenderPlanChart(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, QSize size, qreal pixelRatio)
{
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintPlanChart(plan, unit, title, painter, QRectF(QPointF(0, 0), size), size);
    return image;
}

void PaintPlanChart(const DayPlan& plan, TemperatureUnit unit, const QString& title,
    QPainter& painter, const QRectF& target, QSize layoutSize)
{
    // Laid out at `layoutSize` and scaled into the target, so text keeps its proportion.
    const auto view = PlanChartView(plan, unit, title, layoutSize);
    view->scene()->render(
        &painter, target, QRectF(QPointF(0, 0), layoutSize), Qt::IgnoreAspectRatio);
}

bool WritePlanChartPng(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, const QString& path)
{
    return RenderPlanChart(plan, unit, title, QSize(900, 420), 2).save(path, "PNG");
}

bool WritePlanChartSvg(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, const QString& path)
{
    const QSize size(900, 420);
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PaintPlanChart(plan, unit, title, painter, QRectF(QPointF(0, 0), size), size);
    return painter.end();
}

} // namespace pyrelle
