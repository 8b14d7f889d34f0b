#include "platform/heat_record.h"

#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

namespace pyrelle {

namespace {
    QString Joined(QStringList values)
    {
        values.removeAll(QString());
        values.removeDuplicates();
        return values.isEmpty() ? QStringLiteral("-") : values.join(QStringLiteral(", "));
    }

    // Column edges as parts of the printable width: time, readings, WBGT, level, note.
    constexpr double kColumns[] = { 0.0, 0.10, 0.56, 0.68, 0.77, 1.0 };
} // namespace

QString ReadingsText(const ReadingEntry& entry)
{
    QStringList parts;
    for (const LoggedValue& value : entry.inputs) {
        const QString text = value.text.trimmed();
        if (!text.isEmpty())
            parts << value.name + QLatin1Char(' ') + text;
    }
    return parts.join(QStringLiteral(", "));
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
    QFont body(QStringLiteral("DejaVu Sans"), 9);
    QFont heading(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    QFont bold(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    painter.setFont(body);
    const int line = QFontMetrics(body, &writer).lineSpacing();

    QStringList venues;
    QStringList recorders;
    for (const ReadingEntry& entry : entries) {
        venues << entry.venue;
        recorders << entry.recorder;
    }

    // Each row is as tall as its longest wrapped cell; rows are laid out once to count the pages.
    auto cellRect = [&](int column, int top, int height) {
        const int left = int(kColumns[column] * width);
        const int right = int(kColumns[column + 1] * width);
        return QRect(left, top, right - left - line / 2, height);
    };
    auto rowTexts = [](const ReadingEntry& entry) {
        return QStringList { entry.time.toString(QStringLiteral("HH:mm")), ReadingsText(entry),
            entry.wbgt.isEmpty() ? QStringLiteral("-") : entry.wbgt + QStringLiteral(" °C"),
            entry.level.isEmpty() ? QStringLiteral("-") : entry.level, entry.note };
    };
    const QStringList headings { QStringLiteral("Time"), QStringLiteral("Readings"),
        QStringLiteral("WBGT"), QStringLiteral("Level"), QStringLiteral("Note") };
    auto rowHeight = [&](const QStringList& texts) {
        int height = line;
        for (int column = 0; column < texts.size(); ++column)
            height = std::max(height,
                painter.boundingRect(cellRect(column, 0, 100000), Qt::TextWordWrap, texts[column])
                    .height());
        return height + line / 3;
    };

    const int headerHeight = 5 * line + line / 2;
    const int footerHeight = 2 * line;
    QList<int> heights;
    QList<int> pageOfRow;
    int pages = 1;
    int y = headerHeight + line;
    const int bottom = page.height() - footerHeight;
    for (const ReadingEntry& entry : entries) {
        const int height = rowHeight(rowTexts(entry));
        if (y + height > bottom && y > headerHeight + line) {
            ++pages;
            y = line + line;
        }
        heights << height;
        pageOfRow << pages;
        y += height;
    }

    auto drawHeadings = [&](int top) {
        painter.setFont(bold);
        for (int column = 0; column < headings.size(); ++column)
            painter.drawText(cellRect(column, top, line), Qt::AlignLeft, headings[column]);
        painter.drawLine(0, top + line, width, top + line);
        painter.setFont(body);
    };
    auto drawFooter = [&](int pageNumber) {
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
    drawHeadings(headerHeight);
    y = headerHeight + line + line / 3;
    int currentPage = 1;
    if (entries.isEmpty())
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft, QStringLiteral("No readings."));
    for (int row = 0; row < entries.size(); ++row) {
        if (pageOfRow[row] != currentPage) {
            drawFooter(currentPage);
            writer.newPage();
            currentPage = pageOfRow[row];
            drawHeadings(0);
            y = line + line / 3;
        }
        const QStringList texts = rowTexts(entries[row]);
        for (int column = 0; column < texts.size(); ++column)
            painter.drawText(cellRect(column, y, heights[row]), Qt::TextWordWrap, texts[column]);
        y += heights[row];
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
