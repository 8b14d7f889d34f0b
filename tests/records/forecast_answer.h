#pragma once

// Forecast answers in the service's documented shape, made for the tests: a week of hours with a
// day's warming and cooling, and knobs for the faults a real answer can carry. No test asks the
// real service.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pyrelle::fixtures {

struct AnswerShape {
    double latitude = 51.5;
    double longitude = -0.125;
    double elevation = 20;
    std::string timeZone = "Europe/London";
    int utcOffsetSeconds = 3600;
    int year = 2026;
    int month = 7;
    int firstDay = 6; // a Monday
    int days = 7;
    std::string temperatureUnit = "°C";
    bool stationValues = true; // wind, radiation and pressure as well
    // Local clock times ("2026-03-29T02:00") to leave out of the list, or to list twice.
    std::vector<std::string> skipped;
    std::vector<std::string> repeated;
};

inline std::string ClockText(int year, int month, int day, int hour)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:00", year, month, day, hour);
    return text;
}

// The hour's air temperature: 18 °C at 4 am rising to 32 °C at 4 pm, a little warmer each day.
inline double AirAt(int dayIndex, int hour)
{
    const double pi = std::acos(-1.0);
    return std::round((25 + 7 * std::sin((hour - 10) * pi / 12) + 0.5 * dayIndex) * 10) / 10;
}

inline nlohmann::json MakeAnswerJson(const AnswerShape& shape)
{
    using nlohmann::json;
    json times = json::array();
    json air = json::array(), humidity = json::array(), cloud = json::array(), wind = json::array(),
         solar = json::array(), pressure = json::array();
    const double pi = std::acos(-1.0);
    for (int d = 0; d < shape.days; ++d) {
        for (int h = 0; h < 24; ++h) {
            const std::string clock = ClockText(shape.year, shape.month, shape.firstDay + d, h);
            bool skip = false;
            for (const std::string& s : shape.skipped)
                skip = skip || s == clock;
            if (skip)
                continue;
            int copies = 1;
            for (const std::string& r : shape.repeated)
                copies += r == clock ? 1 : 0;
            for (int c = 0; c < copies; ++c) {
                times.push_back(clock);
                air.push_back(AirAt(d, h));
                humidity.push_back(std::round(70 - 25 * std::sin((h - 10) * pi / 12)));
                cloud.push_back((h * 13 + d * 29) % 101);
                wind.push_back(2.5 + (h % 5) * 0.5);
                solar.push_back(
                    std::round(std::max(0.0, 850 * std::sin((h - 6) * pi / 14)) * 10) / 10);
                pressure.push_back(1012.5);
            }
        }
    }
    json hourly = { { "time", times }, { "temperature_2m", air },
        { "relative_humidity_2m", humidity }, { "cloud_cover", cloud } };
    json units = { { "time", "iso8601" }, { "temperature_2m", shape.temperatureUnit },
        { "relative_humidity_2m", "%" }, { "cloud_cover", "%" } };
    if (shape.stationValues) {
        hourly["wind_speed_10m"] = wind;
        hourly["shortwave_radiation"] = solar;
        hourly["surface_pressure"] = pressure;
        units["wind_speed_10m"] = "m/s";
        units["shortwave_radiation"] = "W/m²";
        units["surface_pressure"] = "hPa";
    }
    return { { "latitude", shape.latitude }, { "longitude", shape.longitude },
        { "generationtime_ms", 0.5 }, { "utc_offset_seconds", shape.utcOffsetSeconds },
        { "timezone", shape.timeZone }, { "timezone_abbreviation", "BST" },
        { "elevation", shape.elevation }, { "hourly_units", units }, { "hourly", hourly } };
}

inline std::string MakeAnswer(const AnswerShape& shape = {})
{
    return MakeAnswerJson(shape).dump();
}

} // namespace pyrelle::fixtures
