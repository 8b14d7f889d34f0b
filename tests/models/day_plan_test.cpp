#include "models/day_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "models/field_calculation.h"
#include "models/hazard_banner.h"

namespace pyrelle {
namespace {

    // ---- The window rule ------------------------------------------------------------------

    // An hour of a window case: a level and a WBGT °F, or no result (kNone).
    struct Hour {
        int level;
        double wbgtF;
    };
    constexpr Hour kNone { 0, 0 };

    struct WindowCase {
        const char* name;
        std::vector<Hour> hours;
        int sessionHours;
        std::optional<std::size_t> first; // none: no window
        int maxLevel = 0;
        double peakWbgtF = 0;
    };

    class SafestWindowTest : public testing::TestWithParam<WindowCase> { };

    TEST_P(SafestWindowTest, ChoosesByLevelThenWbgtThenEarliest)
    {
        const WindowCase& c = GetParam();
        std::vector<std::optional<HourRating>> hours;
        for (const Hour& hour : c.hours)
            hours.push_back(hour.level == 0
                    ? std::nullopt
                    : std::optional<HourRating>({ hour.level, hour.wbgtF }));
        const std::optional<PlanWindow> window = SafestWindow(hours, c.sessionHours);
        ASSERT_EQ(window.has_value(), c.first.has_value());
        if (!window)
            return;
        EXPECT_EQ(window->first, *c.first);
        EXPECT_EQ(window->last, *c.first + static_cast<std::size_t>(c.sessionHours) - 1);
        EXPECT_EQ(window->maxLevel, c.maxLevel);
        EXPECT_EQ(window->peakWbgtF, c.peakWbgtF);
    }

    const Hour kL5 { 5, 95 };

    INSTANTIATE_TEST_SUITE_P(Rule, SafestWindowTest,
        testing::Values(
            // A lower highest level wins over a lower WBGT.
            WindowCase {
                "LevelBeforeWbgt", { { 2, 84 }, { 2, 84 }, { 1, 82.9 }, { 3, 80 } }, 2, 0, 2, 84 },
            // The wet-bulb hazard can make a cool hour level 3: the run avoids it.
            WindowCase { "LevelOfTheWorstHourCounts",
                { { 1, 70 }, { 3, 71 }, { 1, 75 }, { 1, 76 } }, 2, 2, 1, 76 },
            WindowCase { "TieOnLevelLowestPeakWbgt", { { 2, 84.9 }, { 2, 84.1 }, { 2, 83.5 } }, 1,
                2, 2, 83.5 },
            WindowCase { "TieOnLevelAndWbgtEarliest",
                { { 2, 84 }, { 3, 86 }, { 2, 84 }, { 2, 83 } }, 2, 2, 2, 84 },
            WindowCase { "FullTieEarliest", { { 1, 70 }, { 1, 70 }, { 1, 70 } }, 2, 0, 1, 70 },
            WindowCase { "PeakNotSumDecides", { { 1, 60 }, { 1, 80 }, { 1, 79 }, { 1, 79.5 } }, 2,
                2, 1, 79.5 },
            WindowCase { "GapBreaksRun", { { 1, 70 }, kNone, { 1, 75 }, { 1, 76 }, { 2, 84 } }, 2,
                2, 1, 76 },
            WindowCase { "GapsLeaveOnlyWorseRun",
                { { 1, 60 }, kNone, { 1, 61 }, kNone, { 4, 89 }, { 4, 88 } }, 2, 4, 4, 89 },
            WindowCase { "GapsLeaveNoRun", { { 1, 60 }, kNone, { 1, 61 }, kNone, { 1, 62 } }, 2,
                std::nullopt },
            WindowCase { "EveryHourLevelFive",
                { kL5, kL5, { 5, 93 }, { 5, 92.5 }, kL5, kL5, kL5, kL5, kL5, kL5, kL5, kL5, kL5 },
                2, 2, 5, 93 },
            WindowCase { "LengthOne",
                { { 3, 86 }, { 2, 84 }, { 1, 75 }, { 1, 74 }, { 2, 83 }, { 3, 87 }, { 4, 89 },
                    { 4, 89.5 }, { 3, 86 }, { 2, 84 }, { 1, 74 }, { 1, 76 }, { 1, 70 } },
                1, 12, 1, 70 },
            WindowCase { "LengthThirteenTakesTheDay",
                { { 1, 70 }, { 2, 84 }, { 1, 75 }, { 1, 74 }, { 2, 83 }, { 3, 87 }, { 4, 89 },
                    { 5, 91 }, { 3, 86 }, { 2, 84 }, { 1, 74 }, { 1, 76 }, { 1, 70 } },
                13, 0, 5, 91 },
            WindowCase { "LengthThirteenWithAGap",
                { { 1, 70 }, { 2, 84 }, { 1, 75 }, { 1, 74 }, { 2, 83 }, { 3, 87 }, kNone,
                    { 5, 91 }, { 3, 86 }, { 2, 84 }, { 1, 74 }, { 1, 76 }, { 1, 70 } },
                13, std::nullopt },
            WindowCase { "LongerThanTheHoursWithReadings",
                { kNone, kNone, { 1, 70 }, { 1, 71 }, { 1, 72 }, kNone, kNone }, 4, std::nullopt },
            WindowCase { "LongerThanTheList", { { 1, 70 }, { 1, 71 } }, 3, std::nullopt },
            WindowCase { "NoHours", { kNone, kNone, kNone }, 1, std::nullopt },
            WindowCase { "ZeroLength", { { 1, 70 } }, 0, std::nullopt }),
        CaseName<WindowCase>);

    // ---- Hours through the engine ---------------------------------------------------------

    DayCells CellsWith(std::size_t hour, HourCells cells)
    {
        DayCells day;
        day[hour] = std::move(cells);
        return day;
    }

    // The Airport Data calculator's own calculation of one reading.
    FieldCalculation Calculator(
        const char* dryBulbC, const char* rh, std::size_t hour, const char* sky, const char* sport)
    {
        FieldReading reading;
        reading.dryBulbC = ParseLenient(dryBulbC);
        reading.relHumidity = ParseLenient(rh);
        reading.time = kTimesOfDay[hour].hour;
        reading.sky = SkyConditionNamed(sky);
        reading.sport = SportNamed(sport);
        return *CalculateField(WeatherSource::AirportData, reading);
    }

    struct HourCase {
        const char* name;
        const char* dryBulbC;
        const char* dryBulbF; // the same reading in °F, or null
        const char* rh;
        std::size_t hour;
        const char* sky;
        const char* sport;
        const char* wbgtC; // as the calculator writes it
        const char* wbgtF;
        int level; // the sport's level: that of the document the pane ends on
        int levels;
    };

    class PlanHourTest : public testing::TestWithParam<HourCase> { };

    TEST_P(PlanHourTest, MatchesTheAirportDataCalculator)
    {
        const HourCase& c = GetParam();
        const FieldCalculation calculator = Calculator(c.dryBulbC, c.rh, c.hour, c.sky, c.sport);
        std::vector<std::pair<TemperatureUnit, const char*>> units { { TemperatureUnit::Celsius,
            c.dryBulbC } };
        if (c.dryBulbF)
            units.emplace_back(TemperatureUnit::Fahrenheit, c.dryBulbF);
        for (const auto& [unit, air] : units) {
            SCOPED_TRACE(air);
            const DayPlan plan = PlanDay(CellsWith(c.hour, { air, c.rh, c.sky }), unit, c.sport, 1);
            const PlannedHour& hour = plan.hours[c.hour];
            ASSERT_EQ(hour.state, HourState::Planned) << hour.fault;
            EXPECT_EQ(hour.wbgtCText, c.wbgtC);
            EXPECT_EQ(hour.wbgtFText, c.wbgtF);
            EXPECT_EQ(hour.wbgtCText, *calculator.TextOf(FieldResult::WbgtC));
            EXPECT_EQ(hour.wbgtFText, *calculator.TextOf(FieldResult::WbgtF));
            EXPECT_EQ(hour.maxHazard, calculator.maxHazard);
            EXPECT_EQ(hour.guidance, calculator.guidance);
            EXPECT_EQ(hour.level, c.level);
            EXPECT_EQ(hour.levels, c.levels);
            ASSERT_TRUE(plan.window);
            EXPECT_EQ(plan.window->first, c.hour);
            EXPECT_EQ(plan.window->maxLevel, c.level);
            EXPECT_EQ(plan.window->maxHazard, calculator.maxHazard);
        }
    }

    // The worked examples of the airport model's reference table, one sport each.
    INSTANTIATE_TEST_SUITE_P(Engine, PlanHourTest,
        testing::Values(
            HourCase { "NoonSunny", "30", "86", "50", 5, "Sunny", "Soccer", " 29", " 84.3", 4, 5 },
            HourCase { "SevenAmBlackOvercast", "20", "68", "80", 0, "Black Overcast", "Football",
                " 17.4", " 63.3", 1, 5 },
            HourCase { "TwoPmBrilliant", "35", "95", "40", 7, "Brilliant Sunshine",
                "Distance Running", " 32.7", " 90.8", 5, 5 },
            // Tennis's rule alone says Low; the wet bulb rates 4, which lifts it to the top.
            HourCase { "OnePmSaturatedLifted", "25", "77", "100", 6, "Partly Cloudy", "Tennis",
                " 27.6", " 81.7", 3, 3 },
            // -3.5 °F is -19.7222... °C: the model must see that number, not a rounded one.
            HourCase { "FahrenheitNotRounded", "-19.722222222222222", "-3.5", "60", 12, "Cloudy",
                "Baseball", "-19.9", "-3.9", 1, 2 },
            HourCase { "UnknownSportNoGuidance", "28", nullptr, "70", 3, "Mostly Sunny", "Cricket",
                " 28.4", " 83.2", 2, 5 }),
        CaseName<HourCase>);

    // ---- Cells at fault -------------------------------------------------------------------

    struct FaultCase {
        const char* name;
        HourCells cells;
        HourColumn column;
        const char* fault;
    };

    class PlanFaultTest : public testing::TestWithParam<FaultCase> { };

    TEST_P(PlanFaultTest, MarksTheCellAndPlansTheRest)
    {
        const FaultCase& c = GetParam();
        DayCells day;
        for (std::size_t i = 0; i < kPlanHours; ++i)
            day[i] = { "24", "55", "Partly Cloudy" };
        day[6] = c.cells; // 1 pm, between good hours
        const DayPlan plan = PlanDay(day, TemperatureUnit::Celsius, "Soccer", 6);
        const PlannedHour& bad = plan.hours[6];
        EXPECT_EQ(bad.state, HourState::Faulty);
        EXPECT_EQ(bad.faultColumn, c.column);
        EXPECT_EQ(bad.fault, c.fault);
        EXPECT_EQ(plan.FaultyHours(), 1U);
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            if (i != 6) {
                EXPECT_TRUE(plan.hours[i].HasResult()) << HourName(i);
            }
        }
        // Six hours fit before the fault and six after it; with the same readings all day the
        // afternoon's hour values (at most 3.5 °F at 2 pm) beat the morning's (3.9 at 11 am).
        ASSERT_TRUE(plan.window);
        EXPECT_EQ(plan.window->first, 7U);
        EXPECT_EQ(plan.window->last, 12U);
    }

    INSTANTIATE_TEST_SUITE_P(Cells, PlanFaultTest,
        testing::Values(
            FaultCase { "AirNotANumber", { "abc", "50", "Sunny" }, HourColumn::AirTemperature,
                "air temperature: \"abc\" is not a number" },
            FaultCase { "AirWithExponent", { "3e1", "50", "Sunny" }, HourColumn::AirTemperature,
                "air temperature: \"3e1\" is not a number" },
            FaultCase { "AirMissing", { "", "50", "Sunny" }, HourColumn::AirTemperature,
                "air temperature: missing" },
            FaultCase { "HumidityTwoPoints", { "30", "5.0.1", "Sunny" }, HourColumn::RelHumidity,
                "humidity: \"5.0.1\" is not a number" },
            FaultCase { "HumidityMissing", { "30", " ", "Sunny" }, HourColumn::RelHumidity,
                "humidity: missing" },
            FaultCase { "HumidityZeroRefused", { "30", "0", "Sunny" }, HourColumn::RelHumidity,
                "humidity: Relative Humidity must be greater than 0 and at most 150 %" },
            FaultCase { "SkyWrongCase", { "30", "50", "sunny" }, HourColumn::Sky,
                "cloud cover: \"sunny\" is not a cloud cover of the list" },
            FaultCase { "SkyPrompt", { "30", "50", "Cloud Cover" }, HourColumn::Sky,
                "cloud cover: \"Cloud Cover\" is not a cloud cover of the list" },
            FaultCase { "SkyMissing", { "30", "50", "" }, HourColumn::Sky, "cloud cover: missing" },
            FaultCase { "ModelUndefinedRefused", { "-237.3", "50", "Sunny" },
                HourColumn::AirTemperature,
                "air temperature: Dry Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)" }),
        CaseName<FaultCase>);

    // A humidity no instrument gives is planned as the calculator calculates it, with the
    // calculator's warning on the humidity cell; 100 % is no warning.
    TEST(PlanDay, HumidityOverAHundredIsPlannedWithTheCalculatorsWarning)
    {
        DayCells day;
        day[2] = { "30", "150", "Sunny" };
        day[3] = { "30", "100", "Sunny" };
        const DayPlan plan = PlanDay(day, TemperatureUnit::Celsius, "Soccer", 1);
        const PlannedHour& over = plan.hours[2];
        ASSERT_EQ(over.state, HourState::Planned) << over.fault;
        FieldReading reading;
        reading.dryBulbC = 30;
        reading.relHumidity = 150;
        const std::vector<std::string> expected = ReadingWarnings(reading);
        ASSERT_EQ(expected.size(), 1U);
        ASSERT_EQ(over.warnings.size(), 1U);
        EXPECT_EQ(over.warnings[0].column, HourColumn::RelHumidity);
        EXPECT_EQ(over.warnings[0].text, expected[0]);
        EXPECT_EQ(over.wbgtCText,
            *Calculator("30", "150", 2, "Sunny", "Soccer").TextOf(FieldResult::WbgtC));
        EXPECT_TRUE(plan.hours[3].HasResult());
        EXPECT_TRUE(plan.hours[3].warnings.empty());
    }

    // ---- The sport's level --------------------------------------------------------------

    TEST(PlanDay, EmptyHoursAreNotFaults)
    {
        DayCells day;
        day[2] = { " 30 ", "50", " Sunny" }; // blanks around a cell are ignored
        const DayPlan plan = PlanDay(day, TemperatureUnit::Celsius, "Soccer", 2);
        EXPECT_EQ(plan.FaultyHours(), 0U);
        EXPECT_EQ(plan.hours[0].state, HourState::Empty);
        EXPECT_TRUE(plan.hours[2].HasResult());
        EXPECT_FALSE(plan.window);
        EXPECT_EQ(NoWindowText(plan.sessionHours), "No run of 2 hours has readings");
    }

    TEST(PlanDay, SessionLengthIsKeptInItsRange)
    {
        DayCells day;
        for (auto& hour : day)
            hour = { "20", "50", "Cloudy" };
        EXPECT_EQ(PlanDay(day, TemperatureUnit::Celsius, "Soccer", 0).sessionHours, 1);
        EXPECT_EQ(PlanDay(day, TemperatureUnit::Celsius, "Soccer", 9).window->Hours(), 6U);
    }

    TEST(PlanTexts, WindowAndNoWindow)
    {
        EXPECT_EQ(WindowHoursText({ 0, 1, 1, 70, 21 }), "7 am to 8 am");
        EXPECT_EQ(WindowHoursText({ 5, 5, 1, 70, 21 }), "12 Noon");
        EXPECT_EQ(NoWindowText(1), "No run of 1 hour has readings");
        EXPECT_EQ(NoWindowText(6), "No run of 6 hours has readings");
    }

} // namespace
} // namespace pyrelle
