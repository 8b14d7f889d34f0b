#include "screens/support/calculation_log.h"

#include "models/assessment.h"
#include "models/readings_log_columns.h"
#include "platform/readings_log.h"

namespace pyrelle {

namespace {
    QString DocumentName(const std::string& document)
    {
        QString name = QString::fromStdString(document);
        if (name.startsWith(QLatin1Char('\\')))
            name.remove(0, 1);
        return name;
    }

    QString Text(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // The lines joined for one stored value; the heat record splits them again.
    void AppendLines(
        ReadingEntry& entry, std::string_view name, const std::vector<std::string>& lines)
    {
        QStringList texts;
        for (const std::string& line : lines)
            texts << Text(line);
        if (!texts.isEmpty())
            entry.results.append({ Text(name), texts.join(QLatin1Char('\n')) });
    }
} // namespace

ReadingEntry EntryOf(const Assessment& assessment)
{
    const CalculatorEntry& calculator = CalculatorInfo(assessment.calculator);
    ReadingEntry entry;
    entry.screen = Text(calculator.caption);
    entry.model = Text(calculator.model);
    if (assessment.reading.sport)
        entry.sport = Text(SportCaption(*assessment.reading.sport));
    for (const NamedValue& value : assessment.Inputs())
        entry.inputs.append({ Text(value.name), Text(value.text) });
    for (const NamedValue& value : assessment.Results())
        entry.results.append({ Text(value.name), Text(value.text) });
    entry.wbgt = Text(assessment.TextOf(FieldResult::WbgtC).value_or(std::string()));
    entry.level = Text(assessment.LevelLine());
    QStringList names;
    for (const std::string& document : assessment.guidance)
        names << DocumentName(document);
    entry.documents = names;
    if (!names.isEmpty())
        // Named as the command line names the model's own column.
        entry.results.append(
            { assessment.calculator == Calculator::EventRisk ? QStringLiteral("document")
                                                             : QStringLiteral("guidance"),
                names.join(QLatin1Char(';')) });
    // What explains the level and what to check, kept for the heat record.
    AppendLines(entry, logcolumns::kExplanation, assessment.DriverLines());
    AppendLines(entry, logcolumns::kWarnings, assessment.warnings);
    return entry;
}

void LogAssessment(const Assessment& assessment)
{
    ReadingsLog* log = ReadingsLog::Current();
    if (log == nullptr || !log->LoggingOn())
        return;
    log->Record(EntryOf(assessment));
}

} // namespace pyrelle
