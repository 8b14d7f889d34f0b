#include "models/hazard_banner.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "models/assessment.h"
#include "models/verdicts.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    struct LevelEntry {
        std::string_view document; // without "\" and ".rtf"
        GuidanceLevel level;
    };

    // Each sport's documents, lowest level first, as ChooseGuidance names them.
    constexpr std::array<LevelEntry, 20> kLevels { {
        { "FootballModerate", { Sport::Football, 1, 5, "Moderate", BannerColour::Green } },
        { "FootballModeratelyHigh",
            { Sport::Football, 2, 5, "Moderately High", BannerColour::Yellow } },
        { "FootballHigh", { Sport::Football, 3, 5, "High", BannerColour::Orange } },
        { "FootballVeryHigh", { Sport::Football, 4, 5, "Very High", BannerColour::Red } },
        { "FootballDangerous", { Sport::Football, 5, 5, "Dangerous", BannerColour::Black } },
        { "SoccerLow", { Sport::Soccer, 1, 5, "Low", BannerColour::Green } },
        { "SoccerModerate", { Sport::Soccer, 2, 5, "Moderate", BannerColour::Yellow } },
        { "SoccerHigh", { Sport::Soccer, 3, 5, "High", BannerColour::Orange } },
        { "SoccerVeryHigh", { Sport::Soccer, 4, 5, "Very High", BannerColour::Red } },
        { "SoccerDangerous", { Sport::Soccer, 5, 5, "Dangerous", BannerColour::Black } },
        { "RunningLow", { Sport::DistanceRunning, 1, 5, "Low", BannerColour::Green } },
        { "RunningModerate", { Sport::DistanceRunning, 2, 5, "Moderate", BannerColour::Yellow } },
        { "RunningHigh", { Sport::DistanceRunning, 3, 5, "High", BannerColour::Orange } },
        { "RunningVeryHigh", { Sport::DistanceRunning, 4, 5, "Very High", BannerColour::Red } },
        { "RunningDangerous", { Sport::DistanceRunning, 5, 5, "Dangerous", BannerColour::Black } },
        { "TennisLow", { Sport::Tennis, 1, 3, "Low", BannerColour::Green } },
        { "TennisHighRisk", { Sport::Tennis, 2, 3, "High Risk", BannerColour::Red } },
        { "TennisDangerous", { Sport::Tennis, 3, 3, "Dangerous", BannerColour::Black } },
        { "BaseballLow", { Sport::Baseball, 1, 2, "Low", BannerColour::Green } },
        { "BaseballHigh", { Sport::Baseball, 2, 2, "High", BannerColour::Red } },
    } };

    // One decimal, a point whatever the locale, never "-0.0"; "?" for a value that is not finite.
    std::string OneDecimal(double value)
    {
        if (!std::isfinite(value))
            return "?";
        double rounded = std::round(value * 10) / 10;
        if (rounded == 0)
            rounded = 0; // drops the sign of -0
        std::array<char, 64> buffer {};
        const auto [end, error] = std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::fixed, 1);
        if (error != std::errc())
            return "?";
        return std::string(buffer.data(), end);
    }

    std::string Celsius(double value) { return OneDecimal(value) + " °C"; }

    struct DriverValues {
        std::optional<double> wbgtC;
        std::optional<double> wetBulbC; // the wet bulb the wet-bulb hazard rated
        std::optional<double> dryBulbC; // the dry bulb the document rules saw
    };

    DriverValues DriverValuesOf(const FieldCalculation& calculation, const FieldReading& reading)
    {
        DriverValues values;
        if (calculation.airport) {
            values.wbgtC = calculation.airport->wbgtC;
            values.wetBulbC = calculation.airport->adjWetBulbC;
            values.dryBulbC = calculation.airport->adjDryBulbC;
        } else {
            if (calculation.sling)
                values.wbgtC = calculation.sling->wbgtC;
            if (calculation.mannix)
                values.wbgtC = calculation.mannix->wbgtC;
            values.wetBulbC = reading.wetBulbC;
            values.dryBulbC = reading.dryBulbC;
        }
        return values;
    }

    std::string Named(std::string_view name, const std::optional<double>& celsius)
    {
        return std::string(name) + " " + (celsius ? Celsius(*celsius) : std::string("?"));
    }

    // Which reading decided the level: the greater of the two ratings for Football (both on a
    // tie), the WBGT bands for Soccer, Distance Running and Tennis's lower levels, the WBGT with
    // the air temperature for Tennis's top level, the air temperature for Baseball.
    std::string DriverLine(const GuidanceLevel& level, HazardLevel wbgtRisk, HazardLevel wbHazard,
        const DriverValues& values)
    {
        const std::string wbgt = Named("WBGT", values.wbgtC);
        const std::string wetBulb = Named("wet bulb", values.wetBulbC);
        const std::string dryBulb = Named("dry bulb", values.dryBulbC);
        std::string driver;
        switch (level.sport) {
        case Sport::Football:
            if (wbHazard > wbgtRisk)
                driver = wetBulb;
            else if (wbgtRisk > wbHazard)
                driver = wbgt;
            else
                driver = wbgt + " and " + wetBulb;
            break;
        case Sport::Soccer:
        case Sport::DistanceRunning:
            driver = wbgt;
            break;
        case Sport::Tennis:
            driver = level.level == level.levels ? wbgt + " and " + dryBulb : wbgt;
            break;
        case Sport::Baseball:
            driver = dryBulb;
            break;
        }
        return "Driven by " + driver;
    }

    struct Ratings {
        HazardLevel wbgtRisk;
        HazardLevel wbHazard;
        HazardLevel maxHazard;
    };

    // The level of the last guidance document (the one the pane ends on), its verdict and its
    // driver, or, where the WBGT's rating lifted the level above the sport's own rule, why.
    HazardBannerContent SportBanner(const SportAssessment& sport,
        const std::vector<std::string>& guidance, const Ratings& ratings,
        const DriverValues& values)
    {
        HazardBannerContent banner;
        const GuidanceLevel& level = sport.level;
        banner.colour = level.colour;
        banner.lines.push_back("Level " + std::to_string(level.level) + " of "
            + std::to_string(level.levels) + ": " + std::string(level.name));
        if (!guidance.empty())
            if (const std::optional<std::string_view> verdict = DocumentVerdict(guidance.back()))
                banner.lines.emplace_back(*verdict);
        if (sport.ruleLevel)
            banner.lines.push_back(Named("WBGT", values.wbgtC) + " rates "
                + std::to_string(ratings.maxHazard) + " of 5 on its own; "
                + std::string(SportCaption(level.sport))
                + "'s air-temperature rule alone would say " + std::string(sport.ruleLevel->name));
        else
            banner.lines.push_back(DriverLine(level, ratings.wbgtRisk, ratings.wbHazard, values));
        return banner;
    }

} // namespace

std::optional<GuidanceLevel> GuidanceLevelOf(std::string_view documentName)
{
    const std::string_view bare = BareDocumentName(documentName);
    for (const LevelEntry& entry : kLevels)
        if (entry.document == bare)
            return entry.level;
    return std::nullopt;
}

HazardBannerContent FieldBanner(const FieldCalculation& calculation, const FieldReading& reading)
{
    HazardBannerContent banner;
    if (reading.sport)
        banner = SportBanner(AssessSport(*reading.sport, calculation), calculation.guidance,
            { calculation.wbgtRisk, calculation.wbHazard, calculation.maxHazard },
            DriverValuesOf(calculation, reading));
    else
        banner.lines.emplace_back("No sport chosen: no hazard level.");
    for (std::string& warning : ReadingWarnings(reading))
        banner.lines.push_back(std::move(warning));
    return banner;
}

HazardBannerContent StationBanner(
    const StationReading& reading, const StationWbgtResult& result, std::optional<Sport> sport)
{
    HazardBannerContent banner;
    if (!sport) {
        banner.lines.emplace_back("No sport chosen: no hazard level.");
        return banner;
    }
    const StationHazards hazards = RateStationHazards(result);
    const GuidanceDocuments documents
        = ChooseStationGuidance(*sport, result, hazards, reading.dryBulbC);
    // The wet-bulb hazard rates the psychrometric wet bulb, and the rules see the air as read.
    return SportBanner(AssessStationSport(*sport, result, hazards, reading.dryBulbC),
        documents.Names(), { hazards.wbgtRisk, hazards.wbHazard, hazards.maxHazard },
        { result.wbgtC, result.psychrometricWetBulbC, reading.dryBulbC });
}

std::vector<std::string> ReadingWarnings(const FieldReading& reading)
{
    std::vector<std::string> warnings;
    if (reading.relHumidity && *reading.relHumidity > 100)
        warnings.push_back("Warning: a relative humidity of " + FormatPlain(*reading.relHumidity)
            + " % is over 100 %, which no instrument gives: check the reading.");
    if (reading.wetBulbC && reading.dryBulbC && *reading.wetBulbC > *reading.dryBulbC)
        warnings.push_back("Warning: the wet bulb (" + FormatPlain(*reading.wetBulbC)
            + " °C) is above the dry bulb (" + FormatPlain(*reading.dryBulbC)
            + " °C), which no instrument gives: check the readings.");
    if (reading.dewPointC && reading.dryBulbC && *reading.dewPointC > *reading.dryBulbC)
        warnings.push_back("Warning: the dew point (" + FormatPlain(*reading.dewPointC)
            + " °C) is above the air temperature (" + FormatPlain(*reading.dryBulbC)
            + " °C), which no instrument gives: check the readings.");
    return warnings;
}

HazardBannerContent NwsHeatIndexBanner(const FieldReading& reading)
{
    HazardBannerContent banner;
    // The regression was fitted to warm air only; below 70 °F it gives numbers, not an index.
    if (reading.dryBulbC && *reading.dryBulbC * 9 / 5 + 32 <= 70)
        banner.lines.push_back("Warning: the NWS heat index is only valid for a dry bulb above "
                               "21.1 °C (70 °F); at "
            + FormatPlain(*reading.dryBulbC) + " °C this figure is outside its range.");
    for (std::string& warning : ReadingWarnings(reading))
        banner.lines.push_back(std::move(warning));
    if (banner.lines.empty())
        banner.lines.emplace_back("A heat index is no WBGT: the ACSM 2007 table does not rate it.");
    return banner;
}

HazardBannerContent AcsmBanner(double wbgtC, std::vector<std::string> warnings)
{
    struct Row {
        std::string_view band;
        std::string_view action;
        BannerColour colour;
    };
    // The rows' figures as the documents print them. The table leaves 0.1 °C between rows; a
    // WBGT there takes the higher row, the cautious side.
    static constexpr std::array<Row, 4> kRows { {
        { "below 27.8 °C (82.0 °F)",
            "Not acclimatised: more rest, shorter sessions; acclimatised: normal activity, "
            "watch fluids.",
            BannerColour::Green },
        { "27.9 to 30.0 °C (82.1 to 86.0 °F)",
            "Not acclimatised: work and rest in equal parts, limit intense work; acclimatised: "
            "plan intense or long work with discretion.",
            BannerColour::Yellow },
        { "30.1 to 32.2 °C (86.1 to 90.0 °F)",
            "Not acclimatised: cancel or stop practice and competition; acclimatised: limit "
            "intense work and total time in the heat.",
            BannerColour::Red },
        { "above 32.2 °C (90.0 °F)", "Cancel for everyone.", BannerColour::Black },
    } };
    // Rated as shown, to one decimal: a single's 27.8 must not fall below the double 27.8.
    const double shown = std::round(wbgtC * 10) / 10;
    std::size_t row = 3;
    if (shown < 27.8)
        row = 0;
    else if (shown <= 30.0)
        row = 1;
    else if (shown <= 32.2)
        row = 2;

    HazardBannerContent banner;
    if (!std::isfinite(wbgtC)) {
        banner.lines.emplace_back("No WBGT: no row of the ACSM 2007 table.");
    } else {
        banner.colour = kRows[row].colour;
        banner.lines.push_back("ACSM 2007 table, row " + std::to_string(row + 1) + " of 4: WBGT "
            + std::string(kRows[row].band));
        banner.lines.emplace_back(kRows[row].action);
        banner.lines.push_back("Driven by WBGT " + Celsius(shown));
    }
    for (std::string& warning : warnings)
        banner.lines.push_back(std::move(warning));
    return banner;
}

HazardBannerContent EventRiskBanner(const EventRiskResult& result)
{
    HazardBannerContent banner;
    if (result.kind == EventRiskKind::MedicalConditions) {
        banner.lines.emplace_back("A high or extreme medical condition: no total; see the "
                                  "recommendation on medical conditions.");
    } else {
        std::string_view total = result.totalText;
        while (!total.empty() && total.front() == ' ')
            total.remove_prefix(1);
        banner.lines.push_back("Total risk points: " + std::string(total));
    }
    if (result.document)
        if (const std::optional<std::string_view> verdict = DocumentVerdict(*result.document))
            banner.lines.emplace_back(*verdict);
    return banner;
}

} // namespace pyrelle
