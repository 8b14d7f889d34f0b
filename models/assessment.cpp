#include "models/assessment.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "models/shown_texts.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    std::string Trimmed(const std::string& text)
    {
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first);
    }

    // What the sport's level is when no document covers the reading: its top, the cautious side.
    GuidanceLevel TopLevel(Sport sport) { return *GuidanceLevelOf(TopGuidanceDocument(sport)); }

    GuidanceLevel LevelOfLast(Sport sport, const GuidanceDocuments& documents)
    {
        if (!documents.Empty())
            if (const std::optional<GuidanceLevel> level = GuidanceLevelOf(documents.Back()))
                return *level;
        return TopLevel(sport);
    }

    // Fixed decimals, a point whatever the locale, never "-0.00", as the command line writes
    // the station's numbers (the model never gives one that is not finite).
    std::string Fixed(double value, int decimals)
    {
        const double half = decimals == 1 ? 0.05 : 0.005;
        if (std::fabs(value) < half)
            value = 0;
        std::array<char, 64> buffer {};
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
            std::chars_format::fixed, decimals);
        return error == std::errc() ? std::string(buffer.data(), end) : std::string();
    }

    std::string ClockText(const LocalTime& time)
    {
        std::array<char, 32> buffer {};
        std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d", time.year,
            time.month, time.day, time.hour, time.minute);
        return buffer.data();
    }

} // namespace

const CalculatorEntry& CalculatorInfo(Calculator calculator)
{
    for (const CalculatorEntry& entry : kCalculators)
        if (entry.calculator == calculator)
            return entry;
    return kCalculators.front();
}

Calculator CalculatorOf(WeatherSource source)
{
    switch (source) {
    case WeatherSource::AirportData:
        return Calculator::AirportData;
    case WeatherSource::SlingPsychrometer:
        return Calculator::SlingPsychrometer;
    case WeatherSource::MannixDigitalPsychrometer:
        break;
    }
    return Calculator::MannixDigitalPsychrometer;
}

std::string_view InputName(FieldInput input)
{
    switch (input) {
    case FieldInput::DryBulbC:
        return "dry-bulb";
    case FieldInput::WetBulbC:
        return "wet-bulb";
    case FieldInput::RelHumidity:
        return "rh";
    case FieldInput::HeatIndexC:
        return "heat-index";
    case FieldInput::DewPointC:
        return "dew-point";
    case FieldInput::Time:
        return "hour";
    case FieldInput::Sky:
        break;
    }
    return "sky";
}

std::string_view ResultName(FieldResult result)
{
    switch (result) {
    case FieldResult::DryBulbF:
        return "dry-bulb-f";
    case FieldResult::WetBulbF:
        return "wet-bulb-f";
    case FieldResult::WetBulbC:
        return "wet-bulb-c";
    case FieldResult::AdjWetBulbF:
        return "adj-wet-bulb-f";
    case FieldResult::AdjWetBulbC:
        return "adj-wet-bulb-c";
    case FieldResult::AdjDryBulbF:
        return "adj-dry-bulb-f";
    case FieldResult::AdjDryBulbC:
        return "adj-dry-bulb-c";
    case FieldResult::RelHumidity:
        return "rh";
    case FieldResult::DryBulbPlusRh:
        return "dry-bulb-plus-rh";
    case FieldResult::AdjRelHumidity:
        return "adj-rh";
    case FieldResult::AdjDryBulbPlusRh:
        return "adj-dry-bulb-plus-rh";
    case FieldResult::WbgtF:
        return "wbgt-f";
    case FieldResult::WbgtC:
        return "wbgt-c";
    case FieldResult::HeatIndexC:
        return "heat-index-c";
    case FieldResult::WbgtRisk:
        return "wbgt-risk";
    case FieldResult::WbHazard:
        return "wb-hazard";
    case FieldResult::MaxHazard:
        break;
    }
    return "max-hazard";
}

SportAssessment AssessSport(Sport sport, const FieldCalculation& calculation)
{
    SportAssessment assessed { LevelOfLast(sport, calculation.GuidanceFor(sport)), std::nullopt };
    const GuidanceLevel rule = LevelOfLast(sport,
        SportRuleDocuments(sport, calculation.source, calculation.maxHazard,
            calculation.guidanceWbgtF, calculation.guidanceDryBulbF));
    if (rule.level < assessed.level.level)
        assessed.ruleLevel = rule;
    return assessed;
}

SportAssessment AssessStationSport(
    Sport sport, const StationWbgtResult& result, const StationHazards& hazards, double dryBulbC)
{
    SportAssessment assessed {
        LevelOfLast(sport, ChooseStationGuidance(sport, result, hazards, dryBulbC)), std::nullopt
    };
    const GuidanceLevel rule = LevelOfLast(sport,
        SportRuleDocuments(sport, kStationGuidanceSource, hazards.maxHazard, result.wbgtF,
            CelsiusToFahrenheit(dryBulbC)));
    if (rule.level < assessed.level.level)
        assessed.ruleLevel = rule;
    return assessed;
}

std::string Assessment::LevelLine() const
{
    if (!sport)
        return {};
    const GuidanceLevel& level = sport->level;
    return "Level " + std::to_string(level.level) + " of " + std::to_string(level.levels) + ": "
        + std::string(level.name);
}

std::vector<std::string> Assessment::DriverLines() const
{
    const std::size_t first = sport ? 1 : 0;
    const std::size_t end = banner.lines.size() - std::min(warnings.size(), banner.lines.size());
    if (first >= end)
        return {};
    return { banner.lines.begin() + static_cast<std::ptrdiff_t>(first),
        banner.lines.begin() + static_cast<std::ptrdiff_t>(end) };
}

std::optional<std::string> Assessment::TextOf(FieldResult result) const
{
    for (const ShownText& shown : results)
        if (shown.result == result)
            return Trimmed(shown.text);
    return std::nullopt;
}

std::vector<NamedValue> Assessment::Inputs() const
{
    std::vector<NamedValue> inputs;
    const auto number = [&](FieldInput input, const std::optional<double>& value) {
        if (value)
            inputs.push_back({ std::string(InputName(input)), FormatPlain(*value), true });
    };
    number(FieldInput::DryBulbC, reading.dryBulbC);
    number(FieldInput::WetBulbC, reading.wetBulbC);
    number(FieldInput::RelHumidity, reading.relHumidity);
    number(FieldInput::HeatIndexC, reading.heatIndexC);
    number(FieldInput::DewPointC, reading.dewPointC);
    for (const TimeOfDayEntry& entry : kTimesOfDay)
        if (reading.time == entry.hour)
            inputs.push_back(
                { std::string(InputName(FieldInput::Time)), std::string(entry.name), false });
    for (const SkyConditionEntry& entry : kSkyConditions)
        if (reading.sky == entry.condition)
            inputs.push_back(
                { std::string(InputName(FieldInput::Sky)), std::string(entry.name), false });
    inputs.insert(inputs.end(), otherInputs.begin(), otherInputs.end());
    return inputs;
}

std::vector<NamedValue> Assessment::Results() const
{
    std::vector<NamedValue> named;
    named.reserve(results.size() + otherResults.size());
    for (const ShownText& shown : results)
        named.push_back({ std::string(ResultName(shown.result)), Trimmed(shown.text), true });
    named.insert(named.end(), otherResults.begin(), otherResults.end());
    return named;
}

Assessment AssessField(const FieldCalculation& calculation, const FieldReading& reading)
{
    Assessment assessment;
    assessment.calculator = CalculatorOf(calculation.source);
    assessment.reading = reading;
    assessment.results = ShownTexts(calculation);
    assessment.maxHazard = calculation.maxHazard;
    if (reading.sport)
        assessment.sport = AssessSport(*reading.sport, calculation);
    assessment.guidance = calculation.guidance;
    assessment.warnings = ReadingWarnings(reading);
    assessment.banner = FieldBanner(calculation, reading);
    return assessment;
}

Assessment AssessDirectory(Calculator calculator, const FieldReading& reading,
    std::vector<ShownText> results, HazardBannerContent banner)
{
    Assessment assessment;
    assessment.calculator = calculator;
    assessment.reading = reading;
    assessment.results = std::move(results);
    assessment.warnings = ReadingWarnings(reading);
    assessment.banner = std::move(banner);
    return assessment;
}

Assessment AssessStation(
    const StationReading& reading, const StationWbgtResult& result, std::optional<Sport> sport)
{
    Assessment assessment;
    assessment.calculator = Calculator::WeatherStation;
    assessment.reading.dryBulbC = reading.dryBulbC;
    assessment.reading.relHumidity = reading.relHumidity;
    assessment.reading.sport = sport;
    const auto number = [](std::string_view name, double value) {
        return NamedValue { std::string(name), FormatPlain(value), true };
    };
    assessment.otherInputs = {
        { "time", ClockText(reading.time), false },
        number("utc-offset", reading.utcOffsetHours),
        number("latitude", reading.latitudeDeg),
        number("longitude", reading.longitudeDeg),
        number("wind", reading.windSpeed),
        number("wind-height", reading.windHeightM),
        number("solar", reading.solarWm2),
        number("pressure", reading.pressureHpa),
        { "urban", reading.urban ? "1" : "0", true },
    };

    const StationHazards hazards = RateStationHazards(result);
    assessment.results = {
        { FieldResult::WbgtC, Fixed(result.wbgtC, 2) },
        { FieldResult::WbgtF, Fixed(result.wbgtF, 2) },
        { FieldResult::WbgtRisk, std::to_string(hazards.wbgtRisk) },
        { FieldResult::WbHazard, std::to_string(hazards.wbHazard) },
        { FieldResult::MaxHazard, std::to_string(hazards.maxHazard) },
    };
    assessment.otherResults = {
        { "globe-c", Fixed(result.globeC, 2), true },
        { "natural-wet-bulb-c", Fixed(result.naturalWetBulbC, 2), true },
        { "psychrometric-wet-bulb-c", Fixed(result.psychrometricWetBulbC, 2), true },
        { "zenith", Fixed(result.zenithDeg, 1), true },
        { "wind-2m", Fixed(result.wind2m, 2), true },
    };
    assessment.maxHazard = hazards.maxHazard;
    if (sport) {
        assessment.sport = AssessStationSport(*sport, result, hazards, reading.dryBulbC);
        assessment.guidance
            = ChooseStationGuidance(*sport, result, hazards, reading.dryBulbC).Names();
    }
    assessment.banner = StationBanner(reading, result, sport);
    return assessment;
}

Assessment AssessEventRisk(
    const std::vector<EventRiskChoiceMade>& chosen, const EventRiskResult& result)
{
    Assessment assessment;
    assessment.calculator = Calculator::EventRisk;
    for (const EventRiskChoiceMade& made : chosen) {
        const std::string name(RiskFactorName(made.factor));
        const std::optional<std::string> points = LookUpRiskPoints(made.factor, made.choice);
        if (name.empty() || !points)
            continue; // Other's reminders carry no points
        assessment.otherInputs.push_back({ name, made.choice, false });
        // A high or extreme medical condition scores the marker, not a number.
        assessment.otherResults.push_back({ name + "-points", *points, *points != kMedicalMarker });
    }
    if (result.total)
        assessment.otherResults.push_back({ "total", Trimmed(result.totalText), true });
    if (result.document)
        assessment.guidance = { *result.document };
    assessment.banner = EventRiskBanner(result);
    return assessment;
}

} // namespace pyrelle
