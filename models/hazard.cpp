#include "models/hazard.h"

namespace pyrelle {

std::string_view SportCaption(Sport sport)
{
    for (const auto& entry : kSports)
        if (entry.sport == sport)
            return entry.caption;
    return {};
}

std::optional<Sport> SportNamed(std::string_view caption)
{
    for (const auto& entry : kSports)
        if (entry.caption == caption)
            return entry.sport;
    return std::nullopt;
}

const WeatherSourceEntry& WeatherSourceInfo(WeatherSource source)
{
    for (const auto& entry : kWeatherSources)
        if (entry.source == source)
            return entry;
    return kWeatherSources.front();
}

HazardLevel RateWbgtRisk(double wbgtF)
{
    if (wbgtF < 83)
        return 1;
    if (wbgtF < 85)
        return 2;
    if (wbgtF < 88)
        return 3;
    if (wbgtF < 90)
        return 4;
    // Everything left is at least 90.
    return 5;
}

HazardLevel RateWbHazard(double wetBulbF)
{
    if (wetBulbF < 75)
        return 1;
    if (wetBulbF < 77)
        return 2;
    if (wetBulbF < 79)
        return 3;
    if (wetBulbF < 81)
        return 4;
    return 5;
}

HazardLevel RateWbHazard(float wetBulbF)
{
    // Compared in single precision: each threshold is a single too.
    if (wetBulbF < 75.0f)
        return 1;
    if (wetBulbF < 77.0f)
        return 2;
    if (wetBulbF < 79.0f)
        return 3;
    if (wetBulbF < 81.0f)
        return 4;
    return 5;
}

HazardLevel MaxHazard(HazardLevel wbgtRisk, HazardLevel wbHazard)
{
    return wbgtRisk > wbHazard ? wbgtRisk : wbHazard;
}

GuidanceDocuments SportRuleDocuments(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF)
{
    // Each sport adds at most two (Tennis and Baseball, where their two bands overlap).
    GuidanceDocuments documents;

    switch (sport) {
    case Sport::Football:
        if (maxHazard == 5)
            documents.Add("\\FootballDangerous.rtf");
        else if (maxHazard == 4)
            documents.Add("\\FootballVeryHigh.rtf");
        else if (maxHazard == 3)
            documents.Add("\\FootballHigh.rtf");
        else if (maxHazard == 2)
            documents.Add("\\FootballModeratelyHigh.rtf");
        else if (maxHazard == 1)
            documents.Add("\\FootballModerate.rtf");
        break;
    case Sport::Soccer:
        if (wbgtF > 90)
            documents.Add("\\SoccerDangerous.rtf");
        else if (wbgtF > 82)
            documents.Add("\\SoccerVeryHigh.rtf");
        else if (wbgtF > 73)
            documents.Add("\\SoccerHigh.rtf");
        else if (wbgtF > 64.999)
            documents.Add("\\SoccerModerate.rtf");
        else if (wbgtF < 65)
            documents.Add("\\SoccerLow.rtf");
        break;
    case Sport::DistanceRunning: {
        const double dangerousAbove = source == WeatherSource::AirportData ? 90 : 89.999;
        if (wbgtF > dangerousAbove)
            documents.Add("\\RunningDangerous.rtf");
        else if (wbgtF > 82)
            documents.Add("\\RunningVeryHigh.rtf");
        else if (wbgtF > 73)
            documents.Add("\\RunningHigh.rtf");
        else if (wbgtF > 64.999)
            documents.Add("\\RunningModerate.rtf");
        else if (wbgtF < 65)
            documents.Add("\\RunningLow.rtf");
        break;
    }
    case Sport::Tennis: {
        // Low ends below 81.999 and high starts above 82; the WBGTs from 81.999 to
        // 82 count as high, the cautious side, so that every WBGT gets guidance.
        const bool high = wbgtF > 82 || (wbgtF >= 81.999 && wbgtF <= 82);
        if (wbgtF < 81.999)
            documents.Add("\\TennisLow.rtf");
        if (high && dryBulbF > 94.999)
            documents.Add("\\TennisDangerous.rtf");
        if (high && dryBulbF < 95)
            documents.Add("\\TennisHighRisk.rtf");
        break;
    }
    case Sport::Baseball:
        if (dryBulbF > 92.999)
            documents.Add("\\BaseballHigh.rtf");
        if (dryBulbF < 93)
            documents.Add("\\BaseballLow.rtf");
        break;
    }
    return documents;
}

std::string_view TopGuidanceDocument(Sport sport)
{
    switch (sport) {
    case Sport::Football:
        return "\\FootballDangerous.rtf";
    case Sport::Soccer:
        return "\\SoccerDangerous.rtf";
    case Sport::Tennis:
        return "\\TennisDangerous.rtf";
    case Sport::DistanceRunning:
        return "\\RunningDangerous.rtf";
    case Sport::Baseball:
        break;
    }
    return "\\BaseballHigh.rtf";
}

GuidanceDocuments ChooseGuidanceDocuments(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF)
{
    GuidanceDocuments documents = SportRuleDocuments(sport, source, maxHazard, wbgtF, dryBulbF);
    // Only the air-temperature rules are lifted: Football follows the max hazard itself, and
    // Soccer's and Running's bands rate the WBGT on a scale of their own.
    const bool airTemperatureRule = sport == Sport::Tennis || sport == Sport::Baseball;
    const std::string_view top = TopGuidanceDocument(sport);
    if (airTemperatureRule && maxHazard >= 4 && (documents.Empty() || documents.Back() != top)) {
        documents = GuidanceDocuments();
        documents.Add(top);
    }
    return documents;
}

std::vector<std::string> ChooseGuidance(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF)
{
    return ChooseGuidanceDocuments(sport, source, maxHazard, wbgtF, dryBulbF).Names();
}

} // namespace pyrelle
