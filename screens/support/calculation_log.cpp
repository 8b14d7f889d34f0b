#include "screens/support/calculation_log.h"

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
        const char* sportBox; // "" when the screen has no sport
        const char* wbgtBox; // the WBGT in °C
        const char* levelBox; // the hazard level; "" when the screen rates none
        const char* documentColumn; // "guidance" or "document"
        std::vector<LoggedBox> boxes;
    };

    constexpr Role kIn = Role::Input;
    constexpr Role kOut = Role::Result;

    // The hazard boxes every field calculator shows after its °F results.
    std::vector<LoggedBox> WithRatings(std::vector<LoggedBox> boxes, const char* wbHazardBox)
    {
        boxes.push_back({ "txtWBGTRisk", "wbgt-risk", kOut });
        boxes.push_back({ wbHazardBox, "wb-hazard", kOut });
        boxes.push_back({ "txtMaxHazard", "max-hazard", kOut });
        return boxes;
    }

    const std::vector<CalculatorLog>& Calculators()
    {
        static const std::vector<CalculatorLog> kCalculators {
            { form::kAirportData, "airport", "txtSportName", "txtWBGT_C", "txtMaxHazard",
                "guidance",
                WithRatings(
                    {
                        { "txtTempDB_C", "dry-bulb", kIn },
                        { "txtRH", "rh", kIn },
                        { "txtTime", "hour", kIn },
                        { "txtSky", "sky", kIn },
                        { "txtTempWB_C", "wet-bulb-c", kOut },
                        { "txtAdjWB_C", "adj-wet-bulb-c", kOut },
                        { "txtAdjDB_C", "adj-dry-bulb-c", kOut },
                        { "txtWBGT_C", "wbgt-c", kOut },
                        { "txtTempWB", "wet-bulb-f", kOut },
                        { "txtAdjWB", "adj-wet-bulb-f", kOut },
                        { "txtAdjDB", "adj-dry-bulb-f", kOut },
                        { "txtWBGT", "wbgt-f", kOut },
                    },
                    "txtWBHazard") },
            { form::kSlingPsychrometer, "sling", "txtSportName", "txtWBGT_C", "txtMaxHazard",
                "guidance",
                WithRatings(
                    {
                        { "txtTempDB_C", "dry-bulb", kIn },
                        { "txtTempWB_C", "wet-bulb", kIn },
                        { "txtSky", "sky", kIn },
                        { "txtRH", "rh", kOut },
                        { "txtDryBulbplusRelHum", "dry-bulb-plus-rh", kOut },
                        { "txtWBGT_C", "wbgt-c", kOut },
                        { "txtTempDB", "dry-bulb-f", kOut },
                        { "txtTempWB", "wet-bulb-f", kOut },
                        { "txtWBGT", "wbgt-f", kOut },
                    },
                    "txtWBHazard") },
            { form::kMannix, "digital", "txtSportName", "txtWBGT_C", "txtMaxHazard", "guidance",
                WithRatings(
                    {
                        { "txtTempDB_C", "dry-bulb", kIn },
                        { "txtTempWB_C", "wet-bulb", kIn },
                        { "txtRH", "rh", kIn },
                        { "txtSky", "sky", kIn },
                        { "txtAdjRH", "adj-rh", kOut },
                        { "txtAdjDBplusRH_C", "adj-dry-bulb-plus-rh", kOut },
                        { "txtWBGT_C", "wbgt-c", kOut },
                        { "txtTempDB", "dry-bulb-f", kOut },
                        { "txtTempWB", "wet-bulb-f", kOut },
                        { "txtWBGT", "wbgt-f", kOut },
                    },
                    "txtWbHazard") },
            { form::kAirportHICalc, "heat-index-wbgt", "", "txtWBGT_C", "", "guidance",
                {
                    { "txtHeatIndex_C", "heat-index", kIn },
                    { "txtSky", "sky", kIn },
                    { "txtWBGT_C", "wbgt-c", kOut },
                    { "txtWBGT", "wbgt-f", kOut },
                } },
            { form::kHeatIndex, "nws-heat-index", "", "", "", "guidance",
                {
                    { "txtDryBulbTemp_C", "dry-bulb", kIn },
                    { "txtRH", "rh", kIn },
                    { "txtHeatIndex_C", "heat-index-c", kOut },
                } },
            { form::kDPtoWBGT, "dew-point", "", "txtWBGT_C", "", "guidance",
                {
                    { "txtTempDB_C", "dry-bulb", kIn },
                    { "txtDP_C", "dew-point", kIn },
                    { "txtTime", "hour", kIn },
                    { "txtSky", "sky", kIn },
                    { "txtWB_C", "wet-bulb-c", kOut },
                    { "txtWBGT_C", "wbgt-c", kOut },
                } },
            // The choices are the inputs as the user picked them; their points are what the total
            // is made of.
            { form::kEventSafety, "event-risk", "", "", "", "document",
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
} // namespace

ReadingEntry EntryOfScreen(const Screen& screen, const std::vector<std::string>& documents)
{
    ReadingEntry entry;
    entry.screen = screen.windowTitle();
    const CalculatorLog* calculator = CalculatorOf(screen.FormName());
    if (calculator == nullptr)
        return entry;
    entry.model = QString::fromLatin1(calculator->model);
    entry.sport = Shown(screen, calculator->sportBox).trimmed();
    entry.wbgt = Shown(screen, calculator->wbgtBox).trimmed();
    entry.level = Shown(screen, calculator->levelBox).trimmed();
    for (const LoggedBox& box : calculator->boxes) {
        LoggedValue value { QString::fromLatin1(box.column), Shown(screen, box.control) };
        (box.role == Role::Input ? entry.inputs : entry.results).append(value);
    }
    QStringList names;
    for (const std::string& document : documents) {
        entry.documents << DocumentName(document);
        names << DocumentName(document);
    }
    if (!names.isEmpty())
        entry.results.append(
            { QString::fromLatin1(calculator->documentColumn), names.join(QLatin1Char(';')) });
    return entry;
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
    for (const char* single : { calculator->sportBox, calculator->wbgtBox, calculator->levelBox }) {
        if (*single != '\0')
            controls << QString::fromLatin1(single);
    }
    for (const LoggedBox& box : calculator->boxes)
        controls << QString::fromLatin1(box.control);
    return controls;
}

} // namespace pyrelle
