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

namespace {

    // A page written top to bottom: `y` is where the next line goes, in device pixels.
    struct Page {
        QPainter& painter;
        QPdfWriter& pdf;
        qreal width = 0;
        qreal y = 0;

        qreal Points(qreal pt) const { return pt * pdf.resolution() / 72; }

        // A paragraph of `line` at `left`, wrapped in `boxWidth` (the rest of the line when
        // negative); its height.
        qreal Text(const QString& line, qreal size, bool bold, qreal left = 0, qreal boxWidth = -1)
        {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSizeF(size);
            font.setBold(bold);
            painter.setFont(font);
            const qreal w = boxWidth < 0 ? width - left : boxWidth;
            const QRectF box = painter.boundingRect(QRectF(left, y, w, 10 * pdf.resolution()),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
            painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
            return box.height();
        }
    };

    QString UnitSign(TemperatureUnit unit)
    {
        return unit == TemperatureUnit::Celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    }

    // The title, the date, venue and sport, the window, and the chart.
    void PrintHeading(Page& page, const DayPlan& plan, const PlanPrintout& printout)
    {
        page.y += page.Text(QStringLiteral("Day Plan: when to train"), 18, true);
        page.y += page.Points(4);
        const QString date = printout.date.isEmpty() ? QStringLiteral("(no date)") : printout.date;
        const QString venue
            = printout.venue.isEmpty() ? QStringLiteral("(no venue)") : printout.venue;
        page.y += page.Text(
            QStringLiteral("Date: %1     Venue: %2     Sport: %3").arg(date, venue, printout.sport),
            11, false);
        page.y += page.Points(4);
        page.y += page.Text(QString::fromStdString(calc::PlanWindowText(plan)), 12, true);
        page.y += page.Points(6);

        const qreal chartHeight = page.width * 420 / 900;
        PaintPlanChart(plan, printout.unit,
            QStringLiteral("WBGT by hour, %1 (%2)").arg(printout.sport, UnitSign(printout.unit)),
            page.painter, QRectF(0, page.y, page.width, chartHeight));
        page.y += chartHeight + page.Points(6);
    }

    // The cells of one hour's row: the readings as given, then the results or what is wrong.
    QStringList HourRow(const DayPlan& plan, std::size_t i, const PlanPrintout& printout)
    {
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
        return cells;
    }

    // The table; the window's hours marked and shaded.
    void PrintTable(Page& page, const DayPlan& plan, const PlanPrintout& printout)
    {
        const QStringList headers { QStringLiteral("Hour"),
            QStringLiteral("Air ") + UnitSign(printout.unit), QStringLiteral("RH %"),
            QStringLiteral("Cloud cover"), QStringLiteral("WBGT °C"), QStringLiteral("WBGT °F"),
            QStringLiteral("Level"), QStringLiteral("Guidance") };
        const qreal columns[] = { 0.10, 0.08, 0.07, 0.17, 0.09, 0.09, 0.07, 0.33 };
        QFont tableFont(QStringLiteral("DejaVu Sans"));
        tableFont.setPointSizeF(8.5);
        const qreal rowHeight = QFontMetricsF(tableFont, &page.pdf).height() * 1.35;
        const auto row = [&](const QStringList& cells, bool bold, bool shaded) {
            if (shaded)
                page.painter.fillRect(
                    QRectF(0, page.y, page.width, rowHeight), QColor(220, 228, 240));
            tableFont.setBold(bold);
            page.painter.setFont(tableFont);
            qreal x = 0;
            for (int c = 0; c < cells.size(); ++c) {
                const qreal w = columns[c] * page.width;
                page.painter.drawText(
                    QRectF(x + page.Points(2), page.y, w - page.Points(4), rowHeight),
                    Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
                x += w;
            }
            page.y += rowHeight;
        };
        row(headers, true, false);
        page.painter.drawLine(QPointF(0, page.y), QPointF(page.width, page.y));
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const bool inWindow = plan.window && i >= plan.window->first && i <= plan.window->last;
            row(HourRow(plan, i, printout), inWindow, inWindow);
        }
        page.painter.drawLine(QPointF(0, page.y), QPointF(page.width, page.y));
        page.y += page.Points(3);
        page.y += page.Text(
            QStringLiteral("» the safest window. Level: the sport's level of the hour's guidance "
                           "document. WBGT estimated from the readings (±1.1 °C), not "
                           "measured."),
            8, false);
        page.y += page.Points(8);
    }

    // The emergency steps, in a red box.
    void PrintEmergency(Page& page)
    {
        const qreal boxTop = page.y;
        const qreal pad = page.Points(6);
        const qreal inner = page.width - 2 * pad;
        page.y += pad;
        page.y += page.Text(QStringLiteral("Emergency"), 12, true, pad, inner);
        page.y += page.Points(2);
        for (const QString& step : EmergencySteps())
            page.y
                += page.Text(QStringLiteral("•  ") + step, 9.5, false, pad, inner) + page.Points(2);
        page.y += pad;
        page.painter.setPen(QPen(QColor(183, 28, 28), page.Points(1.5)));
        page.painter.drawRect(QRectF(0, boxTop, page.width, page.y - boxTop));
    }

} // namespace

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

    Page page { painter, pdf, qreal(pdf.width()) };
    PrintHeading(page, plan, printout);
    PrintTable(page, plan, printout);
    PrintEmergency(page);
    return painter.end();
}

} // namespace pyrelle
