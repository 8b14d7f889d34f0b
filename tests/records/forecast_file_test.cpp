#include "records/forecast_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../models/case_name.h"
#include "forecast_answer.h"

namespace pyrelle::records {
namespace {

    using pyrelle::fixtures::AnswerShape;
    using pyrelle::fixtures::MakeAnswer;
    using pyrelle::fixtures::MakeAnswerJson;

    TEST(ForecastFileTest, ReadsANormalWeek)
    {
        const ForecastRead read = ReadForecastJson(MakeAnswer());
        ASSERT_TRUE(read.forecast) << read.error;
        const Forecast& forecast = *read.forecast;
        EXPECT_EQ(forecast.hours.size(), 168u);
        EXPECT_DOUBLE_EQ(forecast.latitudeDeg, 51.5);
        EXPECT_EQ(forecast.timeZone, "Europe/London");
        EXPECT_EQ(forecast.hours[13].time.hour, 13);
        EXPECT_EQ(forecast.hours[13].utcOffsetSeconds, 3600);
        EXPECT_TRUE(forecast.hours[13].solarWm2);
        const std::vector<ForecastDay> days = ForecastDays(forecast);
        ASSERT_EQ(days.size(), 7u);
        for (const ForecastDay& day : days)
            EXPECT_TRUE(day.missingHours.empty()) << DateText(day.date);
        EXPECT_EQ(WeekdayName(days[3].date, false), "Thursday");
    }

    // Each answer shows one fault; the whole answer is refused with words that name it.
    struct RefusedCase {
        const char* name;
        std::string answer;
        std::string error;
    };

    std::string Edited(const std::function<void(nlohmann::json&)>& edit, AnswerShape shape = {})
    {
        nlohmann::json answer = MakeAnswerJson(shape);
        edit(answer);
        return answer.dump();
    }

    AnswerShape InFahrenheit()
    {
        AnswerShape shape;
        shape.temperatureUnit = "°F";
        return shape;
    }

    class ForecastRefusedTest : public testing::TestWithParam<RefusedCase> { };

    TEST_P(ForecastRefusedTest, RefusesWithTheCause)
    {
        const ForecastRead read = ReadForecastJson(GetParam().answer);
        EXPECT_FALSE(read.forecast);
        EXPECT_EQ(read.error, GetParam().error);
    }

    INSTANTIATE_TEST_SUITE_P(Answers, ForecastRefusedTest,
        testing::Values(RefusedCase { "Empty", "", "the forecast is not valid JSON (at byte 1)" },
            RefusedCase { "CutShort", MakeAnswer().substr(0, 300),
                "the forecast is not valid JSON (at byte 301)" },
            RefusedCase { "HtmlErrorPage", "<html>Bad gateway</html>",
                "the forecast is not valid JSON (at byte 1)" },
            RefusedCase { "NotAnObject", "[1, 2]", "the forecast is not a JSON object" },
            RefusedCase { "ServiceRefusal",
                R"({"error": true, "reason": "Latitude must be in range of -90 to 90°."})",
                "the forecast service refused the request: \"Latitude must be in range of -90 to "
                "90°.\"" },
            RefusedCase { "TemperatureInFahrenheit", MakeAnswer(InFahrenheit()),
                "temperature_2m is in \"°F\"; the forecast must give °C" },
            RefusedCase { "WindInKilometresAnHour",
                Edited([](nlohmann::json& a) { a["hourly_units"]["wind_speed_10m"] = "km/h"; }),
                "wind_speed_10m is in \"km/h\"; the forecast must give m/s" },
            RefusedCase { "UnitNotSaid",
                Edited([](nlohmann::json& a) { a["hourly_units"].erase("cloud_cover"); }),
                "the forecast does not say the unit of cloud_cover" },
            RefusedCase { "NoHumidity",
                Edited([](nlohmann::json& a) { a["hourly"].erase("relative_humidity_2m"); }),
                "the forecast has no relative_humidity_2m" },
            RefusedCase { "ShortArray",
                Edited([](nlohmann::json& a) { a["hourly"]["cloud_cover"].erase(5); }),
                "the forecast's cloud_cover does not hold one value for each of its 168 hours" },
            RefusedCase { "TextForANumber",
                Edited([](nlohmann::json& a) { a["hourly"]["temperature_2m"][31] = "hot"; }),
                "the forecast's temperature_2m at 2026-07-07 7:00 (\"\"hot\"\") is not a number" },
            RefusedCase { "HumidityOverFull",
                Edited([](nlohmann::json& a) { a["hourly"]["relative_humidity_2m"][0] = 100.5; }),
                "the forecast's relative_humidity_2m at 2026-07-06 0:00 (\"100.5\") is outside 0 "
                "to 100 %" },
            RefusedCase { "ImpossibleHeat",
                Edited([](nlohmann::json& a) { a["hourly"]["temperature_2m"][1] = 1e300; }),
                "the forecast's temperature_2m at 2026-07-06 1:00 (\"1e+300\") is outside -90 to "
                "60 °C" },
            RefusedCase { "BadTime",
                Edited([](nlohmann::json& a) { a["hourly"]["time"][2] = "2026-02-30T02:00"; }),
                "the forecast's time 3 (\"2026-02-30T02:00\") is not a local time written "
                "YYYY-MM-DDTHH:MM" },
            RefusedCase { "NoOffset",
                Edited([](nlohmann::json& a) { a.erase("utc_offset_seconds"); }),
                "the forecast has no utc_offset_seconds (the venue's clock)" },
            RefusedCase { "LatitudeOutOfRange",
                Edited([](nlohmann::json& a) { a["latitude"] = 91; }),
                "the forecast's latitude must be from -90 to 90" },
            RefusedCase { "NoHours", Edited([](nlohmann::json& a) {
                             for (auto& [key, values] : a["hourly"].items())
                                 values = nlohmann::json::array();
                         }),
                "the forecast holds no hour" }),
        CaseName<RefusedCase>);

    TEST(ForecastFileTest, NullValuesLeaveTheirHoursMissing)
    {
        const std::string answer = Edited([](nlohmann::json& a) {
            // The third day (index 2), 10 am and 11 am: no temperature; noon: no cloud cover.
            a["hourly"]["temperature_2m"][48 + 10] = nullptr;
            a["hourly"]["temperature_2m"][48 + 11] = nullptr;
            a["hourly"]["cloud_cover"][48 + 12] = nullptr;
        });
        const ForecastRead read = ReadForecastJson(answer);
        ASSERT_TRUE(read.forecast) << read.error;
        const std::vector<ForecastDay> days = ForecastDays(*read.forecast);
        ASSERT_EQ(days.size(), 7u);
        EXPECT_EQ(MissingHoursText(days[2]), "no forecast for 10 am, 11 am, 12 Noon");
        EXPECT_EQ(MissingHoursText(days[3]), "");
    }

    TEST(ForecastFileTest, SpringChangeInsideTheWeek)
    {
        // Berlin, 29 March 2026: 02:00 CET becomes 03:00 CEST.
        AnswerShape shape;
        shape.latitude = 52.52;
        shape.longitude = 13.41;
        shape.timeZone = "Europe/Berlin";
        shape.month = 3;
        shape.firstDay = 26;
        shape.days = 6;
        shape.utcOffsetSeconds = 3600;
        shape.skipped = { "2026-03-29T02:00" };
        const ForecastRead read = ReadForecastJson(MakeAnswer(shape));
        ASSERT_TRUE(read.forecast) << read.error;
        const std::vector<ForecastDay> days = ForecastDays(*read.forecast);
        ASSERT_EQ(days.size(), 6u);
        for (const ForecastDay& day : days)
            EXPECT_TRUE(day.missingHours.empty()) << DateText(day.date);
        // 7 am local before and after the change: an hour less ahead of UTC before it.
        EXPECT_EQ(days[2].hours[0]->utcOffsetSeconds, 3600);
        EXPECT_EQ(days[3].hours[0]->utcOffsetSeconds, 7200);
        const std::optional<StationReading> after
            = StationReadingOf(*read.forecast, *days[3].hours[5]);
        ASSERT_TRUE(after);
        EXPECT_DOUBLE_EQ(after->utcOffsetHours, 2);
    }

    TEST(ForecastFileTest, SouthernVenueThroughTheAutumnChange)
    {
        // Sydney, 5 April 2026: 03:00 AEDT becomes 02:00 AEST, so 02:00 is listed twice.
        AnswerShape shape;
        shape.latitude = -33.87;
        shape.longitude = 151.21;
        shape.timeZone = "Australia/Sydney";
        shape.month = 4;
        shape.firstDay = 2;
        shape.utcOffsetSeconds = 39600;
        shape.repeated = { "2026-04-05T02:00" };
        const ForecastRead read = ReadForecastJson(MakeAnswer(shape));
        ASSERT_TRUE(read.forecast) << read.error;
        EXPECT_EQ(read.forecast->hours.size(), 169u);
        const std::vector<ForecastDay> days = ForecastDays(*read.forecast);
        ASSERT_EQ(days.size(), 7u);
        EXPECT_EQ(days[2].hours[5]->utcOffsetSeconds, 39600);
        EXPECT_EQ(days[3].hours[5]->utcOffsetSeconds, 36000);
        // Noon in Sydney: the sun stands high in the north, and the station model plans it.
        const ForecastDayPlan plan
            = PlanForecastDay(*read.forecast, days[3], "Soccer", 2, ForecastModel::Station);
        ASSERT_TRUE(plan.station[5]);
        EXPECT_TRUE(plan.station[5]->sunUp);
        EXPECT_LT(plan.station[5]->zenithDeg, 50);
        EXPECT_TRUE(plan.plan.window);
    }

    // The week's windows are those of day plans built by hand from the same hours, as a coach
    // would type them into the Day Plan.
    TEST(ForecastFileTest, WeekWindowsMatchDayPlansOfTheSameHours)
    {
        const ForecastRead read = ReadForecastJson(MakeAnswer());
        ASSERT_TRUE(read.forecast) << read.error;
        const std::vector<ForecastDay> days = ForecastDays(*read.forecast);
        const nlohmann::json answer = MakeAnswerJson({});
        const char* const skyByEighths[] = { "Sunny", "Mostly Sunny", "Mostly Sunny",
            "Partly Cloudy", "Partly Cloudy", "Partly Cloudy", "Cloudy", "Cloudy", "Overcast" };
        for (int hours = 1; hours <= 6; ++hours) {
            for (std::size_t d = 0; d < days.size(); ++d) {
                DayCells typed;
                for (std::size_t i = 0; i < kPlanHours; ++i) {
                    const std::size_t at = d * 24 + 7 + i;
                    char air[16];
                    std::snprintf(air, sizeof air, "%.1f",
                        answer["hourly"]["temperature_2m"][at].get<double>());
                    typed[i].airTemperature = air;
                    typed[i].relHumidity
                        = std::to_string(answer["hourly"]["relative_humidity_2m"][at].get<int>());
                    const int cover = answer["hourly"]["cloud_cover"][at].get<int>();
                    typed[i].sky = skyByEighths[(cover * 8 + 50) / 100];
                }
                const DayPlan byHand = PlanDay(typed, TemperatureUnit::Celsius, "Soccer", hours);
                const DayPlan fromForecast
                    = PlanForecastDay(*read.forecast, days[d], "Soccer", hours).plan;
                ASSERT_EQ(byHand.window.has_value(), fromForecast.window.has_value());
                ASSERT_TRUE(byHand.window);
                EXPECT_EQ(byHand.window->first, fromForecast.window->first) << d << " " << hours;
                EXPECT_EQ(byHand.window->maxLevel, fromForecast.window->maxLevel);
                EXPECT_DOUBLE_EQ(byHand.window->peakWbgtF, fromForecast.window->peakWbgtF);
            }
        }
    }

    TEST(ForecastFileTest, FilesAreReadOnlyWhenRegularAndSmall)
    {
        char folder[] = "/tmp/pyrelle-forecast-XXXXXX";
        ASSERT_TRUE(::mkdtemp(folder));
        const std::string saved = std::string(folder) + "/saved.json";
        std::ofstream(saved) << MakeAnswer();
        EXPECT_TRUE(ReadForecastFile(saved).forecast);

        const std::string pipe = std::string(folder) + "/pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        EXPECT_EQ(ReadForecastFile(pipe).error,
            "is not a regular file (a pipe, a device or a folder); only a saved forecast can be "
            "read");
        EXPECT_EQ(ReadForecastFile(std::string(folder) + "/absent.json").error,
            "cannot be read: No such file or directory");
        const std::string large = std::string(folder) + "/large.json";
        {
            std::ofstream out(large);
            out << std::string(kForecastFileLimit + 1, ' ');
        }
        EXPECT_EQ(ReadForecastFile(large).error, "is too large for a forecast (at most 5 MB)");
        for (const std::string& path : { saved, pipe, large })
            std::remove(path.c_str());
        ::rmdir(folder);
    }

    TEST(ForecastRequestTest, SendsOnlyTheCoordinatesAndTheValuesAsked)
    {
        EXPECT_EQ(ForecastRequestUrl("http://127.0.0.1:8080/v1/forecast", -33.868, 151.2093),
            "http://127.0.0.1:8080/v1/forecast?latitude=-33.8680&longitude=151.2093"
            "&hourly=temperature_2m,relative_humidity_2m,cloud_cover,wind_speed_10m,"
            "shortwave_radiation,surface_pressure&wind_speed_unit=ms&timezone=auto"
            "&forecast_days=7");
        EXPECT_TRUE(IsForecastBase("https://api.open-meteo.com/v1/forecast"));
        EXPECT_FALSE(IsForecastBase("file:///etc/passwd"));
        EXPECT_FALSE(IsForecastBase("http://host/x?y=1"));
        EXPECT_FALSE(IsForecastBase("http://host/a b"));
        EXPECT_EQ(CheckCoordinates(-90, 180), std::nullopt);
        EXPECT_EQ(CheckCoordinates(0, -180.5), "longitude must be from -180 to 180");
        EXPECT_EQ(CheckCoordinates(std::nan(""), 0), "latitude must be from -90 to 90");
    }

} // namespace
} // namespace pyrelle::records
