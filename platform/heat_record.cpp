#include "platform/heat_record.h"

#include "models/readings_log_columns.h"

#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>

namespace pyrelle {

namespace {
    QString Joined(QStringList values)
    {
        values.removeAll(QString());
        values.removeDuplicates();
        return values.isEmpty() ? QStringLiteral("-") : values.join(QStringLiteral(", "));
    }

    QString Name(std::string_view name)
    {
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }

    struct InputWords {
        const char* name; // the command line's
        const char* words;
        const char* unit; // after the value; "" for a name
    };

    // The inputs of every calculator in words; an event safety choice is written as "name: choice".
    constexpr InputWords kInputWords[] = {
        { "dry-bulb", "dry bulb", " °C" },
        { "wet-bulb", "wet bulb", " °C" },
        { "rh", "relative humidity", " %" },
        { "heat-index", "heat index", " °C" },
        { "dew-point", "dew point", " °C" },
        { "hour", "hour", "" },
        { "sky", "sky", "" },
    };

    QString InWords(const LoggedValue& value)
    {
        const QString text = value.text.trimmed();
        for (const InputWords& words : kInputWords)
            if (value.name == QLatin1String(words.name))
                return QString::fromUtf8(words.words) + QLatin1Char(' ') + text
                    + QString::fromUtf8(words.unit);
        return value.name + QStringLiteral(": ") + text;
    }

    // A laid-out line of the record: its text and whether it heads an entry.
    struct PrintedLine {
        QString text;
        bool bold = false;
        bool gapBefore = false;
    };

    // `text` broken into lines that fit `width` in `font` (words kept whole where they fit).
    QStringList Wrapped(const QString& text, const QFont& font, int width, QPaintDevice* device)
    {
        QStringList lines;
        for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font, device);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
            if (paragraph.isEmpty())
                lines << QString();
        }
        return lines;
    }
} // namespace

QString ReadingsText(const ReadingEntry& entry)
{
    QStringList parts;
    for (const LoggedValue& value : entry.inputs)
        if (!value.text.trimmed().isEmpty())
            parts << InWords(value);
    return parts.join(QStringLiteral(", "));
}

QStringList HeatRecordLines(const ReadingEntry& entry)
{
    QStringList heading { entry.time.toString(QStringLiteral("HH:mm")), entry.screen };
    if (!entry.sport.isEmpty())
        heading << entry.sport;
    heading.removeAll(QString());
    QStringList lines { heading.join(QStringLiteral(" · ")) };
    if (const QString readings = ReadingsText(entry); !readings.isEmpty())
        lines << QStringLiteral("Readings: ") + readings;

    const QString wbgtC = entry.Value(QStringLiteral("wbgt-c")).trimmed();
    const QString wbgtF = entry.Value(QStringLiteral("wbgt-f")).trimmed();
    if (!wbgtC.isEmpty())
        lines << QStringLiteral("WBGT %1 °C").arg(wbgtC)
                + (wbgtF.isEmpty() ? QString() : QStringLiteral(" (%1 °F)").arg(wbgtF));
    if (const QString index = entry.Value(QStringLiteral("heat-index-c")).trimmed();
        !index.isEmpty())
        lines << QStringLiteral("NWS heat index %1 °C").arg(index);
    if (const QString total = entry.Value(QStringLiteral("total")).trimmed(); !total.isEmpty())
        lines << QStringLiteral("Event risk total %1").arg(total);

    const QString level = entry.level.trimmed();
    if (level.startsWith(QStringLiteral("Level ")))
        lines << level;
    else if (!level.isEmpty())
        lines << QStringLiteral("Max hazard %1 of 5").arg(level); // kept by earlier versions
    for (const std::string_view name : { logcolumns::kExplanation, logcolumns::kWarnings }) {
        const QString text = entry.Value(Name(name));
        if (!text.isEmpty())
            lines << text.split(QLatin1Char('\n'));
    }
    if (!entry.documents.isEmpty())
        lines << QStringLiteral("Guidance: ") + entry.documents.join(QStringLiteral(", "));
    if (!entry.note.isEmpty())
        lines << QStringLiteral("Note: ") + entry.note;
    return lines;
}

bool WriteHeatRecord(
    const QString& path, const QDate& day, const QList<ReadingEntry>& entries, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error != nullptr)
            *error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Heat record %1").arg(day.toString(Qt::ISODate)));
    writer.setCreator(QStringLiteral("Pyrelle"));

    QPainter painter(&writer);
    const QRect page = painter.viewport();
    const int width = page.width();
    const QFont body(QStringLiteral("DejaVu Sans"), 9);
    const QFont heading(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    const QFont bold(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    const int line = QFontMetrics(body, &writer).lineSpacing();
    const int indent = line * 2;

    QStringList venues;
    QStringList recorders;
    for (const ReadingEntry& entry : entries) {
        venues << entry.venue;
        recorders << entry.recorder;
    }

    // Every line laid out once, then placed: a page ends where the next line would not fit.
    QList<PrintedLine> printed;
    for (const ReadingEntry& entry : entries) {
        const QStringList lines = HeatRecordLines(entry);
        for (int i = 0; i < lines.size(); ++i) {
            const bool first = i == 0;
            const QStringList wrapped
                = Wrapped(lines[i], first ? bold : body, width - (first ? 0 : indent), &writer);
            for (int j = 0; j < wrapped.size(); ++j)
                printed.append({ wrapped[j], first, first && j == 0 && !printed.isEmpty() });
        }
    }
    const int headerHeight = 5 * line + line / 2;
    const int bottom = page.height() - 2 * line;
    QList<int> pageOf;
    QList<int> topOf;
    int pages = 1;
    int y = headerHeight;
    for (const PrintedLine& text : printed) {
        int top = y + (text.gapBefore ? line / 2 : 0);
        if (top + line > bottom && y > line) {
            ++pages;
            top = 0;
        }
        pageOf << pages;
        topOf << top;
        y = top + line;
    }

    auto drawFooter = [&](int pageNumber) {
        painter.setFont(body);
        painter.drawText(QRect(0, page.height() - line, width, line), Qt::AlignHCenter,
            QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pages));
    };

    painter.setFont(heading);
    painter.drawText(QRect(0, 0, width, 2 * line), Qt::AlignLeft,
        QStringLiteral("Heat record, %1")
            .arg(QLocale::c().toString(day, QStringLiteral("dddd d MMMM yyyy"))));
    painter.setFont(body);
    painter.drawText(QRect(0, 2 * line, width, line), Qt::AlignLeft,
        QStringLiteral("Date: %1").arg(day.toString(Qt::ISODate)));
    painter.drawText(QRect(0, 3 * line, width, line), Qt::AlignLeft,
        QStringLiteral("Venue: %1").arg(Joined(venues)));
    painter.drawText(QRect(0, 4 * line, width, line), Qt::AlignLeft,
        QStringLiteral("Recorder: %1").arg(Joined(recorders)));
    if (entries.isEmpty())
        painter.drawText(
            QRect(0, headerHeight, width, line), Qt::AlignLeft, QStringLiteral("No readings."));
    int currentPage = 1;
    for (int i = 0; i < printed.size(); ++i) {
        if (pageOf[i] != currentPage) {
            drawFooter(currentPage);
            writer.newPage();
            currentPage = pageOf[i];
        }
        painter.setFont(printed[i].bold ? bold : body);
        const int left = printed[i].bold ? 0 : indent;
        painter.drawText(QRect(left, topOf[i], width - left, line),
            Qt::AlignLeft | Qt::TextSingleLine, printed[i].text);
    }
    drawFooter(currentPage);
    if (!painter.end() || file.error() != QFileDevice::NoError) {
        if (error != nullptr)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace pyrelle
