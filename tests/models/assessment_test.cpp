// One calculation, one level: the banner's level line, the log's level, the day plan's hour and
// the lift of the air-temperature rules all come from the same assessment.

#include "models/assessment.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace pyrelle
