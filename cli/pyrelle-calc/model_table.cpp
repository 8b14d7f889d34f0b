#include "model_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "json_text.h"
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
    std::string_view Shown(std::string_view text)
    {
        if (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        return text;
    }

    // Where each result of a field model comes from.
    struct FieldResultSpec {
        const char* name;
        const char* description;
        FieldResult result;
    };

    const std::vector<FieldResultSpec>& FieldResults(ModelId id)
    {
        static const std::vector<FieldResultSpec> kAirport {
            { "wet-bulb-c", "wet bulb, °C", FieldResult::WetBulbC },
            { "adj-wet-bulb-c", "adjusted wet bulb, °C", FieldResult::AdjWetBulbC },
            { "adj-dry-bulb-c", "adjusted dry bulb, °C", FieldResult::AdjDryBulbC },
            { "wbgt-c", "playing-field WBGT, °C", FieldResult::WbgtC },
            { "wet-bulb-f", "wet bulb, °F", FieldResult::WetBulbF },
            { "adj-wet-bulb-f", "adjusted wet bulb, °F", FieldResult::AdjWetBulbF },
            { "adj-dry-bulb-f", "adjusted dry bulb, °F", FieldResult::AdjDryBulbF },
            { "wbgt-f", "playing-field WBGT, °F", FieldResult::WbgtF },
        };
        static const std::vector<FieldResultSpec> kSling {
            { "rh", "relative humidity, %", FieldResult::RelHumidity },
            { "dry-bulb-plus-rh", "dry bulb °C plus relative humidity %",
                FieldResult::DryBulbPlusRh },
            { "wbgt-c", "playing-field WBGT, °C", FieldResult::WbgtC },
            { "wbgt-f", "playing-field WBGT, °F", FieldResult::WbgtF },
            { "dry-bulb-f", "dry bulb, °F", FieldResult::DryBulbF },
            { "wet-bulb-f", "wet bulb, °F", FieldResult::WetBulbF },
        };
        static const std::vector<FieldResultSpec> kDigital {
            { "dry-bulb-f", "dry bulb, °F", FieldResult::DryBulbF },
            { "wet-bulb-f", "wet bulb, °F", FieldResult::WetBulbF },
            { "adj-rh", "adjusted relative humidity, %", FieldResult::AdjRelHumidity },
            { "adj-dry-bulb-plus-rh", "adjusted dry bulb °C plus relative humidity %",
                FieldResult::AdjDryBulbPlusRh },
            { "wbgt-f", "playing-field WBGT, °F", FieldResult::WbgtF },
            { "wbgt-c", "playing-field WBGT, °C", FieldResult::WbgtC },
        };
        static const std::vector<FieldResultSpec> kNone;
        switch (id) {
        case ModelId::Airport:
            return kAirport;
        case ModelId::Sling:
            return kSling;
        case ModelId::Digital:
            return kDigital;
        default:
            return kNone;
        }
    }

    // The three hazard ratings every field calculation adds after its model's results.
    const std::vector<FieldResultSpec>& HazardResults()
    {
        static const std::vector<FieldResultSpec> kHazards {
            { "wbgt-risk", "WBGT risk, 1 to 5", FieldResult::WbgtRisk },
            { "wb-hazard", "wet-bulb hazard, 1 to 5", FieldResult::WbHazard },
            { "max-hazard", "max hazard, 1 to 5", FieldResult::MaxHazard },
        };
        return kHazards;
    }

    std::optional<WeatherSource> FieldSource(ModelId id)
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
    std::vector<ResultSpec> OtherResults(ModelId id)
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
        case ModelId::Station:
            return { { "globe-c", "black globe, °C", ResultKind::Number },
                { "natural-wet-bulb-c", "natural wet bulb, °C", ResultKind::Number },
                { "psychrometric-wet-bulb-c", "psychrometric wet bulb, °C", ResultKind::Number },
                { "wbgt-c", "WBGT, °C", ResultKind::Number },
                { "wbgt-f", "WBGT, °F", ResultKind::Number },
                { "zenith", "the sun's zenith angle, degrees", ResultKind::Number },
                { "wind-2m", "wind at 2 m, m/s", ResultKind::Number } };
        default:
            return {};
        }
    }

    std::vector<InputSpec> RiskInputs()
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
            input.name = RiskFactorName(factor);
            input.description = descriptions.back();
            input.kind = InputKind::RiskChoice;
            input.slot = Slot::Risk;
            input.factor = factor;
            input.required = factor != EventRiskFactor::WBGT && factor != EventRiskFactor::DryBulb;
            inputs.push_back(input);
        }
        return inputs;
    }

    InputSpec Number(
        std::string_view name, std::string_view description, Slot slot, std::string_view missing)
    {
        return { name, description, InputKind::Number, slot, true, missing };
    }

    // The °F twin of a °C reading.
    InputSpec Fahrenheit(std::string_view name, std::string_view description, Slot slot)
    {
        InputSpec input { name, description, InputKind::Number, slot, false, {} };
        input.fahrenheit = true;
        return input;
    }

    InputSpec Hour()
    {
        return { "hour", "hour of play, daylight saving time", InputKind::Hour, Slot::Hour, true,
            message::kEnterTimeOfDay };
    }

    InputSpec Sky(std::string_view missing = message::kEnterCloudCover)
    {
        return { "sky", "cloud cover at the field", InputKind::Sky, Slot::Sky, true, missing };
    }

    InputSpec Sport()
    {
        return { "sport", "sport; optional, adds the hazard's guidance documents", InputKind::Sport,
            Slot::Sport, false, {} };
    }

    // The station model's inputs, in the engine's order; the dry bulb, its °F twin, the
    // humidity and the sport are the other models' own.
    std::vector<InputSpec> StationInputs(const InputSpec& dryBulbF)
    {
        const auto optional = [](std::string_view name, std::string_view description, Slot slot) {
            return InputSpec { name, description, InputKind::Number, slot, false, {} };
        };
        return {
            { "time", "the venue's clock time, YYYY-MM-DDTHH:MM", InputKind::Time, Slot::Time, true,
                message::kEnterDateTime },
            Number("utc-offset", "hours the venue's clock is ahead of UTC (-5 for UTC-5)",
                Slot::UtcOffset, message::kEnterUtcOffset),
            Number("latitude", "degrees, north positive", Slot::Latitude, message::kEnterLatitude),
            Number(
                "longitude", "degrees, east positive", Slot::Longitude, message::kEnterLongitude),
            Number("dry-bulb", "air temperature (dry bulb), °C", Slot::DryBulb,
                message::kEnterDryBulb),
            Number("rh", "relative humidity, %", Slot::RelHumidity, message::kEnterRelHumidity),
            Number("wind", "wind speed, m/s", Slot::Wind, message::kEnterWindSpeed),
            optional("wind-height", "height the wind was measured at, m (10 if not given)",
                Slot::WindHeight),
            Number("solar", "global solar irradiance, W/m²", Slot::Solar, message::kEnterSolar),
            optional("pressure", "air pressure, hPa (1013.25 if not given)", Slot::Pressure),
            { "urban", "1 in a town, 0 in open country (the default)", InputKind::Flag, Slot::Urban,
                false, {} },
            Sport(),
            dryBulbF,
        };
    }

    // The engine's refusals name a reading; these are the slots it stands for.
    bool Blames(RefusedReading reading, Slot slot)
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
    std::string_view TextOf(const std::vector<ShownText>& texts, FieldResult result)
    {
        for (const ShownText& shownText : texts) {
            if (shownText.result == result)
                return shownText.text;
        }
        return {};
    }

    // Why a °F text is not the °C one to its own last digit ("30 °C is 86 °F, not 90"), or the
    // empty text when it is. Half a unit of that digit is allowed (a rounded °F), and at least a
    // thousandth of a degree (a °F converted in single precision, written in full).
    std::string Disagreement(std::string_view celsiusText, std::string_view fahrenheitText)
    {
        const double celsius = ParseLenient(celsiusText);
        const double fahrenheit = ParseLenient(fahrenheitText);
        const std::size_t point = fahrenheitText.find('.');
        const int decimals = point == std::string_view::npos
            ? 0
            : static_cast<int>(std::min<std::size_t>(fahrenheitText.size() - point - 1, 6));
        const double expected = CelsiusToFahrenheit(celsius);
        if (!std::isfinite(expected) || !std::isfinite(fahrenheit))
            return "they are too large to compare";
        if (std::fabs(fahrenheit - expected)
            <= std::max(0.5 * std::pow(10.0, -decimals), 1e-3) + 1e-9)
            return {};
        char converted[64];
        std::snprintf(converted, sizeof converted, "%.*f", decimals, expected);
        return std::string(celsiusText) + " °C is " + converted + " °F, not "
            + std::string(fahrenheitText);
    }

    template <typename Entries, typename NameOf>
    std::string Joined(const Entries& entries, NameOf nameOf)
    {
        std::string text;
        for (const auto& entry : entries) {
            if (!text.empty())
                text += ", ";
            text += nameOf(entry);
        }
        return text;
    }

    std::vector<ModelSpec> BuildModelSpecs()
    {
        const std::string_view dryBulb = "air temperature (dry bulb), °C";
        const std::string_view humidity = "relative humidity, %";
        const InputSpec dryBulbF
            = Fahrenheit("dry-bulb-f", "air temperature (dry bulb), °F", Slot::DryBulb);
        const InputSpec wetBulbF = Fahrenheit("wet-bulb-f", "wet bulb, °F", Slot::WetBulb);
        return {
            { ModelId::Airport, "airport",
                "Airport data: playing-field WBGT from an airport's readings",
                { Number("dry-bulb", dryBulb, Slot::DryBulb, message::kEnterDryBulb),
                    Number("rh", humidity, Slot::RelHumidity, message::kEnterRelHumidity), Hour(),
                    Sky(), Sport(), dryBulbF } },
            { ModelId::Sling, "sling",
                "Sling psychrometer: humidity and WBGT from a sling's two bulbs",
                { Number("dry-bulb", "dry bulb, °C", Slot::DryBulb, message::kEnterDryBulb),
                    Number("wet-bulb", "wet bulb, °C", Slot::WetBulb, message::kEnterWetBulb),
                    Sky(), Sport(), dryBulbF, wetBulbF } },
            { ModelId::Digital, "digital",
                "Digital psychrometer: WBGT from a digital psychrometer's readings",
                { Number("dry-bulb", "dry bulb, °C", Slot::DryBulb, message::kEnterDryBulb),
                    Number("wet-bulb", "wet bulb, °C", Slot::WetBulb, message::kEnterWetBulb),
                    Number("rh", humidity, Slot::RelHumidity, message::kEnterRelHumidity), Sky(),
                    Sport(), dryBulbF, wetBulbF } },
            { ModelId::HeatIndexWbgt, "heat-index-wbgt",
                "Heat index to WBGT: playing-field WBGT from an airport's heat index",
                { Number("heat-index", "heat index reported by the airport, °C", Slot::HeatIndex,
                      message::kEnterHeatIndex),
                    Sky(),
                    Fahrenheit("heat-index-f", "heat index reported by the airport, °F",
                        Slot::HeatIndex) } },
            { ModelId::NwsHeatIndex, "nws-heat-index",
                "NWS heat index from an airport's air temperature and humidity",
                { Number("dry-bulb", dryBulb, Slot::DryBulb, message::kEnterDryBulb),
                    Number("rh", humidity, Slot::RelHumidity, message::kEnterRelHumidity),
                    dryBulbF } },
            { ModelId::DewPoint, "dew-point",
                "Dew point to WBGT: wet bulb and WBGT from an airport's dew point",
                { Number("dry-bulb", dryBulb, Slot::DryBulb, message::kEnterDryBulb),
                    Number("dew-point", "dew point, °C", Slot::DewPoint, message::kEnterDewPoint),
                    Hour(), Sky(message::kEnterSkyConditions), dryBulbF,
                    Fahrenheit("dew-point-f", "dew point, °F", Slot::DewPoint) } },
            { ModelId::EventRisk, "event-risk",
                "Event risk score: risk points of an event's factors and the recommendation",
                RiskInputs() },
            { ModelId::Station, "station",
                "Weather station: WBGT from a station's air, humidity, wind and sunshine",
                StationInputs(dryBulbF) },
        };
    }

} // namespace

// ---- the models -----------------------------------------------------------------------------

const InputSpec* ModelSpec::Input(std::string_view inputName) const
{
    const int index = InputIndex(inputName);
    return index < 0 ? nullptr : &inputs[static_cast<std::size_t>(index)];
}

int ModelSpec::InputIndex(std::string_view inputName) const
{
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].name == inputName)
            return static_cast<int>(i);
    }
    return -1;
}

int ModelSpec::TwinOf(std::size_t index) const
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

bool ModelSpec::TakesSport() const
{
    for (const InputSpec& spec : inputs) {
        if (spec.kind == InputKind::Sport)
            return true;
    }
    return false;
}

std::vector<ResultSpec> ModelSpec::Results(bool withSport) const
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
    if (id == ModelId::Station) {
        results = OtherResults(id);
        for (const auto& hazard : HazardResults())
            results.push_back({ hazard.name, hazard.description, ResultKind::Number });
        if (withSport)
            results.push_back(
                { "guidance", "guidance documents, in load order", ResultKind::Text });
        return results;
    }
    if (!FieldSource(id))
        return OtherResults(id);
    for (const auto& result : FieldResults(id))
        results.push_back({ result.name, result.description, ResultKind::Number });
    for (const auto& hazard : HazardResults())
        results.push_back({ hazard.name, hazard.description, ResultKind::Number });
    if (withSport)
        results.push_back({ "guidance", "guidance documents, in load order", ResultKind::Text });
    return results;
}

const std::vector<ModelSpec>& ModelSpecs()
{
    static const std::vector<ModelSpec> kSpecs = BuildModelSpecs();
    return kSpecs;
}

const ModelSpec* FindModel(std::string_view name)
{
    for (const ModelSpec& spec : ModelSpecs()) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

// ---- one row ------------------------------------------------------------------------------------

RowCalculator::RowCalculator(const ModelSpec& model, bool withSport)
    : model_(model)
    , withSport_(withSport && model.TakesSport())
    , results_(model.Results(withSport_))
    , boxes_(model.inputs.size())
    , choicePoints_(model.inputs.size())
    , values_(results_.size())
    , texts_(results_.size())
    , numbers_(results_.size())
{
    if (FieldSource(model.id)) {
        for (const auto* results : { &FieldResults(model.id), &HazardResults() }) {
            for (const FieldResultSpec& result : *results)
                fieldResults_.push_back(result.result);
        }
    }
    twinGiven_.assign(model.inputs.size(), false);
    for (std::size_t i = 0; i < model.inputs.size(); ++i) {
        if (const int twin = model.TwinOf(i); twin >= 0)
            twins_.emplace_back(i, static_cast<std::size_t>(twin));
    }
}

void RowCalculator::SetReading(Slot slot, std::optional<double> value)
{
    switch (slot) {
    case Slot::DryBulb:
        reading_.dryBulbC = value;
        break;
    case Slot::WetBulb:
        reading_.wetBulbC = value;
        break;
    case Slot::RelHumidity:
        reading_.relHumidity = value;
        break;
    case Slot::HeatIndex:
        reading_.heatIndexC = value;
        break;
    case Slot::DewPoint:
        reading_.dewPointC = value;
        break;
    case Slot::Hour:
        reading_.time.reset();
        break;
    case Slot::Sky:
        reading_.sky.reset();
        break;
    case Slot::Sport:
        sport_.reset();
        break;
    case Slot::Risk:
        break;
    case Slot::Time:
        break; // set by Check
    case Slot::UtcOffset:
        station_.utcOffsetHours = value.value_or(0);
        break;
    case Slot::Latitude:
        station_.latitudeDeg = value.value_or(0);
        break;
    case Slot::Longitude:
        station_.longitudeDeg = value.value_or(0);
        break;
    case Slot::Wind:
        station_.windSpeed = value.value_or(0);
        break;
    case Slot::WindHeight:
        station_.windHeightM = value.value_or(10);
        break;
    case Slot::Solar:
        station_.solarWm2 = value.value_or(0);
        break;
    case Slot::Pressure:
        station_.pressureHpa = value.value_or(1013.25);
        break;
    case Slot::Urban:
        station_.urban = value.value_or(0) == 1;
        break;
    }
}

bool RowCalculator::Refuse(InputSet blamed, std::string_view message)
{
    blamed_ = blamed;
    message_.assign(message.data(), message.size());
    return false;
}

bool RowCalculator::RefuseByEngine(RefusedReading reading, const std::string& message)
{
    InputSet blamed = 0;
    for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
        const InputSpec& input = model_.inputs[i];
        // The readings together: every reading is at fault.
        if (!(reading == RefusedReading::Readings ? input.kind == InputKind::Number
                                                  : Blames(reading, input.slot)))
            continue;
        // Of a °C reading and its °F twin, the one given.
        const bool given = input.fahrenheit ? !boxes_[i].empty() : !twinGiven_[i];
        if (given)
            blamed |= InputSet { 1 } << i;
    }
    return Refuse(blamed, message);
}

std::string RowCalculator::ErrorText(std::string_view namePrefix) const
{
    std::string text;
    for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
        if (!(blamed_ & (InputSet { 1 } << i)))
            continue;
        if (!text.empty())
            text += ", ";
        text += namePrefix;
        text += model_.inputs[i].name;
    }
    if (!text.empty())
        text += ": ";
    return text + message_;
}

void RowCalculator::SetValue(std::size_t index, std::string_view text)
{
    texts_[index].assign(text.data(), text.size());
    values_[index] = texts_[index];
}

bool RowCalculator::Check(std::size_t index, std::string_view text)
{
    const InputSpec& input = model_.inputs[index];
    std::string_view& box = boxes_[index];
    const InputSet self = InputSet { 1 } << index;
    // A °F reading only fills its own box here; convertFahrenheit sets its twin's reading.
    if (!input.fahrenheit)
        SetReading(input.slot, std::nullopt);
    if (text.empty()) {
        box = {};
        return true;
    }
    switch (input.kind) {
    case InputKind::Number:
        if (IsNumberText(text)) {
            box = text;
            if (!input.fahrenheit)
                SetReading(input.slot, ParseLenient(text));
            return true;
        }
        return Refuse(self,
            Excerpt(text)
                + " is not a number (an optional minus, digits and an optional decimal point: "
                  "30, -5, 22.5)");
    case InputKind::Hour:
        for (std::size_t i = 0; i < kTimesOfDay.size(); ++i) {
            if (kTimesOfDay[i].name == text) {
                box = text;
                reading_.time = kTimesOfDay[i].hour;
                return true;
            }
        }
        return Refuse(self,
            Excerpt(text) + " is not an hour; use one of: "
                + Joined(kTimesOfDay, [](const auto& entry) { return entry.name; }));
    case InputKind::Sky:
        for (std::size_t i = 0; i < kSkyConditions.size(); ++i) {
            if (kSkyConditions[i].name == text) {
                box = text;
                reading_.sky = kSkyConditions[i].condition;
                return true;
            }
        }
        return Refuse(self,
            Excerpt(text) + " is not a cloud cover; use one of: "
                + Joined(kSkyConditions, [](const auto& entry) { return entry.name; }));
    case InputKind::Sport:
        for (const SportEntry& entry : kSports) {
            if (entry.caption == text) {
                box = text;
                sport_ = entry.sport;
                return true;
            }
        }
        return Refuse(self,
            Excerpt(text) + " is not a sport; use one of: "
                + Joined(kSports, [](const auto& entry) { return entry.caption; }));
    case InputKind::RiskChoice:
        if (auto points = LookUpRiskPoints(input.factor, text)) {
            choicePoints_[index] = std::move(*points);
            box = choicePoints_[index];
            return true;
        }
        return Refuse(self,
            Excerpt(text) + " is not one of its choices; use one of: "
                + Joined(
                    RiskChoices(input.factor), [](const auto& choice) { return choice.text; }));
    case InputKind::Time:
        if (const auto time = ParseLocalTime(text)) {
            box = text;
            station_.time = *time;
            return true;
        }
        return Refuse(self,
            Excerpt(text)
                + " is not a date and time (YYYY-MM-DDTHH:MM, the venue's clock: "
                  "2024-07-15T14:30)");
    case InputKind::Flag:
        if (text == "0" || text == "1") {
            box = text;
            SetReading(input.slot, text == "1" ? 1.0 : 0.0);
            return true;
        }
        return Refuse(self, Excerpt(text) + " is not 0 or 1");
    }
    return Refuse(self, "not an input this program knows");
}

bool RowCalculator::ConvertFahrenheit()
{
    for (const auto& [i, celsius] : twins_) {
        twinGiven_[celsius] = !boxes_[i].empty();
        if (!twinGiven_[celsius])
            continue;
        if (!boxes_[celsius].empty()) {
            // A file may carry a reading in both scales (the readings log's export does): when
            // they agree, the °C reading is read as given.
            const std::string disagreement = Disagreement(boxes_[celsius], boxes_[i]);
            if (disagreement.empty()) {
                twinGiven_[celsius] = false;
                continue;
            }
            return Refuse((InputSet { 1 } << celsius) | (InputSet { 1 } << i),
                "give " + std::string(model_.inputs[celsius].name) + " or "
                    + std::string(model_.inputs[i].name) + ", or both alike: " + disagreement);
        }
        // The °C reading as the engine's own conversion gives it; its box holds the °F text so
        // that the twin counts as given.
        boxes_[celsius] = boxes_[i];
        SetReading(model_.inputs[celsius].slot, FahrenheitToCelsius(ParseLenient(boxes_[i])));
    }
    return true;
}

bool RowCalculator::Calculate(const std::string_view* given)
{
    blamed_ = 0;
    message_.clear();
    // Every given text is checked before anything is computed, in the order of the inputs.
    for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
        if (!Check(i, TrimBlanks(given[i])))
            return false;
    }
    if (!ConvertFahrenheit())
        return false;
    if (model_.id == ModelId::EventRisk)
        return CalculateEventRisk();
    // Then the first missing one, in the engine's order, which is the inputs' order.
    for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
        const InputSpec& input = model_.inputs[i];
        if (input.required && boxes_[i].empty())
            return Refuse(InputSet { 1 } << i, "missing (" + std::string(input.missing) + ")");
    }
    if (const auto source = FieldSource(model_.id))
        return CalculateField(*source);
    if (model_.id == ModelId::Station)
        return CalculateStation();
    return CalculateOther();
}

bool RowCalculator::CalculateField(WeatherSource source)
{
    // The checked reading is in reading_ already, without its sport: the engine would make
    // the guidance's strings, which this row does not need.
    const Outcome<FieldCalculation> calculation = pyrelle::CalculateField(source, reading_);
    if (!calculation)
        return RefuseByEngine(calculation.Blamed(), calculation.Refusal());

    const std::size_t count = fieldResults_.size();
    const std::size_t written
        = ShownNumbersOf(*calculation, fieldResults_.data(), count, numbers_.data());
    if (written < count)
        return Refuse(0, std::string(results_[written].name) + ": the calculation gave no value");
    for (std::size_t i = 0; i < count; ++i)
        values_[i] = Shown(numbers_[i].View());
    const std::size_t index = count;
    if (withSport_) {
        // The documents are chosen here, on the calculation's own values, as the engine chooses
        // them for a reading with a sport: the usual one document is a view of its constant
        // name, not a string made per row.
        values_[index] = {};
        if (sport_) {
            const GuidanceDocuments documents = calculation->GuidanceFor(*sport_);
            if (documents.Size() == 1) {
                values_[index] = DocumentName(documents.Back());
            } else if (!documents.Empty()) {
                std::string& guidance = texts_[index];
                guidance.clear();
                for (std::size_t i = 0; i < documents.Size(); ++i) {
                    if (i > 0)
                        guidance += ';';
                    guidance += DocumentName(documents[i]);
                }
                values_[index] = guidance;
            }
        }
    }
    return true;
}

bool RowCalculator::CalculateOther()
{
    switch (model_.id) {
    case ModelId::HeatIndexWbgt: {
        const auto result = CalculateHeatIndexWbgt(reading_);
        if (!result)
            return RefuseByEngine(result.Blamed(), result.Refusal());
        const std::vector<ShownText> texts = ShownTexts(*result);
        SetValue(0, Shown(TextOf(texts, FieldResult::WbgtF)));
        SetValue(1, Shown(TextOf(texts, FieldResult::WbgtC)));
        return true;
    }
    case ModelId::NwsHeatIndex: {
        const auto result = CalculateNwsHeatIndex(reading_);
        if (!result)
            return RefuseByEngine(result.Blamed(), result.Refusal());
        SetValue(0, Shown(TextOf(ShownTexts(*result), FieldResult::HeatIndexC)));
        return true;
    }
    case ModelId::DewPoint: {
        const auto result = CalculateDewPointWbgt(reading_);
        if (!result)
            return RefuseByEngine(result.Blamed(), result.Refusal());
        const std::vector<ShownText> texts = ShownTexts(*result);
        SetValue(0, Shown(TextOf(texts, FieldResult::WetBulbC)));
        SetValue(1, Shown(TextOf(texts, FieldResult::WbgtC)));
        return true;
    }
    default:
        break;
    }
    return Refuse(0, "not a calculator model");
}

bool RowCalculator::CalculateEventRisk()
{
    InputSet temperatures = 0;
    for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
        const InputSpec& input = model_.inputs[i];
        points_.Set(input.factor, std::string(boxes_[i]));
        if (input.factor == EventRiskFactor::WBGT || input.factor == EventRiskFactor::DryBulb)
            temperatures |= InputSet { 1 } << i;
    }
    // The screen lets only the first of the two temperature rows be chosen; a command line
    // that gave both would count the heat twice.
    if (!points_.wbgt.empty() && !points_.dryBulb.empty())
        return Refuse(temperatures, "give the WBGT or the air temperature, not both");
    if (const auto missing = FirstMissingEventRiskFactor(points_)) {
        InputSet blamed = temperatures;
        if (!points_.wbgt.empty() || !points_.dryBulb.empty()) {
            for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
                if (model_.inputs[i].required && boxes_[i].empty()) {
                    blamed = InputSet { 1 } << i;
                    break;
                }
            }
        }
        return Refuse(blamed, "missing (" + std::string(*missing) + ")");
    }

    const EventRiskResult result = ScoreEventRisk(points_);
    std::size_t index = 0;
    for (const InputSpec& input : model_.inputs)
        SetValue(index++, points_.Of(input.factor));
    SetValue(index++, Shown(result.totalText));
    SetValue(index, result.document ? DocumentName(*result.document) : std::string_view());
    return true;
}

namespace {

    Slot SlotOf(StationInput input)
    {
        switch (input) {
        case StationInput::Time:
            return Slot::Time;
        case StationInput::UtcOffset:
            return Slot::UtcOffset;
        case StationInput::Latitude:
            return Slot::Latitude;
        case StationInput::Longitude:
            return Slot::Longitude;
        case StationInput::DryBulb:
            return Slot::DryBulb;
        case StationInput::RelHumidity:
            return Slot::RelHumidity;
        case StationInput::WindSpeed:
            return Slot::Wind;
        case StationInput::WindHeight:
            return Slot::WindHeight;
        case StationInput::Solar:
            return Slot::Solar;
        case StationInput::Pressure:
            return Slot::Pressure;
        }
        return Slot::Time;
    }

} // namespace

void RowCalculator::SetStationValue(std::size_t index, double value, int decimals)
{
    // Never "-0.00": what rounds to zero is written unsigned.
    const double half = decimals == 1 ? 0.05 : 0.005;
    if (std::fabs(value) < half)
        value = 0;
    numbers_[index].WriteWith([value, decimals](char* to) {
        const auto [end, error] = std::to_chars(
            to, to + NumberText::kCapacity, value, std::chars_format::fixed, decimals);
        return error == std::errc() ? static_cast<std::size_t>(end - to) : std::size_t { 0 };
    });
    values_[index] = numbers_[index].View();
}

bool RowCalculator::CalculateStation()
{
    station_.dryBulbC = reading_.dryBulbC.value_or(0);
    station_.relHumidity = reading_.relHumidity.value_or(0);
    if (const auto refusal = CheckStationReading(station_)) {
        if (refusal->input == StationInput::DryBulb)
            return RefuseByEngine(RefusedReading::DryBulb, std::string(refusal->message));
        if (refusal->input == StationInput::RelHumidity)
            return RefuseByEngine(RefusedReading::RelHumidity, std::string(refusal->message));
        const int index = [this, slot = SlotOf(refusal->input)] {
            for (std::size_t i = 0; i < model_.inputs.size(); ++i) {
                if (model_.inputs[i].slot == slot)
                    return static_cast<int>(i);
            }
            return -1;
        }();
        return Refuse(index < 0 ? 0 : InputSet { 1 } << index, refusal->message);
    }
    const Outcome<StationWbgtResult> result = ComputeStationWbgt(station_);
    if (!result)
        return RefuseByEngine(result.Blamed(), result.Refusal());

    const StationWbgtResult& r = *result;
    SetStationValue(0, r.globeC, 2);
    SetStationValue(1, r.naturalWetBulbC, 2);
    SetStationValue(2, r.psychrometricWetBulbC, 2);
    SetStationValue(3, r.wbgtC, 2);
    SetStationValue(4, r.wbgtF, 2);
    SetStationValue(5, r.zenithDeg, 1);
    SetStationValue(6, r.wind2m, 2);
    const StationHazards hazards = RateStationHazards(r);
    std::size_t index = 7;
    for (const HazardLevel level : { hazards.wbgtRisk, hazards.wbHazard, hazards.maxHazard }) {
        WritePlain(level, numbers_[index]);
        values_[index] = numbers_[index].View();
        ++index;
    }
    if (withSport_) {
        values_[index] = {};
        if (sport_) {
            const GuidanceDocuments documents
                = ChooseStationGuidance(*sport_, r, hazards, station_.dryBulbC);
            std::string& guidance = texts_[index];
            guidance.clear();
            for (std::size_t i = 0; i < documents.Size(); ++i) {
                if (i > 0)
                    guidance += ';';
                guidance += DocumentName(documents[i]);
            }
            values_[index] = guidance;
        }
    }
    return true;
}

// ---- JSON ---------------------------------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view text) { json::AppendString(out, text); }

void AppendJsonValue(std::string& out, std::string_view text, ResultKind kind)
{
    json::AppendValue(out, text, kind);
}

} // namespace pyrelle::calc
