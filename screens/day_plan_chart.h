#pragma once

// The Day Plan's chart: WBGT by hour in the plan's unit, each hour's column in the colour of its
// sport's level (named in the key, and written under the hour, so colour is never the only sign),
// the safest window hatched and outlined, each hour's value at its point.
// The same chart is shown on the screen, written as PNG or SVG, and printed in the PDF.

#include "models/day_plan.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QChart;
class QChartView;
class QPainter;
class QRectF;

namespace pyrelle {

QColor PlanLevelColour(int level, int levels);

// What the chart shows, as text for a listener: a line per planned hour, its WBGT in `unit` and
// its level ("2 pm: WBGT 31.2 °C, level 4 of 5"), and the hours with no result named as such.
QString PlanChartText(const DayPlan& plan, TemperatureUnit unit);

// A new chart of the plan; the caller owns it (or hands it to a QChartView).
QChart* MakePlanChart(const DayPlan& plan, TemperatureUnit unit, const QString& title);

// A view of a new chart of the plan, laid out at `size` without being shown.
std::unique_ptr<QChartView> PlanChartView(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, QSize size);

// The chart drawn at `size` (device-independent pixels) times `pixelRatio`.
QImage RenderPlanChart(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, QSize size, qreal pixelRatio);

// The chart laid out at `layoutSize` and drawn scaled into `target` of a painter (the PDF, an SVG).
void PaintPlanChart(const DayPlan& plan, TemperatureUnit unit, const QString& title,
    QPainter& painter, const QRectF& target, QSize layoutSize = QSize(900, 420));

// Writes the chart as a PNG or an SVG file; false when the file cannot be written.
bool WritePlanChartPng(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, const QString& path);
bool WritePlanChartSvg(
    const DayPlan& plan, TemperatureUnit unit, const QString& title, const QString& path);

} // namespace pyrelle
