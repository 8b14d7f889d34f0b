#include "models/forecast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace pyrelle {
namespace {

    // ---- Cloud cover to sky, by eighths ----------------------------------------------------
    // The NWS sky-cover terms: under 1/8 Sunny, 1-2/8 Mostly Sunny, 3-5/8 Partly Cloudy, 6-7/8
    // Cloudy, 8/8 Overcast; an eighth is 12.5 %, and a cover belongs to the eighths it rounds to.

    struct SkyCase {
        const char* name;
        double percent;
        std::optional<SkyCondition> sky;
    };

    class SkyFromCloudCoverTest : public testing::TestWithParam<SkyCase> { };

    TEST_P(SkyFromCloudCoverTest, NamesTheTermOfTheEighths)
    {
        EXPECT_EQ(SkyFromCloudCover(GetParam().percent), GetParam().sky);
    }

    INSTANTIATE_TEST_SUITE_P(Edges, SkyFromCloudCoverTest,
        testing::Values(SkyCase { "Clear", 0, SkyCondition::Sunny },
            SkyCase { "JustUnderOneEighth", 6.249, SkyCondition::Sunny },
            SkyCase { "OneEighth", 6.25, SkyCondition::MostlySunny },
            SkyCase { "JustUnderThreeEighths", 31.249, SkyCondition::MostlySunny },
            SkyCase { "ThreeEighths", 31.25, SkyCondition::PartlyCloudy },
            SkyCase { "JustUnderSixEighths", 68.749, SkyCondition::PartlyCloudy },
            SkyCase { "SixEighths", 68.75, SkyCondition::Cloudy },
            SkyCase { "JustUnderEightEighths", 93.749, SkyCondition::Cloudy },
            SkyCase { "EightEighths", 93.75, SkyCondition::Overcast },
            SkyCase { "FullyCovered", 100, SkyCondition::Overcast },
            SkyCase { "Negative", -0.1, std::nullopt }, SkyCase { "OverFull", 100.1, std::nullopt },
            SkyCase { "NotANumber", std::nan(""), std::nullopt }),
        CaseName<SkyCase>);

    TEST(SkyFromCloudCoverTest, NeverInfersTheExtremes)
    {
        for (int tenths = 0; tenths <= 1000; ++tenths) {
            const std::optional<SkyCondition> sky = SkyFromCloudCover(tenths / 10.0);
            ASSERT_TRUE(sky) << tenths;
            EXPECT_NE(*sky, SkyCondition::BrilliantSunshine) << tenths;
            EXPECT_NE(*sky, SkyCondition::BlackOvercast) << tenths;
        }
    }

    // ---- The clock through a daylight-saving change ---------------------------------------

    LocalTime At(int day, int hour) { return LocalTime { 2026, 3, day, hour, 0 }; }

    struct OffsetCase {
        const char* name;
        std::vector<LocalTime> times;
        std::vector<int> offsets; // from a first offset of 3600
    };

    class UtcOffsetsTest : public testing::TestWithParam<OffsetCase> { };

    TEST_P(UtcOffsetsTest, FollowsTheListedClock)
    {
        EXPECT_EQ(UtcOffsetsAlong(GetParam().times, 3600), GetParam().offsets);
    }

    INSTANTIATE_TEST_SUITE_P(Clocks, UtcOffsetsTest,
        testing::Values(
            OffsetCase { "Steady", { At(28, 23), At(29, 0), At(29, 1) }, { 3600, 3600, 3600 } },
            // 02:00 does not exist on the spring morning: the clock gains an hour.
            OffsetCase {
                "SpringSkipsAnHour", { At(29, 1), At(29, 3), At(29, 4) }, { 3600, 7200, 7200 } },
            // 02:00 comes twice on the autumn morning: the clock loses an hour.
            OffsetCase { "AutumnRepeatsAnHour", { At(29, 1), At(29, 2), At(29, 2), At(29, 3) },
                { 3600, 3600, 0, 0 } },
            // Half a day missing from the list is a gap, not a change of clock.
            OffsetCase {
                "GapInTheList", { At(29, 1), At(29, 13), At(29, 14) }, { 3600, 3600, 3600 } }),
        CaseName<OffsetCase>);

    // ---- Days and plans -------------------------------------------------------------------

    Forecast TwoDays()
    {
        Forecast forecast;
        forecast.latitudeDeg = 40;
        forecast.longitudeDeg = -75;
        for (int day = 9; day <= 10; ++day) {
            for (int hour = 0; hour < 24; ++hour) {
                ForecastHour h;
                h.time = LocalTime { 2026, 7, day, hour, 0 };
                h.utcOffsetSeconds = -4 * 3600;
                h.airTemperatureC = 20 + hour * 0.55 + 0.02;
                h.relHumidity = 55;
                h.cloudCover = 40;
                forecast.hours.push_back(h);
            }
        }
        return forecast;
    }

    TEST(ForecastDaysTest, TakesSevenAmToSevenPmOfEachDate)
    {
        const std::vector<ForecastDay> days = ForecastDays(TwoDays());
        ASSERT_EQ(days.size(), 2u);
        EXPECT_EQ(DateText(days[1].date), "2026-07-10");
        EXPECT_TRUE(days[0].missingHours.empty());
        // 7 am is the list's first hour: 20 + 7 * 0.55 + 0.02 = 23.87, to a tenth as typed.
        EXPECT_EQ(days[0].cells[0].airTemperature, "23.9");
        EXPECT_EQ(days[0].cells[0].relHumidity, "55");
        EXPECT_EQ(days[0].cells[0].sky, "Partly Cloudy");
        ASSERT_TRUE(days[0].hours[12]);
        EXPECT_EQ(days[0].hours[12]->time.hour, 19);
    }

    TEST(ForecastDaysTest, NamesTheHoursWithoutAFullReading)
    {
        Forecast forecast = TwoDays();
        forecast.hours[13].relHumidity.reset(); // 1 pm of the first day, a null humidity
        forecast.hours.erase(forecast.hours.begin() + 15); // 3 pm of the first day, not listed
        const std::vector<ForecastDay> days = ForecastDays(forecast);
        ASSERT_EQ(days.size(), 2u);
        EXPECT_EQ(MissingHoursText(days[0]), "no forecast for 1 pm, 3 pm");
        EXPECT_TRUE(days[0].cells[6].airTemperature.empty());
        EXPECT_EQ(MissingHoursText(days[1]), "");
        // The plan keeps the other hours; the window cannot span the missing ones.
        const ForecastDayPlan plan = PlanForecastDay(forecast, days[0], "Soccer", 6);
        EXPECT_EQ(plan.plan.hours[6].state, HourState::Empty);
        EXPECT_EQ(plan.plan.FaultyHours(), 0u);
        ASSERT_TRUE(plan.plan.window);
        EXPECT_EQ(plan.plan.window->first, 0u);
        EXPECT_EQ(plan.plan.window->last, 5u);
    }

    // A value no weather gives (the forecast file refuses it; a forecast made in code may hold
    // it) reaches the model whole, as if typed: never cut short into another number.
    TEST(ForecastDaysTest, AReadingIsWrittenWhole)
    {
        Forecast forecast = TwoDays();
        forecast.hours[7].airTemperatureC = 1e300;
        const std::vector<ForecastDay> days = ForecastDays(forecast);
        EXPECT_EQ(days[0].cells[0].airTemperature.size(), 303u);
        EXPECT_EQ(days[0].cells[0].airTemperature.substr(0, 4), "1000");
        const ForecastDayPlan plan = PlanForecastDay(forecast, days[0], "Soccer", 2);
        EXPECT_EQ(plan.plan.hours[0].wbgtCText.find("nan"), std::string::npos);
    }

    TEST(ForecastDaysTest, WeekdaysAndLongDates)
    {
        EXPECT_EQ(LongDateText(LocalTime { 2026, 7, 9, 0, 0 }), "Thursday 9 July 2026");
        EXPECT_EQ(WeekdayName(LocalTime { 2000, 2, 29, 0, 0 }, true), "Tue");
        EXPECT_EQ(WeekdayName(LocalTime { 1969, 12, 31, 0, 0 }, false), "Wednesday");
    }

    TEST(PlanForecastDayTest, AirportModelPlansTheCellsAsTheDayPlanDoes)
    {
        const Forecast forecast = TwoDays();
        const ForecastDay day = ForecastDays(forecast)[0];
        const ForecastDayPlan planned = PlanForecastDay(forecast, day, "Soccer", 2);
        const DayPlan direct = PlanDay(day.cells, TemperatureUnit::Celsius, "Soccer", 2);
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            EXPECT_EQ(planned.plan.hours[i].wbgtFText, direct.hours[i].wbgtFText) << i;
            EXPECT_EQ(planned.plan.hours[i].level, direct.hours[i].level) << i;
        }
        ASSERT_TRUE(planned.plan.window && direct.window);
        EXPECT_EQ(planned.plan.window->first, direct.window->first);
        // Without radiation and wind no station WBGT stands beside it.
        for (const auto& station : planned.station)
            EXPECT_FALSE(station);
    }

    TEST(PlanForecastDayTest, StationModelPlansTheHoursThatHaveSunAndWind)
    {
        Forecast forecast = TwoDays();
        for (ForecastHour& hour : forecast.hours) {
            hour.windSpeed = 3;
            hour.solarWm2 = hour.time.hour >= 6 && hour.time.hour <= 20 ? 600 : 0;
        }
        forecast.hours[7].solarWm2.reset(); // 7 am of the first day: no radiation
        const ForecastDay day = ForecastDays(forecast)[0];
        const ForecastDayPlan airport = PlanForecastDay(forecast, day, "Soccer", 1);
        const ForecastDayPlan station
            = PlanForecastDay(forecast, day, "Soccer", 1, ForecastModel::Station);
        EXPECT_FALSE(airport.station[0]);
        ASSERT_TRUE(airport.station[5]);
        // The station plan takes the station model's WBGT, to a tenth.
        EXPECT_EQ(station.plan.hours[0].state, HourState::Empty);
        ASSERT_TRUE(station.plan.hours[5].HasResult());
        EXPECT_DOUBLE_EQ(station.plan.hours[5].wbgtC, RoundHalfEven(airport.station[5]->wbgtC, 1));
        // Its pressure, with none forecast, is the standard atmosphere's at the venue.
        const std::optional<StationReading> reading = StationReadingOf(forecast, *day.hours[5]);
        ASSERT_TRUE(reading);
        EXPECT_DOUBLE_EQ(reading->pressureHpa, PressureAtElevation(0));
        EXPECT_DOUBLE_EQ(reading->utcOffsetHours, -4);
        ASSERT_TRUE(station.plan.window);
        EXPECT_GE(station.plan.window->first, 1u);
    }

} // namespace
} // namespace pyrelle
