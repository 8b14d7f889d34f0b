#include "models/event_risk.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "case_name.h"

namespace pyrelle {
namespace {

    using F = EventRiskFactor;

    struct PointsCase {
        const char* name;
        EventRiskFactor factor;
        const char* choice;
        std::optional<std::string> points;
    };

    class LookUpRiskPointsTest : public testing::TestWithParam<PointsCase> { };

    TEST_P(LookUpRiskPointsTest, GivesThePointsText)
    {
        EXPECT_EQ(LookUpRiskPoints(GetParam().factor, GetParam().choice), GetParam().points);
    }

    INSTANTIATE_TEST_SUITE_P(Choices, LookUpRiskPointsTest,
        testing::Values(PointsCase { "WbgtLowest", F::WBGT, "<23°C", "2" },
            PointsCase { "WbgtHighest", F::WBGT, ">= 30°C", "20" },
            PointsCase { "AirTemperatureHighest", F::DryBulb, ">= 33°C", "20" },
            PointsCase { "AirTemperature30To32", F::DryBulb, "30 to 32", "14" },
            PointsCase { "WbgtChoiceIsNotAnAirTemperature", F::DryBulb, "<23°C", std::nullopt },
            PointsCase { "Duration", F::Duration, "60 to 120", "6" },
            PointsCase { "Intensity", F::Intensity, "Moderate pace, breaks in intensity", "4" },
            PointsCase {
                "Acclimatization", F::Acclimatization, "Used to cool/cold conditions", "8" },
            PointsCase { "GoodFitnessScoresAsModerate", F::Ability, "Good fitness level", "6" },
            PointsCase { "ModerateFitness", F::Ability, "Moderate fitness levels", "6" },
            PointsCase { "UnderThirteen", F::Age, "Under 13", "8" },
            PointsCase { "OverForty", F::Age, "Over 40", "8" },
            PointsCase { "YoungAdults", F::Age, "18 to 30", "2" },
            PointsCase { "Drinks", F::Drinks, ">45", "10" },
            PointsCase { "BeforeNine", F::Time, "Before 9 am", "2" },
            PointsCase { "AfterDark", F::Time, "After dark", "2" },
            PointsCase { "Afternoon", F::Time, "12 noon to 4 pm", "10" },
            PointsCase { "Sand", F::Surface, "Sand", "6" },
            PointsCase { "Venue", F::Venue, "Indoor no air conditioning", "4" },
            PointsCase { "MedicalNone", F::Medical, "None", "0" },
            PointsCase { "MedicalHigh", F::Medical, "High: Asthma, Diabetes, Pregnancy, *", "X" },
            PointsCase {
                "MedicalExtreme", F::Medical, "Extreme: Flu,Diarrhea,Drugs,Alcohol, *", "X" },
            PointsCase {
                "OtherHasNoPoints", F::Other, "Shade available during breaks?", std::nullopt },
            PointsCase { "EmptyText", F::Surface, "", std::nullopt },
            PointsCase { "CaseMatters", F::Surface, "grass", std::nullopt }),
        CaseName<PointsCase>);

    TEST(RiskTables, ChoicesInListOrder)
    {
        ASSERT_EQ(RiskChoices(F::Surface).size(), 6u);
        EXPECT_EQ(RiskChoices(F::Surface).front().text, "Water");
        EXPECT_EQ(RiskChoices(F::Surface).back().text, "Asphalt");
        EXPECT_EQ(RiskChoices(F::Other).size(), 4u);
        EXPECT_EQ(RiskChoices(F::Other)[3].text, "Individual body fat of participants?");
        EXPECT_EQ(RiskFactorNumber(F::DryBulb), 1);
        EXPECT_EQ(RiskFactorNumber(F::Medical), 11);
        EXPECT_EQ(RiskFactorNumber(F::Other), 12);
        EXPECT_EQ(RiskFactorDescription(F::Drinks), "Time between drinks, minutes");
    }

    // Choices for factors 1 (WBGT form) to 11, looked up as the screen does.
    EventRiskPoints Choose(const std::array<const char*, 11>& choices)
    {
        static constexpr std::array<EventRiskFactor, 11> kFactors { F::WBGT, F::Duration,
            F::Intensity, F::Acclimatization, F::Ability, F::Age, F::Drinks, F::Time, F::Surface,
            F::Venue, F::Medical };
        EventRiskPoints points;
        for (std::size_t i = 0; i < kFactors.size(); ++i) {
            const auto text = LookUpRiskPoints(kFactors[i], choices[i]);
            EXPECT_TRUE(text) << choices[i];
            points.Set(kFactors[i], text.value_or(""));
        }
        return points;
    }

    struct ScoreCase {
        const char* name;
        std::array<const char*, 11> choices;
        double total;
        const char* totalText;
        const char* document;
    };

    class ScoreEventRiskTest : public testing::TestWithParam<ScoreCase> { };

    TEST_P(ScoreEventRiskTest, TotalsAndChoosesTheRecommendation)
    {
        const auto result = ScoreEventRisk(Choose(GetParam().choices));
        EXPECT_EQ(result.kind, EventRiskKind::Score);
        EXPECT_EQ(result.total, GetParam().total);
        EXPECT_EQ(result.totalText, GetParam().totalText);
        EXPECT_EQ(result.document, GetParam().document);
    }

    INSTANTIATE_TEST_SUITE_P(WorkedExamples, ScoreEventRiskTest,
        testing::Values(
            ScoreCase { "EveryLowest",
                { "<23°C", "<30", "Easy pace throughout", "Used to hot weather conditions",
                    "Elite fitness levels", "18 to 30", "<15", "Before 9 am", "Water",
                    "Indoor air conditioning", "None" },
                18, " 18", "\\Risk Score 55 and below recommendation.rtf" },
            ScoreCase { "EveryHighest",
                { ">= 30°C", ">120", "Sustained effort throughout", "Used to cool/cold conditions",
                    "Low fitness levels", "Over 40", ">45", "12 noon to 4 pm", "Asphalt",
                    "Outdoors", "None" },
                98, " 98", "\\Risk Score  75 recommendation.rtf" },
            ScoreCase { "FiftySix",
                { "23 to 27", "60 to 120", "Moderate pace throughout",
                    "Used to warm weather conditions", "Moderate fitness levels", "18 to 30",
                    "25 to 35", "9 am to 12 noon", "Grass", "Outdoors", "None" },
                56, " 56", "\\Risk Score 56-65 recommendation.rtf" },
            ScoreCase { "FiftyFive",
                { "23 to 27", "60 to 120", "Moderate pace throughout",
                    "Used to warm weather conditions", "Moderate fitness levels", "18 to 30",
                    "25 to 35", "9 am to 12 noon", "Water", "Outdoors", "None" },
                55, " 55", "\\Risk Score 55 and below recommendation.rtf" },
            ScoreCase { "SixtySix",
                { "28 to 29", "30 to 60", "Moderate pace throughout",
                    "Used to warm weather conditions", "Moderate fitness levels", "13 to 17",
                    "25 to 35", "12 noon to 4 pm", "Grass", "Outdoors", "None" },
                66, " 66", "\\Risk Score 66-74 recommendation.rtf" },
            ScoreCase { "SixtyFive",
                { "28 to 29", "30 to 60", "Moderate pace throughout",
                    "Used to warm weather conditions", "Moderate fitness levels", "13 to 17",
                    "25 to 35", "12 noon to 4 pm", "Water", "Outdoors", "None" },
                65, " 65", "\\Risk Score 56-65 recommendation.rtf" },
            ScoreCase { "SeventyFive",
                { ">= 30°C", "60 to 120", "Moderate pace throughout",
                    "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", ">45",
                    "12 noon to 4 pm", "Grass", "Outdoors", "None" },
                75, " 75", "\\Risk Score  75 recommendation.rtf" },
            ScoreCase { "SeventyFour",
                { ">= 30°C", "60 to 120", "Moderate pace throughout",
                    "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", ">45",
                    "12 noon to 4 pm", "Water", "Outdoors", "None" },
                74, " 74", "\\Risk Score 66-74 recommendation.rtf" }),
        CaseName<ScoreCase>);

    TEST(ScoreEventRisk, AirTemperatureScoresLikeTheWbgt)
    {
        EventRiskPoints points = Choose({ ">= 30°C", "60 to 120", "Moderate pace throughout",
            "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", ">45",
            "12 noon to 4 pm", "Grass", "Outdoors", "None" });
        points.wbgt.clear();
        points.dryBulb = *LookUpRiskPoints(F::DryBulb, ">= 33°C");
        const auto result = ScoreEventRisk(points);
        EXPECT_EQ(result.total, 75.0);
        EXPECT_EQ(result.document, "\\Risk Score  75 recommendation.rtf");
    }

    TEST(ScoreEventRisk, MedicalMarkerOverridesTheScore)
    {
        for (const char* medical :
            { "High: Asthma, Diabetes, Pregnancy, *", "Extreme: Flu,Diarrhea,Drugs,Alcohol, *" }) {
            EventRiskPoints points = Choose({ ">= 30°C", ">120", "Sustained effort throughout",
                "Used to cool/cold conditions", "Low fitness levels", "Over 40", ">45",
                "12 noon to 4 pm", "Asphalt", "Outdoors", medical });
            const auto result = ScoreEventRisk(points);
            EXPECT_EQ(result.kind, EventRiskKind::MedicalConditions);
            EXPECT_FALSE(result.total);
            EXPECT_EQ(result.totalText, "");
            EXPECT_EQ(result.document, "\\Medical Conditions.rtf");
        }
    }

    TEST(ScoreEventRisk, NothingChosenNamesNoDocument)
    {
        const auto result = ScoreEventRisk(EventRiskPoints {});
        EXPECT_EQ(result.kind, EventRiskKind::Score);
        EXPECT_EQ(result.total, 0.0);
        EXPECT_FALSE(result.document);
    }

    struct MissingCase {
        const char* name;
        EventRiskFactor emptied; // Other: leave both temperatures empty
        std::optional<std::string_view> message;
    };

    class FirstMissingFactorTest : public testing::TestWithParam<MissingCase> { };

    TEST_P(FirstMissingFactorTest, NamesTheFirstEmptyFactor)
    {
        EventRiskPoints points = Choose({ "<23°C", "<30", "Easy pace throughout",
            "Used to hot weather conditions", "Elite fitness levels", "18 to 30", "<15",
            "Before 9 am", "Water", "Indoor air conditioning", "None" });
        if (GetParam().emptied == F::Other)
            points.wbgt.clear();
        else
            points.Set(GetParam().emptied, "");
        EXPECT_EQ(FirstMissingEventRiskFactor(points), GetParam().message);
    }

    INSTANTIATE_TEST_SUITE_P(Checks, FirstMissingFactorTest,
        testing::Values(MissingCase { "NoTemperature", F::Other, "Please add Temperature data." },
            MissingCase { "AirTemperatureNotNeededWithWbgt", F::DryBulb, std::nullopt },
            MissingCase { "Duration", F::Duration, "Please add Overall Length of Event data." },
            MissingCase { "Intensity", F::Intensity, "Please add Individual Intensity data." },
            MissingCase {
                "Acclimatization", F::Acclimatization, "Please add Acclimatization data." },
            MissingCase { "Ability", F::Ability, "Please add Ability of Individuals data." },
            MissingCase { "Age", F::Age, "Please add Age data." },
            MissingCase { "Drinks", F::Drinks, "Please add Time Between Drinks data." },
            MissingCase { "Time", F::Time, "Please add Time of the Event data." },
            MissingCase { "Surface", F::Surface, "Please add Surface data." },
            MissingCase { "Venue", F::Venue, "Please add Venue data." },
            MissingCase { "Medical", F::Medical, "Please add Medical Conditions data." }),
        CaseName<MissingCase>);

    TEST(FirstMissingFactor, ReportsOnlyTheFirst)
    {
        EXPECT_EQ(FirstMissingEventRiskFactor(EventRiskPoints {}), "Please add Temperature data.");
        EventRiskPoints points;
        points.dryBulb = "20";
        EXPECT_EQ(FirstMissingEventRiskFactor(points), "Please add Overall Length of Event data.");
    }

} // namespace
} // namespace pyrelle
