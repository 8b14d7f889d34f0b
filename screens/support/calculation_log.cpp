#include "screens/support/calculation_log.h"

#include "models/assessment.h"
#include "models/readings_log_columns.h"
#include "platform/controls.h"
#include "platform/readings_log.h"
#include "platform/screen.h"
#include "screens/support/form_names.h"

#include <QLineEdit>
#include <QtDebug>

namespace pyrelle {

namespace {
    enum class Role { Input, Result };

    struct LoggedBox {
        const char* control;
        const char* column; // the command line's name
        Role role;
    };

    struct CalculatorLog {
        const QString& form;
        const char* model;
        const char* documentColumn;
        std::vector<LoggedBox> boxes;
    };

    constexpr Role kIn = Role::Input;
    constexpr Role kOut = Role::Result;

    const std::vector<CalculatorLog>& Calculators()
    {
        static const std::vector<CalculatorLog> kCalculators {
            // The choices are the inputs as the user picked them; their points are what the total
            // is made of.
            { form::kEventSafety, "event-risk", "document",
                {
                    { "cbo_WBGT", "wbgt", kIn },
                    { "cbo_Dry_Bulb", "air-temp", kIn },
                    { "cbo_Duration", "duration", kIn },
                    { "cbo_Intensity", "intensity", kIn },
                    { "cbo_Acclimatization", "acclimatization", kIn },
                    { "cbo_Ability", "ability", kIn },
                    { "cbo_Age", "age", kIn },
                    { "cbo_Drinks", "drinks", kIn },
                    { "cbo_Time", "time", kIn },
                    { "cbo_Surface", "surface", kIn },
                    { "cbo_Venue", "venue", kIn },
                    { "cbo_Medical", "medical", kIn },
                    { "txt_WBGT", "wbgt-points", kOut },
                    { "txt_Dry_Bulb", "air-temp-points", kOut },
                    { "txt_Duration", "duration-points", kOut },
                    { "txt_Intensity", "intensity-points", kOut },
                    { "txt_Acclimatization", "acclimatization-points", kOut },
                    { "txt_Ability", "ability-points", kOut },
                    { "txt_Age", "age-points", kOut },
                    { "txt_Drinks", "drinks-points", kOut },
                    { "txt_Time", "time-points", kOut },
                    { "txt_Surface", "surface-points", kOut },
                    { "txt_Venue", "venue-points", kOut },
                    { "txt_Medical", "medical-points", kOut },
                    { "txt_Total", "total", kOut },
                } },
        };
        return kCalculators;
    }

    const CalculatorLog* CalculatorOf(const QString& formName)
    {
        for (const CalculatorLog& calculator : Calculators()) {
            if (calculator.form == formName)
                return &calculator;
        }
        return nullptr;
    }

    // What the control shows: a text box's text or a list's text. "" (with a warning) for a
    // control the screen does not have.
    QString Shown(const Screen& screen, const char* control)
    {
        const QString name = QString::fromLatin1(control);
        if (name.isEmpty())
            return QString();
        if (const auto* box = screen.Control<QLineEdit>(name))
            return box->text();
        if (const auto* list = screen.Control<DropDownBox>(name))
            return list->Text();
        qWarning() << screen.FormName() << "has no control" << name << "to log";
        return QString();
    }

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

    ReadingEntry EntryOfScreen(const Screen& screen, const std::vector<std::string>& documents)
    {
        ReadingEntry entry;
        entry.screen = screen.windowTitle();
        const CalculatorLog* calculator = CalculatorOf(screen.FormName());
        if (calculator == nullptr)
            return entry;
        entry.model = QString::fromLatin1(calculator->model);
        for (const LoggedBox& box : calculator->boxes) {
            LoggedValue value { QString::fromLatin1(box.column), Shown(screen, box.control) };
            (box.role == Role::Input ? entry.inputs : entry.results).append(value);
        }
        QStringList names;
        for (const std::string& document : documents)
            names << DocumentName(document);
        entry.documents = names;
        if (!names.isEmpty())
            entry.results.append(
                { QString::fromLatin1(calculator->documentColumn), names.join(QLatin1Char(';')) });
        return entry;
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
        entry.results.append({ QStringLiteral("guidance"), names.join(QLatin1Char(';')) });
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

void LogCalculation(const Screen& screen, const std::vector<std::string>& documents)
{
    ReadingsLog* log = ReadingsLog::Current();
    if (log == nullptr || !log->LoggingOn())
        return;
    log->Record(EntryOfScreen(screen, documents));
}

QStringList LoggedControls(const QString& formName)
{
    QStringList controls;
    const CalculatorLog* calculator = CalculatorOf(formName);
    if (calculator == nullptr)
        return controls;
    for (const LoggedBox& box : calculator->boxes)
        controls << QString::fromLatin1(box.control);
    return controls;
}

} // namespace pyrelle
