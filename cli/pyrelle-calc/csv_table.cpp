#include "csv_table.h"

#include <csv.h>

#include <QByteArrayView>

namespace pyrelle::calc {

namespace {

    bool isBlankLine(QByteArrayView line)
    {
        for (char c : line) {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                return false;
        }
        return true;
    }

    // Collects libcsv's field and record events into records that know their first line.
    struct Collector {
        QList<QByteArrayView> lines;
        int currentLine = 0; // 1-based line being fed to the parser
        int lastEndLine = 0; // line on which the previous record ended
        CsvRecord pending;
        bool pendingOpen = false;
        QList<CsvRecord> records;

        // The record that is just starting began on the first non-blank line after the last one.
        int nextStartLine() const
        {
            int line = lastEndLine + 1;
            while (line < currentLine && isBlankLine(lines[line - 1]))
                ++line;
            return line;
        }

        void field(const char* data, size_t size)
        {
            if (!pendingOpen) {
                pending = CsvRecord { nextStartLine(), {} };
                pendingOpen = true;
            }
            pending.fields.append(QString::fromUtf8(data, static_cast<qsizetype>(size)));
        }

        void endRecord()
        {
            if (pendingOpen)
                records.append(std::move(pending));
            pending = CsvRecord {};
            pendingOpen = false;
            lastEndLine = currentLine;
        }
    };

    void onField(void* data, size_t size, void* self)
    {
        static_cast<Collector*>(self)->field(static_cast<const char*>(data), size);
    }

    void onRecordEnd(int, void* self) { static_cast<Collector*>(self)->endRecord(); }

    class Parser {
    public:
        Parser() { m_ok = csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI) == 0; }
        ~Parser()
        {
            if (m_ok)
                csv_free(&m_parser);
        }
        Parser(const Parser&) = delete;
        Parser& operator=(const Parser&) = delete;

        bool ok() const { return m_ok; }
        csv_parser* get() { return &m_parser; }

    private:
        csv_parser m_parser {};
        bool m_ok = false;
    };

    QString lineError(int line, const QString& what)
    {
        return QStringLiteral("line %1: %2").arg(line).arg(what);
    }

} // namespace

CsvReadResult readCsv(const QByteArray& data)
{
    CsvReadResult result;
    QByteArrayView text(data);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);

    Collector collector;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype newline = text.indexOf('\n', from);
        qsizetype to = newline < 0 ? text.size() : newline + 1;
        collector.lines.append(text.sliced(from, to - from));
        from = to;
    }

    Parser parser;
    if (!parser.ok()) {
        result.error = QStringLiteral("out of memory");
        return result;
    }
    // Fed one line at a time so that an error can name its line.
    for (int i = 0; i < collector.lines.size(); ++i) {
        collector.currentLine = i + 1;
        const QByteArrayView line = collector.lines[i];
        const size_t size = static_cast<size_t>(line.size());
        if (csv_parse(parser.get(), line.data(), size, onField, onRecordEnd, &collector) != size) {
            const bool parseError = csv_error(parser.get()) == CSV_EPARSE;
            result.error = lineError(collector.currentLine,
                parseError ? QStringLiteral("a quote inside an unquoted field, or text after a "
                                            "closing quote (a field holding a quote must be "
                                            "quoted, its quotes doubled)")
                           : QString::fromUtf8(csv_strerror(csv_error(parser.get()))));
            return result;
        }
    }
    collector.currentLine = static_cast<int>(collector.lines.size());
    if (csv_fini(parser.get(), onField, onRecordEnd, &collector) != 0
        || csv_error(parser.get()) == CSV_EPARSE) {
        result.error = lineError(collector.nextStartLine(),
            QStringLiteral("a quoted field is never closed (unbalanced quote)"));
        return result;
    }

    if (collector.records.isEmpty()) {
        result.error = QStringLiteral("no header row (the input is empty)");
        return result;
    }
    result.table.header = collector.records.takeFirst();
    const qsizetype width = result.table.header.fields.size();
    for (const CsvRecord& record : std::as_const(collector.records)) {
        if (record.fields.size() != width) {
            result.error = lineError(record.line,
                QStringLiteral("the row has %1 field%2 where the header has %3")
                    .arg(record.fields.size())
                    .arg(record.fields.size() == 1 ? QString() : QStringLiteral("s"))
                    .arg(width));
            return result;
        }
    }
    result.table.rows = std::move(collector.records);
    result.ok = true;
    return result;
}

QString csvField(const QString& text)
{
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))
        || text.startsWith(QLatin1Char('\t')) || text.endsWith(QLatin1Char('\t'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += csvField(fields[i]);
    }
    line += QLatin1Char('\n');
    return line;
}

} // namespace pyrelle::calc
