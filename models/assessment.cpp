#include "models/assessment.h"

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
    return inputs;
}

std::vector<NamedValue> Assessment::Results() const
{
    std::vector<NamedValue> named;
    named.reserve(results.size());
    for (const ShownText& shown : results)
        named.push_back({ std::string(ResultName(shown.result)), Trimmed(shown.text), true });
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

} // namespace pyrelle
