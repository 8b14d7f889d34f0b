// The banner's texts from typed results: each sport's levels, the ACSM 2007 rows at their
// printed figures, and the warnings for readings no instrument gives.

#include "models/hazard_banner.h"
#include "models/verdicts.h"

#include "case_name.h"

#include <cmath>
#include <fstream>
#include <limits>

using namespace pyrelle;

namespace {

struct LevelCase {
    std::string name;
    std::string document;
    Sport sport;
    HazardLevel level;
    int levels;
};

class GuidanceLevelTest : public testing::TestWithParam<LevelCase> { };

TEST_P(GuidanceLevelTest, CountsTheLevelAsItsSportDoes)
{
    const LevelCase& c = GetParam();
    const std::optional<GuidanceLevel> level = GuidanceLevelOf(c.document);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->sport, c.sport);
    EXPECT_EQ(level->level, c.level);
    EXPECT_EQ(level->levels, c.levels);
}

INSTANTIATE_TEST_SUITE_P(Documents, GuidanceLevelTest,
    testing::Values(LevelCase { "FootballLowest", "\\FootballModerate.rtf", Sport::Football, 1, 5 },
        LevelCase { "FootballTop", "FootballDangerous", Sport::Football, 5, 5 },
        LevelCase { "SoccerFourth", "\\SoccerVeryHigh.rtf", Sport::Soccer, 4, 5 },
        LevelCase { "RunningThird", "\\RunningHigh.rtf", Sport::DistanceRunning, 3, 5 },
        LevelCase { "TennisSecondOfThree", "\\TennisHighRisk.rtf", Sport::Tennis, 2, 3 },
        LevelCase { "TennisTop", "\\TennisDangerous.rtf", Sport::Tennis, 3, 3 },
        LevelCase { "BaseballTopOfTwo", "\\BaseballHigh.rtf", Sport::Baseball, 2, 2 }),
    CaseName<LevelCase>);

TEST(GuidanceLevel, NoLevelForReferencesOrNearMisses)
{
    EXPECT_FALSE(GuidanceLevelOf("\\ACSMGuidelines.rtf").has_value());
    EXPECT_FALSE(GuidanceLevelOf("footballhigh").has_value());
    EXPECT_FALSE(GuidanceLevelOf("").has_value());
}

// Every document the engine can choose states, in its heading, the level given here.
TEST(GuidanceLevel, AgreesWithTheDocumentsHeadings)
{
    const std::vector<std::string> documents { "FootballModerate", "FootballModeratelyHigh",
        "FootballHigh", "FootballVeryHigh", "FootballDangerous", "SoccerLow", "SoccerModerate",
        "SoccerHigh", "SoccerVeryHigh", "SoccerDangerous", "RunningLow", "RunningModerate",
        "RunningHigh", "RunningVeryHigh", "RunningDangerous", "TennisLow", "TennisHighRisk",
        "TennisDangerous", "BaseballLow", "BaseballHigh" };
    for (const std::string& name : documents) {
        std::ifstream source(std::string(PYRELLE_DOCUMENT_SOURCES) + "/" + name + ".txt");
        std::string heading;
        ASSERT_TRUE(std::getline(source, heading)) << name;
        const std::optional<GuidanceLevel> level = GuidanceLevelOf("\\" + name + ".rtf");
        ASSERT_TRUE(level) << name;
        const std::string stated
            = "level " + std::to_string(level->level) + " of " + std::to_string(level->levels);
        EXPECT_TRUE(heading.size() >= stated.size()
            && heading.compare(heading.size() - stated.size(), stated.size(), stated) == 0)
            << heading << " / " << stated;
    }
    EXPECT_FALSE(GuidanceLevelOf("\\Indoor Use.rtf"));
}

struct RowCase {
    std::string name;
    double wbgtC;
    std::string firstLine;
    std::string driver;
};

class AcsmRowTest : public testing::TestWithParam<RowCase> { };

TEST_P(AcsmRowTest, TakesTheRowOfTheWbgtAsShown)
{
    const RowCase& c = GetParam();
    const HazardBannerContent banner = AcsmBanner(c.wbgtC);
    ASSERT_EQ(banner.lines.size(), 3U);
    EXPECT_EQ(banner.lines[0], c.firstLine);
    EXPECT_EQ(banner.lines[2], c.driver);
}

const std::string kRow1 = "ACSM 2007 table, row 1 of 4: WBGT below 27.8 °C (82.0 °F)";
const std::string kRow2 = "ACSM 2007 table, row 2 of 4: WBGT 27.9 to 30.0 °C (82.1 to 86.0 °F)";
const std::string kRow3 = "ACSM 2007 table, row 3 of 4: WBGT 30.1 to 32.2 °C (86.1 to 90.0 °F)";
const std::string kRow4 = "ACSM 2007 table, row 4 of 4: WBGT above 32.2 °C (90.0 °F)";

INSTANTIATE_TEST_SUITE_P(Rows, AcsmRowTest,
    testing::Values(RowCase { "Below", -3, kRow1, "Driven by WBGT -3.0 °C" },
        RowCase { "JustBelowTheFirstFigure", 27.7, kRow1, "Driven by WBGT 27.7 °C" },
        RowCase { "OnTheFirstFigure", 27.8, kRow2, "Driven by WBGT 27.8 °C" },
        // A single's 27.8 is a hair below the double 27.8; it is shown, and rated, as 27.8.
        RowCase { "SinglePrecision", static_cast<double>(27.8F), kRow2, "Driven by WBGT 27.8 °C" },
        RowCase { "SecondUpperFigure", 30.0, kRow2, "Driven by WBGT 30.0 °C" },
        RowCase { "ThirdLowerFigure", 30.1, kRow3, "Driven by WBGT 30.1 °C" },
        RowCase { "ThirdUpperFigure", 32.2, kRow3, "Driven by WBGT 32.2 °C" },
        RowCase { "AboveTheTable", 32.3, kRow4, "Driven by WBGT 32.3 °C" },
        RowCase { "NegativeZeroShownAsZero", -0.01, kRow1, "Driven by WBGT 0.0 °C" }),
    CaseName<RowCase>);

TEST(AcsmRow, NoWbgtNoRowAndWarningsKept)
{
    const HazardBannerContent banner
        = AcsmBanner(std::numeric_limits<double>::quiet_NaN(), { "Warning: x" });
    EXPECT_EQ(banner.colour, BannerColour::Neutral);
    EXPECT_EQ(banner.lines,
        (std::vector<std::string> { "No WBGT: no row of the ACSM 2007 table.", "Warning: x" }));
}

struct WarningCase {
    std::string name;
    FieldReading reading;
    size_t warnings;
};

class ReadingWarningTest : public testing::TestWithParam<WarningCase> { };

TEST_P(ReadingWarningTest, WarnsOnlyForReadingsNoInstrumentGives)
{
    EXPECT_EQ(ReadingWarnings(GetParam().reading).size(), GetParam().warnings);
}

FieldReading Reading(std::optional<double> dry, std::optional<double> wet,
    std::optional<double> humidity, std::optional<double> dewPoint)
{
    FieldReading reading;
    reading.dryBulbC = dry;
    reading.wetBulbC = wet;
    reading.relHumidity = humidity;
    reading.dewPointC = dewPoint;
    return reading;
}

INSTANTIATE_TEST_SUITE_P(Readings, ReadingWarningTest,
    testing::Values(WarningCase { "Plausible", Reading(30, 22, 50, 20), 0 },
        WarningCase { "SaturatedIsPossible", Reading(25, 25, 100, 25), 0 },
        WarningCase { "HumidityOver100", Reading(30, std::nullopt, 1234, std::nullopt), 1 },
        WarningCase { "WetAboveDry", Reading(20, 25, std::nullopt, std::nullopt), 1 },
        WarningCase { "DewPointAboveAir", Reading(20, std::nullopt, std::nullopt, 20.5), 1 },
        WarningCase { "AllThree", Reading(20, 21, 101, 22), 3 },
        WarningCase { "WetBulbAloneIsNoComparison",
            Reading(std::nullopt, 40, std::nullopt, std::nullopt), 0 }),
    CaseName<WarningCase>);

TEST(NwsHeatIndexBanner, WarnsAtAndBelow70F)
{
    FieldReading reading = Reading(21.1, std::nullopt, 50, std::nullopt); // 69.98 °F
    ASSERT_EQ(NwsHeatIndexBanner(reading).lines.size(), 1U);
    EXPECT_EQ(NwsHeatIndexBanner(reading).lines[0],
        "Warning: the NWS heat index is only valid for a dry bulb above 21.1 °C (70 °F); at "
        "21.1 °C this figure is outside its range.");
    reading.dryBulbC = 21.2; // 70.16 °F
    EXPECT_EQ(NwsHeatIndexBanner(reading).lines,
        (std::vector<std::string> {
            "A heat index is no WBGT: the ACSM 2007 table does not rate it." }));
}

} // namespace

namespace {

// The event safety banner: the total without its sign blank and the recommendation's verdict, or
// the medical condition in place of a total.
TEST(EventRiskBanner, TotalThenVerdictOrTheMedicalCondition)
{
    EventRiskResult scored;
    scored.total = 56;
    scored.totalText = " 56";
    scored.document = "\\Risk Score 56-65 recommendation.rtf";
    const HazardBannerContent banner = EventRiskBanner(scored);
    ASSERT_EQ(banner.lines.size(), 2u);
    EXPECT_EQ(banner.lines[0], "Total risk points: 56");
    EXPECT_EQ(banner.lines[1], *DocumentVerdict(*scored.document));
    EXPECT_EQ(banner.colour, BannerColour::Neutral);

    EventRiskResult medical;
    medical.kind = EventRiskKind::MedicalConditions;
    const HazardBannerContent alone = EventRiskBanner(medical);
    ASSERT_EQ(alone.lines.size(), 1u);
    EXPECT_NE(alone.lines[0].find("medical condition: no total"), std::string::npos);
}

} // namespace
