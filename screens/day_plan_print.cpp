#include "screens/day_plan_print.h"

#include "records/plan_files.h"
#include "screens/day_plan_chart.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

static void InitDayPlanResources() { Q_INIT_RESOURCE(day_plan); }

namespace pyrelle {

namespace {

    QString FromEngine(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    QString Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }

} // namespace

QStringList EmergencySteps()
{
    InitDayPlanResources();
    QFile file(QStringLiteral(":/pyrelle/emergency.txt"));
    QStringList steps;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return steps;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (!line.startsWith(QStringLiteral("- ")))
            continue;
        line.remove(0, 2);
        line.remove(QStringLiteral("**"));
        steps << line.trimmed();
    }
    return steps;
}

bool WritePlanPdf(const DayPlan& plan, const PlanPrintout& printout, const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Day Plan ") + printout.date);
    pdf.setCreator(QStringLiteral("Pyrelle"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;

    const qreal width = pdf.width();
    const qreal dpi = pdf.resolution();
    const auto points = [dpi](qreal pt) { return pt * dpi / 72; };
    qreal y = 0;
    const auto text
        = [&](const QString& line, qreal size, bool bold, qreal left = 0, qreal boxWidth = -1) {
              QFont font(QStringLiteral("DejaVu Sans"));
              font.setPointSizeF(size);
              font.setBold(bold);
              painter.setFont(font);
              const qreal w = boxWidth < 0 ? width - left : boxWidth;
              const QRectF box = painter.boundingRect(QRectF(left, y, w, 10 * dpi),
                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
              painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
              return box.height();
          };

    y += text(QStringLiteral("Day Plan: when to train"), 18, true);
    y += points(4);
    const QString date = printout.date.isEmpty() ? QStringLiteral("(no date)") : printout.date;
    const QString venue = printout.venue.isEmpty() ? QStringLiteral("(no venue)") : printout.venue;
    y += text(
        QStringLiteral("Date: %1     Venue: %2     Sport: %3").arg(date, venue, printout.sport), 11,
        false);
    y += points(4);
    y += text(QString::fromStdString(calc::PlanWindowText(plan)), 12, true);
    y += points(6);

    const QString unitSign
        = printout.unit == TemperatureUnit::Celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    const qreal chartHeight = width * 420 / 900;
    PaintPlanChart(plan, printout.unit,
        QStringLiteral("WBGT by hour, %1 (%2)").arg(printout.sport, unitSign), painter,
        QRectF(0, y, width, chartHeight));
    y += chartHeight + points(6);

    // The table; the window's hours marked and shaded.
    const QStringList headers { QStringLiteral("Hour"), QStringLiteral("Air ") + unitSign,
        QStringLiteral("RH %"), QStringLiteral("Cloud cover"), QStringLiteral("WBGT °C"),
        QStringLiteral("WBGT °F"), QStringLiteral("Level"), QStringLiteral("Guidance") };
    const qreal columns[] = { 0.10, 0.08, 0.07, 0.17, 0.09, 0.09, 0.07, 0.33 };
    QFont tableFont(QStringLiteral("DejaVu Sans"));
    tableFont.setPointSizeF(8.5);
    const qreal rowHeight = QFontMetricsF(tableFont, &pdf).height() * 1.35;
    const auto row = [&](const QStringList& cells, bool bold, bool shaded) {
        if (shaded)
            painter.fillRect(QRectF(0, y, width, rowHeight), QColor(220, 228, 240));
        tableFont.setBold(bold);
        painter.setFont(tableFont);
        qreal x = 0;
        for (int c = 0; c < cells.size(); ++c) {
            const qreal w = columns[c] * width;
            painter.drawText(QRectF(x + points(2), y, w - points(4), rowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
            x += w;
        }
        y += rowHeight;
    };
    row(headers, true, false);
    painter.drawLine(QPointF(0, y), QPointF(width, y));
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const PlannedHour& hour = plan.hours[i];
        const bool inWindow = plan.window && i >= plan.window->first && i <= plan.window->last;
        QStringList cells { (inWindow ? QStringLiteral("» ") : QString())
            + FromEngine(HourName(i)) };
        const HourCells empty;
        const HourCells& given = printout.cells ? (*printout.cells)[i] : empty;
        cells << Trimmed(given.airTemperature) << Trimmed(given.relHumidity) << Trimmed(given.sky);
        if (hour.HasResult()) {
            QStringList documents;
            for (const std::string& name : hour.guidance)
                documents << QString::fromStdString(name).remove(0, 1).remove(
                    QStringLiteral(".rtf"));
            cells << Trimmed(hour.wbgtCText) << Trimmed(hour.wbgtFText)
                  << QStringLiteral("%1 of %2").arg(hour.level).arg(hour.levels)
                  << documents.join(QStringLiteral(", "));
        } else if (hour.state == HourState::Faulty) {
            cells << QString() << QString() << QString()
                  << QStringLiteral("error: ") + QString::fromStdString(hour.fault);
        } else {
            cells << QString() << QString() << QString() << QStringLiteral("no reading");
        }
        row(cells, inWindow, inWindow);
    }
    painter.drawLine(QPointF(0, y), QPointF(width, y));
    y += points(3);
    y += text(QStringLiteral("» the safest window. Level: the sport's level of the hour's guidance "
                             "document. WBGT estimated from the readings (±1.1 °C), not "
                             "measured."),
        8, false);
    y += points(8);

    // The emergency box.
    const qreal boxTop = y;
    const qreal pad = points(6);
    y += pad;
    y += text(QStringLiteral("Emergency"), 12, true, pad, width - 2 * pad);
    y += points(2);
    for (const QString& step : EmergencySteps())
        y += text(QStringLiteral("•  ") + step, 9.5, false, pad, width - 2 * pad) + points(2);
    y += pad;
    painter.setPen(QPen(QColor(183, 28, 28), points(1.5)));
    painter.drawRect(QRectF(0, boxTop, width, y - boxTop));
    return painter.end();
}

} // namespace pyrelle
