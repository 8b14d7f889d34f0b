// One calculation, one level: the banner's level line, the log's level, the day plan's hour and
// the lift of the air-temperature rules all come from the same assessment.

#include "models/assessment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "models/day_plan.h"
#include "models/field_calculation.h"
#include "models/vocabulary.h"

namespace pyrelle {
namespace {

    FieldReading AirportReading(
        Sport sport, double dryBulbC, double relHumidity, TimeOfDay hour, SkyCondition sky)
    {
        FieldReading reading;
        reading.dryBulbC = dryBulbC;
        reading.relHumidity = relHumidity;
        reading.time = hour;
        reading.sky = sky;
        reading.sport = sport;
        return reading;
    }

    Assessment AssessAirport(const FieldReading& reading)
    {
        const Outcome<FieldCalculation> calculation
            = CalculateField(WeatherSource::AirportData, reading);
        EXPECT_TRUE(calculation.Ok()) << calculation.Refusal();
        return AssessField(*calculation, reading);
    }

    // The plan's hour for the same reading, typed into its cells.
    PlannedHour PlannedHourOf(const FieldReading& reading)
    {
        DayCells cells;
        std::size_t index = 0;
        for (std::size_t i = 0; i < kTimesOfDay.size(); ++i)
            if (kTimesOfDay[i].hour == *reading.time)
                index = i;
        cells[index].airTemperature = FormatPlain(*reading.dryBulbC);
        cells[index].relHumidity = FormatPlain(*reading.relHumidity);
        for (const SkyConditionEntry& entry : kSkyConditions)
            if (entry.condition == *reading.sky)
                cells[index].sky = std::string(entry.name);
        const DayPlan plan
            = PlanDay(cells, TemperatureUnit::Celsius, SportCaption(*reading.sport), 1);
        return plan.hours[index];
    }

    struct LiftCase {
        std::string name;
        Sport sport;
        double dryBulbC;
        double relHumidity;
        TimeOfDay hour;
        SkyCondition sky;
        std::string wbgtC; // as shown
        std::string levelLine;
        std::string explanation; // the banner's driver line
        std::vector<std::string> guidance;
    };

    class LiftTest : public testing::TestWithParam<LiftCase> { };

    TEST_P(LiftTest, BannerLogAndPlanShowOneLevel)
    {
        const LiftCase& c = GetParam();
        const FieldReading reading
            = AirportReading(c.sport, c.dryBulbC, c.relHumidity, c.hour, c.sky);
        const Assessment assessment = AssessAirport(reading);
        EXPECT_EQ(assessment.TextOf(FieldResult::WbgtC), c.wbgtC);
        EXPECT_EQ(assessment.LevelLine(), c.levelLine);
        ASSERT_FALSE(assessment.banner.lines.empty());
        EXPECT_EQ(assessment.banner.lines.front(), c.levelLine);
        EXPECT_EQ(assessment.banner.lines.back(), c.explanation);
        EXPECT_EQ(assessment.guidance, c.guidance);

        const PlannedHour planned = PlannedHourOf(reading);
        ASSERT_TRUE(planned.HasResult()) << planned.fault;
        EXPECT_EQ(planned.level, assessment.sport->level.level);
        EXPECT_EQ(planned.levels, assessment.sport->level.levels);
        EXPECT_EQ(planned.guidance, c.guidance);
    }

    INSTANTIATE_TEST_SUITE_P(Sports, LiftTest,
        testing::Values(
            // Humid heat: the dry bulb alone says Low; the WBGT rates 5 of 5.
            LiftCase { "BaseballHumidHeat", Sport::Baseball, 31, 95, TimeOfDay::TwoPm,
                SkyCondition::Sunny, "34.1", "Level 2 of 2: High",
                "WBGT 34.1 °C rates 5 of 5 on its own; Baseball's air-temperature rule alone "
                "would say Low",
                { "\\BaseballHigh.rtf" } },
            LiftCase { "TennisHumidHeat", Sport::Tennis, 31, 95, TimeOfDay::TwoPm,
                SkyCondition::Sunny, "34.1", "Level 3 of 3: Dangerous",
                "WBGT 34.1 °C rates 5 of 5 on its own; Tennis's air-temperature rule alone would "
                "say High Risk",
                { "\\TennisDangerous.rtf" } },
            // Hot and dry: the rule already gives the top; nothing is lifted. The airport's
            // rules see the dry bulb as adjusted for the hour and the sky.
            LiftCase { "BaseballHotAndDry", Sport::Baseball, 35, 30, TimeOfDay::TwoPm,
                SkyCondition::Sunny, "30.8", "Level 2 of 2: High", "Driven by dry bulb 38.0 °C",
                { "\\BaseballHigh.rtf" } },
            // A mild reading keeps the rule's level.
            LiftCase { "BaseballMild", Sport::Baseball, 26, 50, TimeOfDay::TenAm,
                SkyCondition::PartlyCloudy, "24.1", "Level 1 of 2: Low",
                "Driven by dry bulb 27.4 °C", { "\\BaseballLow.rtf" } },
            // Football follows the max hazard itself.
            LiftCase { "FootballHumidHeat", Sport::Football, 31, 95, TimeOfDay::TwoPm,
                SkyCondition::Sunny, "34.1", "Level 5 of 5: Dangerous",
                "Driven by WBGT 34.1 °C and wet bulb 32.0 °C", { "\\FootballDangerous.rtf" } }),
        CaseName<LiftCase>);

    // Over a grid of airport readings: the plan's level is the banner's, and an air-temperature
    // rule never shows less than the top at a max hazard of 4 or 5.
    TEST(Assessment, NoSportReadsBelowTheWbgtsOwnRating)
    {
        int lifted = 0;
        for (const SportEntry& sport : kSports)
            for (double dryBulb = 20; dryBulb <= 42; dryBulb += 1.5)
                for (double humidity = 10; humidity <= 100; humidity += 15)
                    for (const TimeOfDayEntry& hour : { kTimesOfDay[0], kTimesOfDay[7] }) {
                        const FieldReading reading = AirportReading(
                            sport.sport, dryBulb, humidity, hour.hour, SkyCondition::Sunny);
                        const Assessment assessment = AssessAirport(reading);
                        ASSERT_TRUE(assessment.sport.has_value());
                        const GuidanceLevel& level = assessment.sport->level;
                        const bool airRule
                            = sport.sport == Sport::Baseball || sport.sport == Sport::Tennis;
                        if (airRule && *assessment.maxHazard >= 4) {
                            EXPECT_EQ(level.level, level.levels)
                                << sport.caption << ' ' << dryBulb << ' ' << humidity;
                        }
                        if (assessment.sport->ruleLevel)
                            ++lifted;
                        const PlannedHour planned = PlannedHourOf(reading);
                        EXPECT_EQ(planned.level, level.level);
                        EXPECT_EQ(assessment.banner.lines.front(), assessment.LevelLine());
                    }
        EXPECT_GT(lifted, 0);
    }

    // The hour and the sky are kept by name: "11 am" and "12 Noon" share a time value.
    TEST(Assessment, InputsByNameWithTheirNumbersAsGiven)
    {
        const FieldReading reading
            = AirportReading(Sport::Soccer, 31.5, 60, TimeOfDay::Noon, SkyCondition::MostlySunny);
        const std::vector<NamedValue> inputs = AssessAirport(reading).Inputs();
        ASSERT_EQ(inputs.size(), 4u);
        EXPECT_EQ(inputs[0].name, "dry-bulb");
        EXPECT_EQ(inputs[0].text, "31.5");
        EXPECT_TRUE(inputs[0].number);
        EXPECT_EQ(inputs[1].name, "rh");
        EXPECT_EQ(inputs[2].name, "hour");
        EXPECT_EQ(inputs[2].text, "12 Noon");
        EXPECT_FALSE(inputs[2].number);
        EXPECT_EQ(inputs[3].name, "sky");
        EXPECT_EQ(inputs[3].text, "Mostly Sunny");
    }

    // Every shown result under its command-line name, the text without its leading blank.
    TEST(Assessment, ResultsUnderTheirCommandLineNames)
    {
        const FieldReading reading
            = AirportReading(Sport::Tennis, 30, 70, TimeOfDay::OnePm, SkyCondition::Sunny);
        const Outcome<FieldCalculation> calculation
            = CalculateField(WeatherSource::AirportData, reading);
        const Assessment assessment = AssessField(*calculation, reading);
        for (const NamedValue& value : assessment.Results()) {
            bool found = false;
            for (FieldResult result : FieldResultsOf(WeatherSource::AirportData))
                if (ResultName(result) == value.name) {
                    found = true;
                    std::string shown = *calculation->TextOf(result);
                    EXPECT_EQ(value.text, shown.substr(shown.find_first_not_of(' ')));
                }
            EXPECT_TRUE(found) << value.name;
        }
        EXPECT_EQ(assessment.Results().size(), FieldResultsOf(WeatherSource::AirportData).size());
    }

    TEST(Assessment, CalculatorsByTheirCommandLineModels)
    {
        EXPECT_EQ(CalculatorInfo(CalculatorOf(WeatherSource::MannixDigitalPsychrometer)).model,
            "digital");
        EXPECT_EQ(CalculatorInfo(Calculator::DewPointWbgt).model, "dew-point");
        EXPECT_EQ(CalculatorInfo(Calculator::NwsHeatIndex).caption, "Heat Index Calculator");
    }

    // A station's assessment names every reading and result as the command line's station model
    // does, in its order, and rates the sport on the WBGT and the psychrometric wet bulb.
    TEST(Assessment, StationValuesUnderTheCommandLineNames)
    {
        StationReading reading;
        reading.time = { 2023, 7, 15, 0, 0 };
        reading.utcOffsetHours = -4;
        reading.latitudeDeg = 33.7;
        reading.longitudeDeg = -84.4;
        reading.dryBulbC = 27;
        reading.relHumidity = 85;
        reading.windSpeed = 1;
        reading.solarWm2 = 0;
        reading.pressureHpa = 1000;
        reading.urban = true;
        const Outcome<StationWbgtResult> result = ComputeStationWbgt(reading);
        ASSERT_TRUE(result.Ok()) << result.Refusal();
        const Assessment assessment = AssessStation(reading, *result, Sport::Football);

        std::vector<std::string> inputs;
        for (const NamedValue& value : assessment.Inputs())
            inputs.push_back(value.name + "=" + value.text);
        EXPECT_EQ(inputs,
            (std::vector<std::string> { "dry-bulb=27", "rh=85", "time=2023-07-15T00:00",
                "utc-offset=-4", "latitude=33.7", "longitude=-84.4", "wind=1", "wind-height=10",
                "solar=0", "pressure=1000", "urban=1" }));
        std::vector<std::string> results;
        for (const NamedValue& value : assessment.Results())
            results.push_back(value.name);
        EXPECT_EQ(results,
            (std::vector<std::string> { "wbgt-c", "wbgt-f", "wbgt-risk", "wb-hazard", "max-hazard",
                "globe-c", "natural-wet-bulb-c", "psychrometric-wet-bulb-c", "zenith",
                "wind-2m" }));
        // The reference gives a psychrometric wet bulb of 24.93 °C (76.9 °F): the wet-bulb
        // hazard 2 drives Football above the WBGT's 1.
        EXPECT_EQ(assessment.TextOf(FieldResult::WbHazard), "2");
        EXPECT_EQ(assessment.TextOf(FieldResult::WbgtRisk), "1");
        EXPECT_EQ(assessment.LevelLine(), "Level 2 of 5: Moderately High");
        EXPECT_EQ(assessment.guidance, std::vector<std::string> { "\\FootballModeratelyHigh.rtf" });
        EXPECT_EQ(CalculatorInfo(assessment.calculator).model, "station");
        EXPECT_EQ(assessment.banner.lines.back(), "Driven by wet bulb 24.9 °C");
    }

    // No sport: no level, no guidance, and the banner says why.
    TEST(Assessment, StationWithoutASport)
    {
        StationReading reading;
        reading.time = { 2023, 6, 21, 12, 0 };
        reading.utcOffsetHours = -5;
        reading.latitudeDeg = 40;
        reading.longitudeDeg = -75;
        reading.dryBulbC = 30;
        reading.relHumidity = 50;
        reading.solarWm2 = 800;
        const Outcome<StationWbgtResult> result = ComputeStationWbgt(reading);
        ASSERT_TRUE(result.Ok()) << result.Refusal();
        const Assessment assessment = AssessStation(reading, *result, std::nullopt);
        EXPECT_EQ(assessment.LevelLine(), "");
        EXPECT_TRUE(assessment.guidance.empty());
        EXPECT_EQ(assessment.banner.lines,
            std::vector<std::string> { "No sport chosen: no hazard level." });
        EXPECT_EQ(assessment.maxHazard, 5);
    }

    // An event's choices as picked and the points each carries, under the command line's names;
    // the medical marker is no number, and a condition leaves no total.
    TEST(Assessment, EventRiskChoicesPointsAndTotal)
    {
        for (const bool medicalCondition : { false, true }) {
            SCOPED_TRACE(medicalCondition ? "medical condition" : "a total");
            std::vector<EventRiskChoiceMade> chosen;
            EventRiskPoints points;
            for (EventRiskFactor factor : kEventRiskFactors) {
                if (factor == EventRiskFactor::DryBulb)
                    continue; // the WBGT's row is the one chosen
                const std::vector<RiskChoice>& choices = RiskChoices(factor);
                const RiskChoice& choice = factor == EventRiskFactor::Medical && medicalCondition
                    ? choices.back()
                    : choices.front();
                chosen.push_back({ factor, std::string(choice.text) });
                points.Set(factor, std::string(choice.points));
            }
            const EventRiskResult result = ScoreEventRisk(points);
            const Assessment assessment = AssessEventRisk(chosen, result);

            EXPECT_EQ(assessment.calculator, Calculator::EventRisk);
            const std::vector<NamedValue> inputs = assessment.Inputs();
            ASSERT_EQ(inputs.size(), 11U); // Other's reminders are no reading
            EXPECT_EQ(inputs.front().name, "wbgt");
            EXPECT_EQ(inputs.front().text, RiskChoices(EventRiskFactor::WBGT).front().text);
            EXPECT_FALSE(inputs.front().number);
            EXPECT_EQ(inputs.back().name, "medical");

            const std::vector<NamedValue> results = assessment.Results();
            EXPECT_EQ(results.front().name, "wbgt-points");
            EXPECT_EQ(results.front().text, RiskChoices(EventRiskFactor::WBGT).front().points);
            EXPECT_TRUE(results.front().number);
            const auto medical = std::find_if(results.begin(), results.end(),
                [](const NamedValue& value) { return value.name == "medical-points"; });
            ASSERT_NE(medical, results.end());
            EXPECT_EQ(medical->number, !medicalCondition);
            const auto total = std::find_if(results.begin(), results.end(),
                [](const NamedValue& value) { return value.name == "total"; });
            if (medicalCondition) {
                EXPECT_EQ(total, results.end());
            } else {
                ASSERT_NE(total, results.end());
                EXPECT_EQ(total->text, std::to_string(static_cast<int>(*result.total)));
            }
            ASSERT_TRUE(result.document.has_value());
            EXPECT_EQ(assessment.guidance, std::vector<std::string> { *result.document });
            EXPECT_EQ(assessment.LevelLine(), "");
            EXPECT_EQ(assessment.DriverLines(), EventRiskBanner(result).lines);
        }
    }

} // namespace
} // namespace pyrelle
