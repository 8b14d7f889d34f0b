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

std::vector<std::string> ChooseGuidance(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF)
{
    std::vector<std::string> documents;

    switch (sport) {
    case Sport::Football:
        if (maxHazard == 5)
            documents.emplace_back("\\FootballDangerous.rtf");
        else if (maxHazard == 4)
            documents.emplace_back("\\FootballVeryHigh.rtf");
        else if (maxHazard == 3)
            documents.emplace_back("\\FootballHigh.rtf");
        else if (maxHazard == 2)
            documents.emplace_back("\\FootballModeratelyHigh.rtf");
        else if (maxHazard == 1)
            documents.emplace_back("\\FootballModerate.rtf");
        break;
    case Sport::Soccer:
        if (wbgtF > 90)
            documents.emplace_back("\\SoccerDangerous.rtf");
        else if (wbgtF > 82)
            documents.emplace_back("\\SoccerVeryHigh.rtf");
        else if (wbgtF > 73)
            documents.emplace_back("\\SoccerHigh.rtf");
        else if (wbgtF > 64.999)
            documents.emplace_back("\\SoccerModerate.rtf");
        else if (wbgtF < 65)
            documents.emplace_back("\\SoccerLow.rtf");
        break;
    case Sport::DistanceRunning: {
        const double dangerousAbove = source == WeatherSource::AirportData ? 90 : 89.999;
        if (wbgtF > dangerousAbove)
            documents.emplace_back("\\RunningDangerous.rtf");
        else if (wbgtF > 82)
            documents.emplace_back("\\RunningVeryHigh.rtf");
        else if (wbgtF > 73)
            documents.emplace_back("\\RunningHigh.rtf");
        else if (wbgtF > 64.999)
            documents.emplace_back("\\RunningModerate.rtf");
        else if (wbgtF < 65)
            documents.emplace_back("\\RunningLow.rtf");
        break;
    }
    case Sport::Tennis: {
        // Low ends below 81.999 and high starts above 82; the WBGTs from 81.999 to
        // 82 count as high, the cautious side, so that every WBGT gets guidance.
        const bool high = wbgtF > 82 || (wbgtF >= 81.999 && wbgtF <= 82);
        if (wbgtF < 81.999)
            documents.emplace_back("\\TennisLow.rtf");
        if (high && dryBulbF > 94.999)
            documents.emplace_back("\\TennisDangerous.rtf");
        if (high && dryBulbF < 95)
            documents.emplace_back("\\TennisHighRisk.rtf");
        break;
    }
    case Sport::Baseball:
        if (dryBulbF > 92.999)
            documents.emplace_back("\\BaseballHigh.rtf");
        if (dryBulbF < 93)
            documents.emplace_back("\\BaseballLow.rtf");
        break;
    }
    return documents;
}

} // namespace pyrelle
