#include "model_table.h"

#include <optional>

#include "models/dew_point.h"
#include "models/heat_index_wbgt.h"
#include "models/messages.h"
#include "models/nws_heat_index.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    // The screens write results with a leading blank for zero and positive values; a command
    // line shows the digits alone.
    std::string_view shown(std::string_view text)
    {
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        return text;
    }

    // Document names begin with the "\" that joins them to the program's folder.
    std::string_view documentName(std::string_view name)
    {
        if (!name.empty() && name.front() == '\\')
            name.remove_prefix(1);
        return name;
    }

    // Where each result of a field model comes from.
    struct FieldResultSpec {
        const char* name;
        const char* description;
        FieldResult result;
    };

    const std::vector<FieldResultSpec>& fieldResults(ModelId id)
    {
        static const std::vector<FieldResultSpec> airport {
            { "wet-bulb-c", "wet bulb, °C", FieldResult::WetBulbC },
            { "adj-wet-bulb-c", "adjusted wet bulb, °C", FieldResult::AdjWetBulbC },
            { "adj-dry-bulb-c", "adjusted dry bulb, °C", FieldResult::AdjDryBulbC },
            { "wbgt-c", "playing-field WBGT, °C", FieldResult::WbgtC },
            { "wet-bulb-f", "wet bulb, °F", FieldResult::WetBulbF },
            { "adj-wet-bulb-f", "adjusted wet bulb, °F", FieldResult::AdjWetBulbF },
            { "adj-dry-bulb-f", "adjusted dry bulb, °F", FieldResult::AdjDryBulbF },
            { "wbgt-f", "playing-field WBGT, °F", FieldResult::WbgtF },
        };
        static const std::vector<FieldResultSpec> sling {
            { "rh", "relative humidity, %", FieldResult::RelHumidity },
            { "dry-bulb-plus-rh", "dry bulb °C plus relative humidity %",
                FieldResult::DryBulbPlusRh },
            { "wbgt-c", "playing-field WBGT, °C", FieldResult::WbgtC },
            { "wbgt-f", "playing-field WBGT, °F", FieldResult::WbgtF },
            { "dry-bulb-f", "dry bulb, °F", FieldResult::DryBulbF },
            { "wet-bulb-f", "wet bulb, °F", FieldResult::WetBulbF },
        };
        static const std::vector<FieldResultSpec> digital {
            { "dry-bulb-f", "dry bulb, °F", FieldResult::DryBulbF },
            { "wet-bulb-f", "wet bulb, °F", FieldResult::WetBulbF },
            { "adj-rh", "adjusted relative humidity, %", FieldResult::AdjRelHumidity },
            { "adj-dry-bulb-plus-rh", "adjusted dry bulb °C plus relative humidity %",
                FieldResult::AdjDryBulbPlusRh },
            { "wbgt-f", "playing-field WBGT, °F", FieldResult::WbgtF },
            { "wbgt-c", "playing-field WBGT, °C", FieldResult::WbgtC },
        };
        static const std::vector<FieldResultSpec> none;
        switch (id) {
        case ModelId::Airport:
            return airport;
        case ModelId::Sling:
            return sling;
        case ModelId::Digital:
            return digital;
        default:
            return none;
        }
    }

    // The three hazard ratings every field calculation adds after its model's results.
    const std::vector<FieldResultSpec>& hazardResults()
    {
        static const std::vector<FieldResultSpec> hazards {
            { "wbgt-risk", "WBGT risk, 1 to 5", FieldResult::WbgtRisk },
            { "wb-hazard", "wet-bulb hazard, 1 to 5", FieldResult::WbHazard },
            { "max-hazard", "max hazard, 1 to 5", FieldResult::MaxHazard },
        };
        return hazards;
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

    // The results of the models that are not field models, without their sources: those are
    // picked in RowCalculator::calculateOther, in this order.
    std::vector<ResultSpec> otherResults(ModelId id)
    {
        switch (id) {
        case ModelId::HeatIndexWbgt:
            return { { "wbgt-f", "playing-field WBGT, °F", ResultKind::Number },
                { "wbgt-c", "playing-field WBGT, °C", ResultKind::Number } };
        case ModelId::NwsHeatIndex:
            return { { "heat-index-c", "NWS heat index, °C", ResultKind::Number } };
        case ModelId::DewPoint:
            return { { "wet-bulb-c", "wet bulb, °C", ResultKind::Number },
                { "wbgt-c", "playing-field WBGT, °C", ResultKind::Number } };
        default:
            return {};
        }
    }

    std::string_view riskOptionName(EventRiskFactor factor)
    {
        switch (factor) {
        case EventRiskFactor::WBGT:
            return "wbgt";
        case EventRiskFactor::Dry_Bulb:
            return "air-temp";
        case EventRiskFactor::Duration:
            return "duration";
        case EventRiskFactor::Intensity:
            return "intensity";
        case EventRiskFactor::Acclimatization:
            return "acclimatization";
        case EventRiskFactor::Ability:
            return "ability";
        case EventRiskFactor::Age:
            return "age";
        case EventRiskFactor::Drinks:
            return "drinks";
        case EventRiskFactor::Time:
            return "time";
        case EventRiskFactor::Surface:
            return "surface";
        case EventRiskFactor::Venue:
            return "venue";
        case EventRiskFactor::Medical:
            return "medical";
        case EventRiskFactor::Other:
            break;
        }
        return {};
    }

    std::vector<InputSpec> riskInputs()
    {
        // The descriptions outlive every use: they are built once, for the static model list.
        static std::vector<std::string> descriptions;
        std::vector<InputSpec> inputs;
        descriptions.reserve(kEventRiskFactors.size());
        for (EventRiskFactor factor : kEventRiskFactors) {
            if (factor == EventRiskFactor::Other)
                continue; // a reminder list: no points, nothing to give
            descriptions.push_back(std::to_string(RiskFactorNumber(factor)) + ". "
                + std::string(RiskFactorDescription(factor)));
            InputSpec input;
            input.name = riskOptionName(factor);
            input.description = descriptions.back();
            input.kind = InputKind::RiskChoice;
            input.slot = Slot::Risk;
            input.factor = factor;
            input.required = factor != EventRiskFactor::WBGT && factor != EventRiskFactor::Dry_Bulb;
            inputs.push_back(input);
        }
        return inputs;
    }

    InputSpec number(
        std::string_view name, std::string_view description, Slot slot, std::string_view missing)
    {
        return { name, description, InputKind::Number, slot, true, missing };
    }

    // The °F twin of a °C reading.
    InputSpec fahrenheit(std::string_view name, std::string_view description, Slot slot)
    {
        InputSpec input { name, description, InputKind::Number, slot, false, {} };
        input.fahrenheit = true;
        return input;
    }

    InputSpec hour()
    {
        return { "hour", "hour of play, daylight saving time", InputKind::Hour, Slot::Hour, true,
            message::kEnterTimeOfDay };
    }

    InputSpec sky(std::string_view missing = message::kEnterCloudCover)
    {
        return { "sky", "cloud cover at the field", InputKind::Sky, Slot::Sky, true, missing };
    }

    InputSpec sport()
    {
        return { "sport", "sport; optional, adds the hazard's guidance documents", InputKind::Sport,
            Slot::Sport, false, {} };
    }

    // The engine's refusals name a reading; these are the slots it stands for.
    bool blames(RefusedReading reading, Slot slot)
    {
        switch (reading) {
        case RefusedReading::DryBulb:
            return slot == Slot::DryBulb;
        case RefusedReading::WetBulb:
            return slot == Slot::WetBulb;
        case RefusedReading::RelHumidity:
            return slot == Slot::RelHumidity;
        case RefusedReading::DewPoint:
            return slot == Slot::DewPoint;
        case RefusedReading::HeatIndex:
            return slot == Slot::HeatIndex;
        case RefusedReading::TimeOfDay:
            return slot == Slot::Hour;
        case RefusedReading::CloudCover:
            return slot == Slot::Sky;
        case RefusedReading::Readings:
            break;
        }
        return false;
    }

    // The shown text of `result` among `texts`; empty when the calculation shows none.
    std::string_view textOf(const std::vector<ShownText>& texts, FieldResult result)
    {
        for (const ShownText& shownText : texts) {
            if (shownText.result == result)
                return shownText.text;
        }
        return {};
    }

    template <typename Entries, typename NameOf>
    std::string joined(const Entries& entries, NameOf nameOf)
    {
        std::string text;
        for (const auto& entry : entries) {
            if (!text.empty())
                text += ", ";
            text += nameOf(entry);
        }
        return text;
    }

    std::vector<ModelSpec> buildModelSpecs()
    {
        const std::string_view dryBulb = "air temperature (dry bulb), °C";
        const std::string_view humidity = "relative humidity, %";
        const InputSpec dryBulbF
            = fahrenheit("dry-bulb-f", "air temperature (dry bulb), °F", Slot::DryBulb);
        const InputSpec wetBulbF = fahrenheit("wet-bulb-f", "wet bulb, °F", Slot::WetBulb);
        return {
            { ModelId::Airport, "airport",
                "Airport data: playing-field WBGT from an airport's readings",
                { number("dry-bulb", dryBulb, Slot::DryBulb, message::kEnterDryBulb),
                    number("rh", humidity, Slot::RelHumidity, message::kEnterRelHumidity), hour(),
                    sky(), sport(), dryBulbF } },
            { ModelId::Sling, "sling",
                "Sling psychrometer: humidity and WBGT from a sling's two bulbs",
                { number("dry-bulb", "dry bulb, °C", Slot::DryBulb, message::kEnterDryBulb),
                    number("wet-bulb", "wet bulb, °C", Slot::WetBulb, message::kEnterWetBulb),
                    sky(), sport(), dryBulbF, wetBulbF } },
            { ModelId::Digital, "digital",
                "Digital psychrometer: WBGT from a digital psychrometer's readings",
                { number("dry-bulb", "dry bulb, °C", Slot::DryBulb, message::kEnterDryBulb),
                    number("wet-bulb", "wet bulb, °C", Slot::WetBulb, message::kEnterWetBulb),
                    number("rh", humidity, Slot::RelHumidity, message::kEnterRelHumidity), sky(),
                    sport(), dryBulbF, wetBulbF } },
            { ModelId::HeatIndexWbgt, "heat-index-wbgt",
                "Heat index to WBGT: playing-field WBGT from an airport's heat index",
                { number("heat-index", "heat index reported by the airport, °C", Slot::HeatIndex,
                      message::kEnterHeatIndex),
                    sky(),
                    fahrenheit("heat-index-f", "heat index reported by the airport, °F",
                        Slot::HeatIndex) } },
            { ModelId::NwsHeatIndex, "nws-heat-index",
                "NWS heat index from an airport's air temperature and humidity",
                { number("dry-bulb", dryBulb, Slot::DryBulb, message::kEnterDryBulb),
                    number("rh", humidity, Slot::RelHumidity, message::kEnterRelHumidity),
                    dryBulbF } },
            { ModelId::DewPoint, "dew-point",
                "Dew point to WBGT: wet bulb and WBGT from an airport's dew point",
                { number("dry-bulb", dryBulb, Slot::DryBulb, message::kEnterDryBulb),
                    number("dew-point", "dew point, °C", Slot::DewPoint, message::kEnterDewPoint),
                    hour(), sky(message::kEnterSkyConditions), dryBulbF,
                    fahrenheit("dew-point-f", "dew point, °F", Slot::DewPoint) } },
            { ModelId::EventRisk, "event-risk",
                "Event risk score: risk points of an event's factors and the recommendation",
                riskInputs() },
        };
    }

} // namespace

// ---- the models -----------------------------------------------------------------------------

const InputSpec* ModelSpec::input(std::string_view inputName) const
{
    const int index = inputIndex(inputName);
    return index < 0 ? nullptr : &inputs[static_cast<std::size_t>(index)];
}

int ModelSpec::inputIndex(std::string_view inputName) const
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].name == inputName)
            return static_cast<int>(i);
    }
    return -1;
}

int ModelSpec::twinOf(std::size_t index) const
{
    if (!inputs[index].fahrenheit)
        return -1;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!inputs[i].fahrenheit && inputs[i].kind == InputKind::Number
            && inputs[i].slot == inputs[index].slot)
            return static_cast<int>(i);
    }
    return -1;
}

bool ModelSpec::takesSport() const
{
    for (const InputSpec& spec : inputs) {
        if (spec.kind == InputKind::Sport)
            return true;
    }
    return false;
}

std::vector<ResultSpec> ModelSpec::results(bool withSport) const
{
    std::vector<ResultSpec> results;
    if (id == ModelId::EventRisk) {
        for (const InputSpec& spec : inputs) {
            // The medical factor scores "X" for a condition that overrides the score.
            results.push_back({ std::string(spec.name) + "-points",
                "risk points of " + std::string(spec.name),
                spec.factor == EventRiskFactor::Medical ? ResultKind::Text : ResultKind::Number });
        }
        results.push_back({ "total", "total risk points", ResultKind::Number });
        results.push_back({ "document", "recommendation document", ResultKind::Text });
        return results;
    }
    if (!fieldSource(id))
        return otherResults(id);
    for (const auto& result : fieldResults(id))
        results.push_back({ result.name, result.description, ResultKind::Number });
    for (const auto& hazard : hazardResults())
        results.push_back({ hazard.name, hazard.description, ResultKind::Number });
    if (withSport)
        results.push_back({ "guidance", "guidance documents, in load order", ResultKind::Text });
    return results;
}

const std::vector<ModelSpec>& modelSpecs()
{
    static const std::vector<ModelSpec> specs = buildModelSpecs();
    return specs;
}

const ModelSpec* findModel(std::string_view name)
{
    for (const ModelSpec& spec : modelSpecs()) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

// ---- one row ------------------------------------------------------------------------------------

RowCalculator::RowCalculator(const ModelSpec& model, bool withSport)
    : m_model(model)
    , m_withSport(withSport && model.takesSport())
    , m_results(model.results(m_withSport))
    , m_boxes(model.inputs.size())
    , m_values(m_results.size())
    , m_texts(m_results.size())
{
    m_twinGiven.assign(model.inputs.size(), false);
    for (std::size_t i = 0; i < model.inputs.size(); ++i) {
        if (const int twin = model.twinOf(i); twin >= 0)
            m_twins.emplace_back(i, static_cast<std::size_t>(twin));
    }
}

void RowCalculator::setReading(Slot slot, std::optional<double> value)
{
    switch (slot) {
    case Slot::DryBulb:
        m_reading.dryBulbC = value;
        break;
    case Slot::WetBulb:
        m_reading.wetBulbC = value;
        break;
    case Slot::RelHumidity:
        m_reading.relHumidity = value;
        break;
    case Slot::HeatIndex:
        m_reading.heatIndexC = value;
        break;
    case Slot::DewPoint:
        m_reading.dewPointC = value;
        break;
    case Slot::Hour:
        m_reading.time.reset();
        break;
    case Slot::Sky:
        m_reading.sky.reset();
        break;
    case Slot::Sport:
        m_reading.sport.reset();
        break;
    case Slot::Risk:
        break;
    }
}

bool RowCalculator::refuse(InputSet blamed, std::string_view message)
{
    m_blamed = blamed;
    m_message.assign(message.data(), message.size());
    return false;
}

bool RowCalculator::refuseByEngine(RefusedReading reading, const std::string& message)
{
    InputSet blamed = 0;
    for (std::size_t i = 0; i < m_model.inputs.size(); ++i) {
        const InputSpec& input = m_model.inputs[i];
        // The readings together: every reading is at fault.
        if (!(reading == RefusedReading::Readings ? input.kind == InputKind::Number
                                                  : blames(reading, input.slot)))
            continue;
        // Of a °C reading and its °F twin, the one given.
        const bool given = input.fahrenheit ? !m_boxes[i].empty() : !m_twinGiven[i];
        if (given)
            blamed |= InputSet { 1 } << i;
    }
    return refuse(blamed, message);
}

std::string RowCalculator::errorText(std::string_view namePrefix) const
{
    std::string text;
    for (std::size_t i = 0; i < m_model.inputs.size(); ++i) {
        if (!(m_blamed & (InputSet { 1 } << i)))
            continue;
        if (!text.empty())
            text += ", ";
        text += namePrefix;
        text += m_model.inputs[i].name;
    }
    if (!text.empty())
        text += ": ";
    return text + m_message;
}

void RowCalculator::setValue(std::size_t index, std::string_view text)
{
    m_texts[index].assign(text.data(), text.size());
    m_values[index] = m_texts[index];
}

bool RowCalculator::check(std::size_t index, std::string_view text)
{
    const InputSpec& input = m_model.inputs[index];
    std::string& box = m_boxes[index];
    const InputSet self = InputSet { 1 } << index;
    // A °F reading only fills its own box here; convertFahrenheit sets its twin's reading.
    if (!input.fahrenheit)
        setReading(input.slot, std::nullopt);
    if (text.empty()) {
        box.clear();
        return true;
    }
    switch (input.kind) {
    case InputKind::Number:
        if (isNumberText(text)) {
            box.assign(text.data(), text.size());
            if (!input.fahrenheit)
                setReading(input.slot, ParseLenient(text));
            return true;
        }
        return refuse(self,
            excerpt(text)
                + " is not a number (an optional minus, digits and an optional decimal point: "
                  "30, -5, 22.5)");
    case InputKind::Hour:
        for (std::size_t i = 0; i < kTimesOfDay.size(); ++i) {
            if (kTimesOfDay[i].name == text) {
                box.assign(text.data(), text.size());
                m_reading.time = kTimesOfDay[i].hour;
                return true;
            }
        }
        return refuse(self,
            excerpt(text) + " is not an hour; use one of: "
                + joined(kTimesOfDay, [](const auto& entry) { return entry.name; }));
    case InputKind::Sky:
        for (std::size_t i = 0; i < kSkyConditions.size(); ++i) {
            if (kSkyConditions[i].name == text) {
                box.assign(text.data(), text.size());
                m_reading.sky = kSkyConditions[i].condition;
                return true;
            }
        }
        return refuse(self,
            excerpt(text) + " is not a cloud cover; use one of: "
                + joined(kSkyConditions, [](const auto& entry) { return entry.name; }));
    case InputKind::Sport:
        for (const SportEntry& entry : kSports) {
            if (entry.caption == text) {
                box.assign(text.data(), text.size());
                m_reading.sport = entry.sport;
                return true;
            }
        }
        return refuse(self,
            excerpt(text) + " is not a sport; use one of: "
                + joined(kSports, [](const auto& entry) { return entry.caption; }));
    case InputKind::RiskChoice:
        if (auto points = LookUpRiskPoints(input.factor, text)) {
            box = std::move(*points);
            return true;
        }
        return refuse(self,
            excerpt(text) + " is not one of its choices; use one of: "
                + joined(
                    RiskChoices(input.factor), [](const auto& choice) { return choice.text; }));
    }
    return refuse(self, "not an input this program knows");
}

bool RowCalculator::convertFahrenheit()
{
    for (const auto& [i, celsius] : m_twins) {
        m_twinGiven[celsius] = !m_boxes[i].empty();
        if (!m_twinGiven[celsius])
            continue;
        if (!m_boxes[celsius].empty()) {
            return refuse((InputSet { 1 } << celsius) | (InputSet { 1 } << i),
                "give " + std::string(m_model.inputs[celsius].name) + " or "
                    + std::string(m_model.inputs[i].name) + ", not both");
        }
        // The °C reading as the engine's own conversion gives it; its box holds the °F text so
        // that the twin counts as given.
        m_boxes[celsius] = m_boxes[i];
        setReading(m_model.inputs[celsius].slot, FahrenheitToCelsius(ParseLenient(m_boxes[i])));
    }
    return true;
}

bool RowCalculator::calculate(const std::string_view* given)
{
    m_blamed = 0;
    m_message.clear();
    // Every given text is checked before anything is computed, in the order of the inputs.
    for (std::size_t i = 0; i < m_model.inputs.size(); ++i) {
        if (!check(i, trimBlanks(given[i])))
            return false;
    }
    if (!convertFahrenheit())
        return false;
    if (m_model.id == ModelId::EventRisk)
        return calculateEventRisk();
    // Then the first missing one, in the engine's order, which is the inputs' order.
    for (std::size_t i = 0; i < m_model.inputs.size(); ++i) {
        const InputSpec& input = m_model.inputs[i];
        if (input.required && m_boxes[i].empty())
            return refuse(InputSet { 1 } << i, "missing (" + std::string(input.missing) + ")");
    }
    if (const auto source = fieldSource(m_model.id))
        return calculateField(*source);
    return calculateOther();
}

bool RowCalculator::calculateField(WeatherSource source)
{
    // The checked reading is in m_reading already.
    const Outcome<FieldCalculation> calculation = CalculateField(source, m_reading);
    if (!calculation)
        return refuseByEngine(calculation.blamed(), calculation.refusal());

    std::size_t index = 0;
    const auto take = [&](const std::vector<FieldResultSpec>& results) {
        for (const FieldResultSpec& result : results) {
            const std::optional<std::string> text = calculation->TextOf(result.result);
            if (!text)
                return refuse(0, std::string(result.name) + ": the calculation gave no value");
            setValue(index++, shown(*text));
        }
        return true;
    };
    if (!take(fieldResults(m_model.id)) || !take(hazardResults()))
        return false;
    if (m_withSport) {
        std::string& guidance = m_texts[index];
        guidance.clear();
        for (const std::string& name : calculation->guidance) {
            if (!guidance.empty())
                guidance += ';';
            guidance += documentName(name);
        }
        m_values[index] = guidance;
    }
    return true;
}

bool RowCalculator::calculateOther()
{
    switch (m_model.id) {
    case ModelId::HeatIndexWbgt: {
        const auto result = CalculateHeatIndexWbgt(m_reading);
        if (!result)
            return refuseByEngine(result.blamed(), result.refusal());
        const std::vector<ShownText> texts = ShownTexts(*result);
        setValue(0, shown(textOf(texts, FieldResult::WbgtF)));
        setValue(1, shown(textOf(texts, FieldResult::WbgtC)));
        return true;
    }
    case ModelId::NwsHeatIndex: {
        const auto result = CalculateNwsHeatIndex(m_reading);
        if (!result)
            return refuseByEngine(result.blamed(), result.refusal());
        setValue(0, shown(textOf(ShownTexts(*result), FieldResult::HeatIndexC)));
        return true;
    }
    case ModelId::DewPoint: {
        const auto result = CalculateDewPointWbgt(m_reading);
        if (!result)
            return refuseByEngine(result.blamed(), result.refusal());
        const std::vector<ShownText> texts = ShownTexts(*result);
        setValue(0, shown(textOf(texts, FieldResult::WetBulbC)));
        setValue(1, shown(textOf(texts, FieldResult::WbgtC)));
        return true;
    }
    default:
        break;
    }
    return refuse(0, "not a calculator model");
}

bool RowCalculator::calculateEventRisk()
{
    InputSet temperatures = 0;
    for (std::size_t i = 0; i < m_model.inputs.size(); ++i) {
        const InputSpec& input = m_model.inputs[i];
        m_points.Set(input.factor, m_boxes[i]);
        if (input.factor == EventRiskFactor::WBGT || input.factor == EventRiskFactor::Dry_Bulb)
            temperatures |= InputSet { 1 } << i;
    }
    // The screen lets only the first of the two temperature rows be chosen; a command line
    // that gave both would count the heat twice.
    if (!m_points.WBGT.empty() && !m_points.Dry_Bulb.empty())
        return refuse(temperatures, "give the WBGT or the air temperature, not both");
    if (const auto missing = FirstMissingEventRiskFactor(m_points)) {
        InputSet blamed = temperatures;
        if (!m_points.WBGT.empty() || !m_points.Dry_Bulb.empty()) {
            for (std::size_t i = 0; i < m_model.inputs.size(); ++i) {
                if (m_model.inputs[i].required && m_boxes[i].empty()) {
                    blamed = InputSet { 1 } << i;
                    break;
                }
            }
        }
        return refuse(blamed, "missing (" + std::string(*missing) + ")");
    }

    const EventRiskResult result = ScoreEventRisk(m_points);
    std::size_t index = 0;
    for (const InputSpec& input : m_model.inputs)
        setValue(index++, m_points.Of(input.factor));
    setValue(index++, shown(result.totalText));
    setValue(index, result.document ? documentName(*result.document) : std::string_view());
    return true;
}

// ---- JSON ---------------------------------------------------------------------------------------

void appendJsonString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void appendJsonValue(std::string& out, std::string_view text, ResultKind kind)
{
    if (text.empty()) {
        out += "null";
        return;
    }
    if (kind == ResultKind::Text) {
        appendJsonString(out, text);
        return;
    }
    // The screens' digits, as JSON spells numbers: "0" before a leading point, and an exponent
    // ("1.5E+20") as it is.
    bool negative = false;
    if (text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const bool valid = !text.empty()
        && text.find_first_not_of("0123456789.E+-") == std::string_view::npos
        && text.find_first_of("0123456789") != std::string_view::npos;
    if (!valid) {
        appendJsonString(out, negative ? "-" + std::string(text) : std::string(text));
        return;
    }
    if (negative)
        out += '-';
    if (text.front() == '.')
        out += '0';
    out.append(text.data(), text.size());
}

} // namespace pyrelle::calc
