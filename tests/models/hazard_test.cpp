#include "models/hazard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace pyrelle {
namespace {

    struct RatingCase {
        const char* name;
        double value;
        HazardLevel level;
    };

    class WbgtRiskTest : public testing::TestWithParam<RatingCase> { };

    TEST_P(WbgtRiskTest, Rates) { EXPECT_EQ(RateWbgtRisk(GetParam().value), GetParam().level); }

    INSTANTIATE_TEST_SUITE_P(Bands, WbgtRiskTest,
        testing::Values(RatingCase { "Cool", 60, 1 }, RatingCase { "JustBelow83", 82.99, 1 },
            RatingCase { "At83", 83, 2 }, RatingCase { "JustBelow85", 84.99, 2 },
            RatingCase { "At85", 85, 3 }, RatingCase { "At88", 88, 4 },
            RatingCase { "JustBelow90", 89.99, 4 }, RatingCase { "At90", 90, 5 },
            // Band 5 starts at 90 exactly: anything below it, however close, is 4.
            RatingCase { "Between89_9999And90", 89.99995, 4 }, RatingCase { "VeryHot", 140, 5 },
            RatingCase { "Negative", -40, 1 }),
        CaseName<RatingCase>);

    class WbHazardTest : public testing::TestWithParam<RatingCase> { };

    TEST_P(WbHazardTest, RatesDouble)
    {
        EXPECT_EQ(RateWbHazard(GetParam().value), GetParam().level);
    }

    INSTANTIATE_TEST_SUITE_P(Bands, WbHazardTest,
        testing::Values(RatingCase { "JustBelow75", 74.99, 1 }, RatingCase { "At75", 75, 2 },
            RatingCase { "At77", 77, 3 }, RatingCase { "At79", 79, 4 },
            RatingCase { "JustBelow81", 80.99, 4 }, RatingCase { "At81", 81, 5 },
            RatingCase { "Between80_9999And81", 80.99995, 4 }),
        CaseName<RatingCase>);

    // A wet bulb held as a single is compared as one: a value just below an edge in double
    // can be the single at the edge, and rates a band higher.
    struct SingleEdgeCase {
        const char* name;
        double value;
        HazardLevel asDouble;
        HazardLevel asSingle;
    };

    class WbHazardSingleEdge : public testing::TestWithParam<SingleEdgeCase> { };

    TEST_P(WbHazardSingleEdge, RatesTheSingleItIsHeldIn)
    {
        const SingleEdgeCase& c = GetParam();
        EXPECT_EQ(RateWbHazard(c.value), c.asDouble);
        EXPECT_EQ(RateWbHazard(static_cast<float>(c.value)), c.asSingle);
    }

    INSTANTIATE_TEST_SUITE_P(Edges, WbHazardSingleEdge,
        testing::Values(SingleEdgeCase { "Below75", 74.9999995, 1, 2 },
            SingleEdgeCase { "Below77", 76.9999995, 2, 3 },
            SingleEdgeCase { "Below79", 78.9999995, 3, 4 },
            SingleEdgeCase { "Below81", 80.9999995, 4, 5 },
            // Far enough below the edge to stay below it as a single too.
            SingleEdgeCase { "WellBelow77", 76.9999, 2, 2 },
            SingleEdgeCase { "WellBelow79", 78.9999, 3, 3 }),
        CaseName<SingleEdgeCase>);

    TEST(WbHazard, SingleComparesInSinglePrecision)
    {
        static_assert(std::is_same_v<decltype(RateWbHazard(80.9999f)), HazardLevel>);
        EXPECT_EQ(RateWbHazard(80.9999f), 4);
        EXPECT_EQ(RateWbHazard(81.0f), 5);
        EXPECT_EQ(RateWbHazard(74.99999f), 1);
        EXPECT_EQ(RateWbHazard(75.0f), 2);
        // 80.9999995 is below 81 as a double but is the single 81.
        EXPECT_EQ(RateWbHazard(80.9999995), 4);
        EXPECT_EQ(RateWbHazard(static_cast<float>(80.9999995)), 5);
    }

    struct MaxCase {
        const char* name;
        HazardLevel wbgtRisk;
        HazardLevel wbHazard;
        HazardLevel max;
    };

    class MaxHazardTest : public testing::TestWithParam<MaxCase> { };

    TEST_P(MaxHazardTest, TakesTheGreater)
    {
        EXPECT_EQ(MaxHazard(GetParam().wbgtRisk, GetParam().wbHazard), GetParam().max);
    }

    INSTANTIATE_TEST_SUITE_P(Pairs, MaxHazardTest,
        testing::Values(MaxCase { "Tie", 3, 3, 3 }, MaxCase { "WetBulbGreater", 2, 4, 4 },
            MaxCase { "WbgtGreater", 5, 1, 5 }),
        CaseName<MaxCase>);

    // ---- Guidance -------------------------------------------------------------------------

    struct GuidanceCase {
        const char* name;
        const char* sport;
        WeatherSource source;
        HazardLevel maxHazard;
        double wbgtF;
        double dryBulbF;
        std::vector<std::string> documents;
    };

    class GuidanceTest : public testing::TestWithParam<GuidanceCase> { };

    TEST_P(GuidanceTest, ChoosesTheseDocumentsInLoadOrder)
    {
        const GuidanceCase& c = GetParam();
        // A text that is no sport's caption is no sport: it gets no documents.
        const std::optional<Sport> sport = SportNamed(c.sport);
        const std::vector<std::string> documents = sport
            ? ChooseGuidance(*sport, c.source, c.maxHazard, c.wbgtF, c.dryBulbF)
            : std::vector<std::string> {};
        EXPECT_EQ(documents, c.documents);
    }

    constexpr auto kAirport = WeatherSource::AirportData;
    constexpr auto kSling = WeatherSource::SlingPsychrometer;
    constexpr auto kMannix = WeatherSource::MannixDigitalPsychrometer;

    INSTANTIATE_TEST_SUITE_P(Football, GuidanceTest,
        testing::Values(
            GuidanceCase { "Five", "Football", kSling, 5, 70, 80, { "\\FootballDangerous.rtf" } },
            GuidanceCase { "Four", "Football", kSling, 4, 95, 80, { "\\FootballVeryHigh.rtf" } },
            GuidanceCase { "Three", "Football", kAirport, 3, 70, 80, { "\\FootballHigh.rtf" } },
            GuidanceCase {
                "Two", "Football", kMannix, 2, 70, 80, { "\\FootballModeratelyHigh.rtf" } },
            GuidanceCase { "One", "Football", kSling, 1, 95, 99, { "\\FootballModerate.rtf" } },
            // Only the levels 1 to 5 choose a document.
            GuidanceCase { "ZeroIsNotALevel", "Football", kSling, 0, 70, 80, {} },
            GuidanceCase { "SixIsNotALevel", "Football", kSling, 6, 70, 80, {} }),
        CaseName<GuidanceCase>);

    INSTANTIATE_TEST_SUITE_P(Soccer, GuidanceTest,
        testing::Values(
            GuidanceCase { "Above90", "Soccer", kSling, 1, 90.1, 0, { "\\SoccerDangerous.rtf" } },
            GuidanceCase { "At90", "Soccer", kAirport, 5, 90, 0, { "\\SoccerVeryHigh.rtf" } },
            GuidanceCase { "At82", "Soccer", kSling, 1, 82, 0, { "\\SoccerHigh.rtf" } },
            GuidanceCase { "At73", "Soccer", kSling, 1, 73, 0, { "\\SoccerModerate.rtf" } },
            GuidanceCase { "At64_999", "Soccer", kMannix, 1, 64.999, 0, { "\\SoccerLow.rtf" } },
            GuidanceCase { "At64_9995Unrounded", "Soccer", kMannix, 1, 64.9995, 0,
                { "\\SoccerModerate.rtf" } }),
        CaseName<GuidanceCase>);

    INSTANTIATE_TEST_SUITE_P(DistanceRunning, GuidanceTest,
        testing::Values(GuidanceCase { "Mannix89_9995", "Distance Running", kMannix, 1, 89.9995, 0,
                            { "\\RunningDangerous.rtf" } },
            GuidanceCase {
                "SlingAt90", "Distance Running", kSling, 1, 90.0, 0, { "\\RunningDangerous.rtf" } },
            GuidanceCase { "AirportAt90", "Distance Running", kAirport, 1, 90.0, 0,
                { "\\RunningVeryHigh.rtf" } },
            GuidanceCase { "AirportAbove90", "Distance Running", kAirport, 1, 90.1, 0,
                { "\\RunningDangerous.rtf" } },
            GuidanceCase { "At75", "Distance Running", kSling, 1, 75, 0, { "\\RunningHigh.rtf" } },
            // High starts above 73: 73 itself is moderate.
            GuidanceCase {
                "At73", "Distance Running", kAirport, 1, 73, 0, { "\\RunningModerate.rtf" } },
            GuidanceCase {
                "Above73", "Distance Running", kMannix, 1, 73.0005, 0, { "\\RunningHigh.rtf" } },
            GuidanceCase {
                "At65", "Distance Running", kSling, 1, 65, 0, { "\\RunningModerate.rtf" } },
            GuidanceCase { "At60", "Distance Running", kSling, 1, 60, 0, { "\\RunningLow.rtf" } }),
        CaseName<GuidanceCase>);

    INSTANTIATE_TEST_SUITE_P(Tennis, GuidanceTest,
        testing::Values(
            GuidanceCase { "Low", "Tennis", kSling, 1, 81.9, 99, { "\\TennisLow.rtf" } },
            GuidanceCase { "HotAndDry", "Tennis", kSling, 1, 85, 96, { "\\TennisDangerous.rtf" } },
            GuidanceCase { "HotNotDry", "Tennis", kSling, 1, 85, 90, { "\\TennisHighRisk.rtf" } },
            GuidanceCase {
                "HotNotDryAtMaxHazard4", "Tennis", kSling, 4, 88, 90, { "\\TennisDangerous.rtf" } },
            GuidanceCase {
                "CoolAtMaxHazard5", "Tennis", kAirport, 5, 80, 85, { "\\TennisDangerous.rtf" } },
            GuidanceCase {
                "HotNotDryAtMaxHazard3", "Tennis", kSling, 3, 85, 90, { "\\TennisHighRisk.rtf" } },
            // Between 94.999 and 95 both rules hold: two loads, the pane ends on the second.
            GuidanceCase { "DryBulbOverlap", "Tennis", kMannix, 1, 85, 94.9995,
                { "\\TennisDangerous.rtf", "\\TennisHighRisk.rtf" } },
            // The gap from 81.999 to 82 inclusive is guided as above 82.
            GuidanceCase {
                "GapAt82HighRisk", "Tennis", kAirport, 1, 82.0, 90, { "\\TennisHighRisk.rtf" } },
            GuidanceCase {
                "GapAt82Dangerous", "Tennis", kSling, 1, 82.0, 96, { "\\TennisDangerous.rtf" } },
            GuidanceCase {
                "GapAt81_999", "Tennis", kMannix, 1, 81.999, 90, { "\\TennisHighRisk.rtf" } },
            GuidanceCase {
                "GapInside", "Tennis", kMannix, 1, 81.9995, 96, { "\\TennisDangerous.rtf" } },
            GuidanceCase {
                "JustBelowGap", "Tennis", kMannix, 1, 81.9989, 96, { "\\TennisLow.rtf" } }),
        CaseName<GuidanceCase>);

    INSTANTIATE_TEST_SUITE_P(Baseball, GuidanceTest,
        testing::Values(
            GuidanceCase { "Hot", "Baseball", kSling, 1, 60, 95, { "\\BaseballHigh.rtf" } },
            GuidanceCase { "Mild", "Baseball", kSling, 3, 95, 80, { "\\BaseballLow.rtf" } },
            // A max hazard of 4 or 5 lifts an air-temperature rule to the sport's top document.
            GuidanceCase {
                "MildAtMaxHazard5", "Baseball", kSling, 5, 95, 80, { "\\BaseballHigh.rtf" } },
            GuidanceCase {
                "MildAtMaxHazard4", "Baseball", kAirport, 4, 88, 80, { "\\BaseballHigh.rtf" } },
            GuidanceCase { "OverlapAtMaxHazard4", "Baseball", kMannix, 4, 88, 92.9995,
                { "\\BaseballHigh.rtf" } },
            GuidanceCase { "At93", "Baseball", kAirport, 1, 60, 93, { "\\BaseballHigh.rtf" } },
            GuidanceCase { "Overlap", "Baseball", kMannix, 1, 60, 92.9995,
                { "\\BaseballHigh.rtf", "\\BaseballLow.rtf" } }),
        CaseName<GuidanceCase>);

    INSTANTIATE_TEST_SUITE_P(UnknownSport, GuidanceTest,
        testing::Values(GuidanceCase { "Cricket", "Cricket", kSling, 5, 95, 99, {} },
            GuidanceCase { "CaseMatters", "football", kSling, 5, 95, 99, {} },
            GuidanceCase { "Empty", "", kAirport, 5, 95, 99, {} }),
        CaseName<GuidanceCase>);

    TEST(Guidance, FootballAlwaysGetsExactlyOneDocument)
    {
        for (HazardLevel level : { 1, 2, 3, 4, 5 })
            for (double wbgt : { 40.0, 82.0, 95.0 })
                EXPECT_EQ(ChooseGuidance(Sport::Football, kAirport, level, wbgt, wbgt).size(), 1u);
    }

    // The sport's own rule, before the lift, is what the banner names beside the lifted level.
    TEST(Guidance, TheRuleAloneIsNotLifted)
    {
        EXPECT_EQ(SportRuleDocuments(Sport::Baseball, kSling, 5, 95, 80).Names(),
            std::vector<std::string> { "\\BaseballLow.rtf" });
        EXPECT_EQ(SportRuleDocuments(Sport::Tennis, kSling, 4, 88, 90).Names(),
            std::vector<std::string> { "\\TennisHighRisk.rtf" });
    }

    // Soccer, Running and Football follow their own scales at every max hazard.
    TEST(Guidance, OnlyTheAirTemperatureRulesAreLifted)
    {
        for (const auto& sport : { Sport::Football, Sport::Soccer, Sport::DistanceRunning })
            for (HazardLevel level : { 1, 2, 3, 4, 5 })
                for (double wbgt : { 60.0, 75.0, 84.0, 95.0 })
                    EXPECT_EQ(ChooseGuidance(sport, kAirport, level, wbgt, wbgt),
                        SportRuleDocuments(sport, kAirport, level, wbgt, wbgt).Names());
    }

    TEST(Guidance, EveryReadingOfTheOtherSportsGetsADocument)
    {
        // No band is left without guidance, the mended Tennis gap included.
        for (const auto& sport : kSports)
            for (const auto& source : kWeatherSources)
                for (double wbgt = 60; wbgt < 95; wbgt += 0.0005)
                    EXPECT_FALSE(
                        ChooseGuidance(sport.sport, source.source, 1, wbgt, wbgt + 10).empty())
                        << sport.caption << ' ' << wbgt;
    }

    TEST(SharedTypes, CaptionsInScreenOrder)
    {
        ASSERT_EQ(kSports.size(), 5u);
        EXPECT_EQ(SportCaption(Sport::DistanceRunning), "Distance Running");
        EXPECT_EQ(kSports[2].caption, "Tennis");
        EXPECT_EQ(WeatherSourceInfo(WeatherSource::MannixDigitalPsychrometer).caption,
            "Mannix Digital       Psychrometer");
        EXPECT_EQ(SportNamed("Distance Running"), Sport::DistanceRunning);
        EXPECT_EQ(SportNamed("distance running"), std::nullopt);
        EXPECT_EQ(WeatherSourceInfo(WeatherSource::AirportData).windowCaption, "Airport Data");
    }

} // namespace
} // namespace pyrelle
