#include "models/all_sports.h"

#include <utility>

#include "models/verdicts.h"

namespace pyrelle {

namespace {

    std::optional<WeatherSource> FieldSourceOf(Calculator calculator)
    {
        switch (calculator) {
        case Calculator::AirportData:
            return WeatherSource::AirportData;
        case Calculator::SlingPsychrometer:
            return WeatherSource::SlingPsychrometer;
        case Calculator::MannixDigitalPsychrometer:
            return WeatherSource::MannixDigitalPsychrometer;
        default:
            break;
        }
        return std::nullopt;
    }

} // namespace

std::string SportAtReading::LevelText() const
{
    return "Level " + std::to_string(level.level) + " of " + std::to_string(level.levels);
}

std::string SportAtReading::Document() const
{
    return guidance.empty() ? std::string(TopGuidanceDocument(sport)) : guidance.back();
}

SportAtReading SportAtReadingOf(Sport sport, std::vector<std::string> guidance)
{
    SportAtReading row { sport, {}, {}, std::move(guidance) };
    const std::string document = row.Document();
    const std::optional<GuidanceLevel> level = GuidanceLevelOf(document);
    row.level = level ? *level : *GuidanceLevelOf(TopGuidanceDocument(sport));
    if (const std::optional<std::string_view> verdict = DocumentVerdict(document))
        row.verdict = std::string(*verdict);
    return row;
}

std::vector<SportAtReading> AllSportsAt(const FieldCalculation& calculation)
{
    std::vector<SportAtReading> rows;
    for (const SportEntry& entry : kSports)
        rows.push_back(SportAtReadingOf(entry.sport, calculation.GuidanceFor(entry.sport).Names()));
    return rows;
}

std::optional<std::vector<SportAtReading>> AllSportsAt(const Assessment& assessment)
{
    const std::optional<WeatherSource> source = FieldSourceOf(assessment.calculator);
    if (!source)
        return std::nullopt;
    // The sport chooses only the documents: the calculation is the assessment's own reading's.
    FieldReading reading = assessment.reading;
    reading.sport.reset();
    const Outcome<FieldCalculation> calculation = CalculateField(*source, reading);
    if (!calculation)
        return std::nullopt;
    return AllSportsAt(calculation.Value());
}

} // namespace pyrelle
