#include "model_table.h"

#include <optional>
#include <string>
#include <vector>

#include "models/dew_point.h"
#include "models/field_calculation.h"
#include "models/heat_index_wbgt.h"
#include "models/messages.h"
#include "models/nws_heat_index.h"
#include "models/vocabulary.h"

namespace pyrelle::calc {

namespace {

    QString fromView(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    std::string toStd(const QString& text) { return text.toStdString(); }

    // The screens write results with a leading blank for zero and positive values; a command
    // line shows the digits alone.
    QString shown(std::string_view text) { return fromView(text).trimmed(); }

    // Document names begin with the "\" that joins them to the program's folder.
    QString documentName(const std::string& name)
    {
        QString text = QString::fromStdString(name);
        if (text.startsWith(QLatin1Char('\\')))
            text.remove(0, 1);
        return text;
    }

    QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

    QString oneOf(const QStringList& names)
    {
        return QStringLiteral("use one of: ") + names.join(QStringLiteral(", "));
    }

    const QString kGuidance = QStringLiteral("guidance");

    // Where each result of a model comes from: the box the screen writes it into.
    struct ResultSource {
        QString name;
        QString description;
        std::string_view box;
    };

    const QList<ResultSource>& resultSources(ModelId id)
    {
        static const QList<ResultSource> airport {
            { QStringLiteral("wet-bulb-c"), QStringLiteral("wet bulb, °C"), "txtTempWB_C" },
            { QStringLiteral("adj-wet-bulb-c"), QStringLiteral("adjusted wet bulb, °C"),
                "txtAdjWB_C" },
            { QStringLiteral("adj-dry-bulb-c"), QStringLiteral("adjusted dry bulb, °C"),
                "txtAdjDB_C" },
            { QStringLiteral("wbgt-c"), QStringLiteral("playing-field WBGT, °C"), "txtWBGT_C" },
            { QStringLiteral("wet-bulb-f"), QStringLiteral("wet bulb, °F"), "txtTempWB" },
            { QStringLiteral("adj-wet-bulb-f"), QStringLiteral("adjusted wet bulb, °F"),
                "txtAdjWB" },
            { QStringLiteral("adj-dry-bulb-f"), QStringLiteral("adjusted dry bulb, °F"),
                "txtAdjDB" },
            { QStringLiteral("wbgt-f"), QStringLiteral("playing-field WBGT, °F"), "txtWBGT" },
        };
        static const QList<ResultSource> sling {
            { QStringLiteral("rh"), QStringLiteral("relative humidity, %"), "txtRH" },
            { QStringLiteral("dry-bulb-plus-rh"),
                QStringLiteral("dry bulb °C plus relative humidity %"), "txtDryBulbplusRelHum" },
            { QStringLiteral("wbgt-c"), QStringLiteral("playing-field WBGT, °C"), "txtWBGT_C" },
            { QStringLiteral("wbgt-f"), QStringLiteral("playing-field WBGT, °F"), "txtWBGT" },
            { QStringLiteral("dry-bulb-f"), QStringLiteral("dry bulb, °F"), "txtTempDB" },
            { QStringLiteral("wet-bulb-f"), QStringLiteral("wet bulb, °F"), "txtTempWB" },
        };
        static const QList<ResultSource> digital {
            { QStringLiteral("dry-bulb-f"), QStringLiteral("dry bulb, °F"), "txtTempDB" },
            { QStringLiteral("wet-bulb-f"), QStringLiteral("wet bulb, °F"), "txtTempWB" },
            { QStringLiteral("adj-rh"), QStringLiteral("adjusted relative humidity, %"),
                "txtAdjRH" },
            { QStringLiteral("adj-dry-bulb-plus-rh"),
                QStringLiteral("adjusted dry bulb °C plus relative humidity %"),
                "txtAdjDBplusRH_C" },
            { QStringLiteral("wbgt-f"), QStringLiteral("playing-field WBGT, °F"), "txtWBGT" },
            { QStringLiteral("wbgt-c"), QStringLiteral("playing-field WBGT, °C"), "txtWBGT_C" },
        };
        static const QList<ResultSource> heatIndexWbgt {
            { QStringLiteral("wbgt-f"), QStringLiteral("playing-field WBGT, °F"), "txtWBGT" },
            { QStringLiteral("wbgt-c"), QStringLiteral("playing-field WBGT, °C"), "txtWBGT_C" },
        };
        static const QList<ResultSource> nwsHeatIndex {
            { QStringLiteral("heat-index-c"), QStringLiteral("NWS heat index, °C"),
                "txtHeatIndex_C" },
        };
        static const QList<ResultSource> dewPoint {
            { QStringLiteral("wet-bulb-c"), QStringLiteral("wet bulb, °C"), "txtWB_C" },
            { QStringLiteral("wbgt-c"), QStringLiteral("playing-field WBGT, °C"), "txtWBGT_C" },
        };
        static const QList<ResultSource> none;
        switch (id) {
        case ModelId::Airport:
            return airport;
        case ModelId::Sling:
            return sling;
        case ModelId::Digital:
            return digital;
        case ModelId::HeatIndexWbgt:
            return heatIndexWbgt;
        case ModelId::NwsHeatIndex:
            return nwsHeatIndex;
        case ModelId::DewPoint:
            return dewPoint;
        case ModelId::EventRisk:
            break;
        }
        return none;
    }

    // The three hazard ratings every field calculation adds after its model's results.
    const QList<ResultSource>& hazardSources(WeatherSource source)
    {
        static const QList<ResultSource> screens {
            { QStringLiteral("wbgt-risk"), QStringLiteral("WBGT risk, 1 to 5"), "txtWBGTRisk" },
            { QStringLiteral("wb-hazard"), QStringLiteral("wet-bulb hazard, 1 to 5"),
                "txtWBHazard" },
            { QStringLiteral("max-hazard"), QStringLiteral("max hazard, 1 to 5"), "txtMaxHazard" },
        };
        // The digital psychrometer screen spells its wet-bulb hazard box differently.
        static const QList<ResultSource> digital {
            screens[0],
            { screens[1].name, screens[1].description, "txtWbHazard" },
            screens[2],
        };
        return source == WeatherSource::MannixDigitalPsychrometer ? digital : screens;
    }

    std::optional<WeatherSource> fieldSource(ModelId id)
    {
        switch (id) {
        case ModelId::Airport:
            return WeatherSource::AirportData;
        case ModelId::Sling:
            return WeatherSource::SlingPsychrometer;
        case ModelId::Digital:
            return WeatherSource::MannixDigitalPsychrometer;
        default:
            return std::nullopt;
        }
    }

    QString riskOptionName(EventRiskFactor factor)
    {
        switch (factor) {
        case EventRiskFactor::WBGT:
            return QStringLiteral("wbgt");
        case EventRiskFactor::Dry_Bulb:
            return QStringLiteral("air-temp");
        case EventRiskFactor::Duration:
            return QStringLiteral("duration");
        case EventRiskFactor::Intensity:
            return QStringLiteral("intensity");
        case EventRiskFactor::Acclimatization:
            return QStringLiteral("acclimatization");
        case EventRiskFactor::Ability:
            return QStringLiteral("ability");
        case EventRiskFactor::Age:
            return QStringLiteral("age");
        case EventRiskFactor::Drinks:
            return QStringLiteral("drinks");
        case EventRiskFactor::Time:
            return QStringLiteral("time");
        case EventRiskFactor::Surface:
            return QStringLiteral("surface");
        case EventRiskFactor::Venue:
            return QStringLiteral("venue");
        case EventRiskFactor::Medical:
            return QStringLiteral("medical");
        case EventRiskFactor::Other:
            break;
        }
        return {};
    }

    QList<InputSpec> riskInputs()
    {
        QList<InputSpec> inputs;
        for (EventRiskFactor factor : kEventRiskFactors) {
            if (factor == EventRiskFactor::Other)
                continue; // a reminder list: no points, nothing to give
            InputSpec input;
            input.name = riskOptionName(factor);
            input.description = QStringLiteral("%1. %2")
                                    .arg(RiskFactorNumber(factor))
                                    .arg(fromView(RiskFactorDescription(factor)));
            input.kind = InputKind::RiskChoice;
            input.factor = factor;
            input.required = factor != EventRiskFactor::WBGT && factor != EventRiskFactor::Dry_Bulb;
            inputs.append(input);
        }
        return inputs;
    }

    InputSpec number(const char* name, const char* description, std::string_view box)
    {
        return { QString::fromUtf8(name), QString::fromUtf8(description), InputKind::Number, box,
            EventRiskFactor::Other, true };
    }

    InputSpec hour(std::string_view box)
    {
        return { QStringLiteral("hour"), QStringLiteral("hour of play, daylight saving time"),
            InputKind::Hour, box, EventRiskFactor::Other, true };
    }

    InputSpec sky(std::string_view box)
    {
        return { QStringLiteral("sky"), QStringLiteral("cloud cover at the field"), InputKind::Sky,
            box, EventRiskFactor::Other, true };
    }

    InputSpec sport()
    {
        return { QStringLiteral("sport"),
            QStringLiteral("sport; optional, adds the hazard's guidance documents"),
            InputKind::Sport, {}, EventRiskFactor::Other, false };
    }

    QString pointsName(const QString& inputName) { return inputName + QStringLiteral("-points"); }

    // The texts a row puts into the screen's boxes, by box name.
    class Boxes {
    public:
        void insert(std::string_view box, const QString& text) { m_boxes.emplace_back(box, text); }
        QString value(std::string_view box) const
        {
            for (const auto& [name, text] : m_boxes) {
                if (name == box)
                    return text;
            }
            return {};
        }

    private:
        std::vector<std::pair<std::string_view, QString>> m_boxes;
    };

    // ---- checking the given texts ---------------------------------------------------------

    RowOutcome refused(const QString& field, const QString& message)
    {
        RowOutcome outcome;
        outcome.field = field;
        outcome.message = message;
        return outcome;
    }

    QString givenText(const GivenInputs& given, const QString& name) { return given.value(name); }

    // The text the input puts into its box, or a refusal. Empty stays empty (not given).
    std::optional<QString> boxText(const InputSpec& input, const QString& text, RowOutcome& error)
    {
        if (text.isEmpty())
            return text;
        switch (input.kind) {
        case InputKind::Number:
            if (isNumberText(text))
                return text.trimmed();
            error = refused(input.name, quoted(text) + QStringLiteral(" is not a number"));
            return std::nullopt;
        case InputKind::Hour:
            if (const auto value = TimeBoxText(toStd(text)))
                return QString::fromStdString(*value);
            error = refused(input.name,
                quoted(text) + QStringLiteral(" is not an hour; ") + oneOf(hourNames()));
            return std::nullopt;
        case InputKind::Sky:
            if (const auto value = SkyBoxText(toStd(text)))
                return QString::fromStdString(*value);
            error = refused(input.name,
                quoted(text) + QStringLiteral(" is not a cloud cover; ") + oneOf(skyNames()));
            return std::nullopt;
        case InputKind::Sport:
            if (sportNames().contains(text))
                return text;
            error = refused(input.name,
                quoted(text) + QStringLiteral(" is not a sport; ") + oneOf(sportNames()));
            return std::nullopt;
        case InputKind::RiskChoice:
            if (const auto points = LookUpRiskPoints(input.factor, toStd(text)))
                return QString::fromStdString(*points);
            error = refused(input.name,
                quoted(text) + QStringLiteral(" is not one of its choices; ")
                    + oneOf(riskChoiceTexts(input.factor)));
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The model's refusal, blamed on the input it names. The engine's texts say which reading
    // is out of range; the general one blames every reading.
    RowOutcome refusedByModel(const ModelSpec& model, const std::string& refusal)
    {
        struct Blame {
            std::string_view message;
            std::vector<std::string_view> boxes;
        };
        static const std::vector<Blame> blames {
            { message::kRelHumidityNotPositive, { "txtRH" } },
            { message::kRelHumidityOutOfRange, { "txtRH" } },
            { message::kDryBulbOutOfRange, { "txtTempDB_C", "txtDryBulbTemp_C" } },
            { message::kWetBulbOutOfRange, { "txtTempWB_C" } },
            { message::kDewPointOutOfRange, { "txtDP_C" } },
            { message::kHeatIndexOutOfRange, { "txtHeatIndex_C" } },
            { message::kTimeOfDayOutOfRange, { "txtTime" } },
            { message::kCloudCoverOutOfRange, { "txtSky" } },
        };
        QStringList fields;
        for (const Blame& blame : blames) {
            if (blame.message != refusal)
                continue;
            for (const InputSpec& input : model.inputs) {
                for (std::string_view box : blame.boxes) {
                    if (!input.box.empty() && input.box == box)
                        fields.append(input.name);
                }
            }
        }
        if (fields.isEmpty() && refusal == message::kReadingsOutOfRange) {
            for (const InputSpec& input : model.inputs) {
                if (input.kind == InputKind::Number)
                    fields.append(input.name);
            }
        }
        return refused(fields.join(QStringLiteral(", ")), QString::fromStdString(refusal));
    }

    const InputSpec* inputForBox(const ModelSpec& model, std::string_view box)
    {
        for (const InputSpec& input : model.inputs) {
            if (!input.box.empty() && input.box == box)
                return &input;
        }
        return nullptr;
    }

    // The first required box left empty, in the engine's order, blamed on its input.
    template <typename Required>
    std::optional<RowOutcome> firstMissing(
        const ModelSpec& model, const Required& required, const Boxes& boxes)
    {
        for (const auto& entry : required) {
            if (!boxes.value(entry.box).isEmpty())
                continue;
            const InputSpec* input = inputForBox(model, entry.box);
            return refused(input ? input->name : QString(),
                QStringLiteral("missing (") + fromView(entry.message) + QLatin1Char(')'));
        }
        return std::nullopt;
    }

    // Picks the listed results out of the texts the engine wrote, box by box.
    template <typename Lookup>
    std::optional<RowOutcome> collect(
        const QList<ResultSource>& sources, const Lookup& textOf, QStringList& values)
    {
        for (const ResultSource& source : sources) {
            const std::optional<std::string_view> text = textOf(source.box);
            if (!text)
                return refused(source.name, QStringLiteral("the calculation gave no value"));
            values.append(shown(*text));
        }
        return std::nullopt;
    }

    RowOutcome calculateField(const ModelSpec& model, WeatherSource source, const Boxes& boxes,
        const QString& sportText, bool withSport)
    {
        if (auto missing = firstMissing(model, FieldRequiredInputs(source), boxes))
            return *missing;

        FieldReading reading;
        reading.dryBulbC = toStd(boxes.value("txtTempDB_C"));
        reading.wetBulbC = toStd(boxes.value("txtTempWB_C"));
        reading.relHumidity = toStd(boxes.value("txtRH"));
        reading.time = toStd(boxes.value("txtTime"));
        reading.sky = toStd(boxes.value("txtSky"));
        reading.sport = toStd(sportText);
        const Outcome<FieldCalculation> calculation = CalculateField(source, reading);
        if (!calculation)
            return refusedByModel(model, calculation.refusal());

        RowOutcome outcome;
        const auto textOf = [&](std::string_view box) { return calculation->TextOf(box); };
        if (auto error = collect(resultSources(model.id), textOf, outcome.values))
            return *error;
        if (auto error = collect(hazardSources(source), textOf, outcome.values))
            return *error;
        if (withSport) {
            QStringList names;
            for (const std::string& name : calculation->guidance)
                names.append(documentName(name));
            outcome.values.append(names.join(QLatin1Char(';')));
        }
        outcome.ok = true;
        return outcome;
    }

    // The texts a model other than the field models returns, as (box, text) pairs.
    using Written = std::vector<std::pair<std::string_view, std::string>>;

    RowOutcome finish(const ModelSpec& model, const Written& written)
    {
        RowOutcome outcome;
        const auto textOf = [&](std::string_view box) -> std::optional<std::string_view> {
            for (const auto& [writtenBox, text] : written) {
                if (writtenBox == box)
                    return text;
            }
            return std::nullopt;
        };
        if (auto error = collect(resultSources(model.id), textOf, outcome.values))
            return *error;
        outcome.ok = true;
        return outcome;
    }

    RowOutcome calculateCalculator(const ModelSpec& model, const Boxes& boxes)
    {
        const auto box = [&](std::string_view name) { return toStd(boxes.value(name)); };
        switch (model.id) {
        case ModelId::HeatIndexWbgt: {
            if (auto missing = firstMissing(model, HeatIndexWbgtRequiredInputs(), boxes))
                return *missing;
            const auto result = ComputeHeatIndexWbgt(box("txtHeatIndex_C"), box("txtSky"));
            if (!result)
                return refusedByModel(model, result.refusal());
            return finish(
                model, { { "txtWBGT", result->WbgtFText }, { "txtWBGT_C", result->WbgtCText } });
        }
        case ModelId::NwsHeatIndex: {
            if (auto missing = firstMissing(model, NwsHeatIndexRequiredInputs(), boxes))
                return *missing;
            const auto result = ComputeNwsHeatIndex(box("txtDryBulbTemp_C"), box("txtRH"));
            if (!result)
                return refusedByModel(model, result.refusal());
            return finish(model, { { "txtHeatIndex_C", result->HeatIndexCText } });
        }
        case ModelId::DewPoint: {
            if (auto missing = firstMissing(model, DewPointWbgtRequiredInputs(), boxes))
                return *missing;
            const auto result = ComputeDewPointWbgt(
                box("txtTempDB_C"), box("txtDP_C"), box("txtTime"), box("txtSky"));
            if (!result)
                return refusedByModel(model, result.refusal());
            return finish(
                model, { { "txtWB_C", result->WetBulbCText }, { "txtWBGT_C", result->WbgtCText } });
        }
        default:
            break;
        }
        return refused({}, QStringLiteral("not a calculator model"));
    }

    RowOutcome calculateEventRisk(const ModelSpec& model, const GivenInputs& given)
    {
        EventRiskPoints points;
        for (const InputSpec& input : model.inputs) {
            RowOutcome error;
            const auto text = boxText(input, givenText(given, input.name), error);
            if (!text)
                return error;
            points.Set(input.factor, toStd(*text));
        }
        const QString bothForms = riskOptionName(EventRiskFactor::WBGT) + QStringLiteral(", ")
            + riskOptionName(EventRiskFactor::Dry_Bulb);
        // The screen lets only the first of the two temperature rows be chosen; a command line
        // that gave both would count the heat twice.
        if (!points.WBGT.empty() && !points.Dry_Bulb.empty())
            return refused(
                bothForms, QStringLiteral("give the WBGT or the air temperature, not both"));
        if (const auto missing = FirstMissingEventRiskFactor(points)) {
            QString field;
            if (points.WBGT.empty() && points.Dry_Bulb.empty())
                field = bothForms;
            else {
                for (const InputSpec& input : model.inputs) {
                    if (input.required && points.Of(input.factor).empty()) {
                        field = input.name;
                        break;
                    }
                }
            }
            return refused(
                field, QStringLiteral("missing (") + fromView(*missing) + QLatin1Char(')'));
        }

        const EventRiskResult result = ScoreEventRisk(points);
        RowOutcome outcome;
        for (const InputSpec& input : model.inputs)
            outcome.values.append(QString::fromStdString(points.Of(input.factor)));
        outcome.values.append(shown(result.totalText));
        outcome.values.append(result.document ? documentName(*result.document) : QString());
        outcome.ok = true;
        return outcome;
    }

    QList<ModelSpec> buildModelSpecs()
    {
        const char* dryBulb = "air temperature (dry bulb), °C";
        return {
            { ModelId::Airport, QStringLiteral("airport"),
                QStringLiteral("Airport data: playing-field WBGT from an airport's readings"),
                { number("dry-bulb", dryBulb, "txtTempDB_C"),
                    number("rh", "relative humidity, %", "txtRH"), hour("txtTime"), sky("txtSky"),
                    sport() } },
            { ModelId::Sling, QStringLiteral("sling"),
                QStringLiteral("Sling psychrometer: humidity and WBGT from a sling's two bulbs"),
                { number("dry-bulb", "dry bulb, °C", "txtTempDB_C"),
                    number("wet-bulb", "wet bulb, °C", "txtTempWB_C"), sky("txtSky"), sport() } },
            { ModelId::Digital, QStringLiteral("digital"),
                QStringLiteral("Digital psychrometer: WBGT from a digital psychrometer's readings"),
                { number("dry-bulb", "dry bulb, °C", "txtTempDB_C"),
                    number("wet-bulb", "wet bulb, °C", "txtTempWB_C"),
                    number("rh", "relative humidity, %", "txtRH"), sky("txtSky"), sport() } },
            { ModelId::HeatIndexWbgt, QStringLiteral("heat-index-wbgt"),
                QStringLiteral(
                    "Heat index to WBGT: playing-field WBGT from an airport's heat index"),
                { number("heat-index", "heat index reported by the airport, °C", "txtHeatIndex_C"),
                    sky("txtSky") } },
            { ModelId::NwsHeatIndex, QStringLiteral("nws-heat-index"),
                QStringLiteral("NWS heat index from an airport's air temperature and humidity"),
                { number("dry-bulb", dryBulb, "txtDryBulbTemp_C"),
                    number("rh", "relative humidity, %", "txtRH") } },
            { ModelId::DewPoint, QStringLiteral("dew-point"),
                QStringLiteral("Dew point to WBGT: wet bulb and WBGT from an airport's dew point"),
                { number("dry-bulb", dryBulb, "txtTempDB_C"),
                    number("dew-point", "dew point, °C", "txtDP_C"), hour("txtTime"),
                    sky("txtSky") } },
            { ModelId::EventRisk, QStringLiteral("event-risk"),
                QStringLiteral("Event safety risk score: risk points of an event's factors and "
                               "the recommendation"),
                riskInputs() },
        };
    }

} // namespace

const InputSpec* ModelSpec::input(QStringView inputName) const
{
    for (const InputSpec& spec : inputs) {
        if (spec.name == inputName)
            return &spec;
    }
    return nullptr;
}

bool ModelSpec::takesSport() const
{
    for (const InputSpec& spec : inputs) {
        if (spec.kind == InputKind::Sport)
            return true;
    }
    return false;
}

QList<ResultSpec> ModelSpec::results(bool withSport) const
{
    QList<ResultSpec> results;
    if (id == ModelId::EventRisk) {
        for (const InputSpec& spec : inputs)
            results.append(
                { pointsName(spec.name), QStringLiteral("risk points of ") + spec.name });
        results.append({ QStringLiteral("total"), QStringLiteral("total risk points") });
        results.append({ QStringLiteral("document"), QStringLiteral("recommendation document") });
        return results;
    }
    for (const ResultSource& source : resultSources(id))
        results.append({ source.name, source.description });
    if (const auto source = fieldSource(id)) {
        for (const ResultSource& hazard : hazardSources(*source))
            results.append({ hazard.name, hazard.description });
        if (withSport)
            results.append({ kGuidance, QStringLiteral("guidance documents, in load order") });
    }
    return results;
}

QStringList ModelSpec::resultNames(bool withSport) const
{
    QStringList names;
    for (const ResultSpec& result : results(withSport))
        names.append(result.name);
    return names;
}

const QList<ModelSpec>& modelSpecs()
{
    static const QList<ModelSpec> specs = buildModelSpecs();
    return specs;
}

const ModelSpec* findModel(QStringView name)
{
    for (const ModelSpec& spec : modelSpecs()) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

QString RowOutcome::errorText() const
{
    return field.isEmpty() ? message : field + QStringLiteral(": ") + message;
}

RowOutcome calculateRow(const ModelSpec& model, const GivenInputs& given, bool withSport)
{
    if (model.id == ModelId::EventRisk)
        return calculateEventRisk(model, given);

    // Every given text is checked before anything is computed, in the order of the inputs.
    Boxes boxes;
    QString sportText;
    for (const InputSpec& input : model.inputs) {
        RowOutcome error;
        const auto text = boxText(input, givenText(given, input.name), error);
        if (!text)
            return error;
        if (input.kind == InputKind::Sport)
            sportText = *text;
        else
            boxes.insert(input.box, *text);
    }
    if (const auto source = fieldSource(model.id))
        return calculateField(model, *source, boxes, sportText, withSport);
    return calculateCalculator(model, boxes);
}

bool isNumberText(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto isDigit = [&](qsizetype at) {
        return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            ++i;
    }
    return i == n;
}

QStringList hourNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TimeOfDayEntry& entry : kTimesOfDay)
            list.append(fromView(entry.name));
        return list;
    }();
    return names;
}

QStringList skyNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SkyConditionEntry& entry : kSkyConditions)
            list.append(fromView(entry.name));
        return list;
    }();
    return names;
}

QStringList sportNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SportEntry& entry : kSports)
            list.append(fromView(entry.caption));
        return list;
    }();
    return names;
}

QStringList riskChoiceTexts(EventRiskFactor factor)
{
    QStringList texts;
    for (const RiskChoice& choice : RiskChoices(factor))
        texts.append(fromView(choice.text));
    return texts;
}

} // namespace pyrelle::calc
