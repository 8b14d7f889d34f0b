#pragma once

// A weather forecast as the forecast service answers it, and as it is saved: a JSON object with
// the venue (latitude, longitude, elevation, timezone, utc_offset_seconds), the units of its hourly
// values (hourly_units) and the hours themselves (hourly: time, then one array per value, each as
// long as time). The program and `pyrelle-calc` read and ask for forecasts through these same
// functions, so both refuse the same answers in the same words.
//
//   the answer's bytes → ReadForecastJson: JSON parsed (nlohmann::json, Debian's
//   nlohmann-json3-dev), the units checked against those asked for, every time read as a local
//   clock time, the UTC offsets followed through a daylight-saving change (models/forecast.h)
//   → Forecast → ForecastDays and PlanForecastDay (models/forecast.h).
//
// Asked for, and required: temperature_2m in °C, relative_humidity_2m in %, cloud_cover in %.
// Read when present, for the station model: wind_speed_10m in m/s, shortwave_radiation in W/m²,
// surface_pressure in hPa. A value in another unit, or outside what the weather can give (air
// −90 to 60 °C, humidity and cloud 0 to 100 %, wind 0 to 120 m/s, sun 0 to 1 500 W/m², pressure
// 300 to 1 100 hPa), refuses the whole answer; a null value leaves that hour without it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/forecast.h"

namespace pyrelle::records {

struct ForecastRead {
    std::optional<Forecast> forecast;
    std::string error; // why the answer was refused, in words; empty when read
};

// Reads an answer or a saved forecast. Refused: not JSON ("the forecast is not valid JSON: ...
// at byte 12"), not an object, a required field or array absent or of the wrong kind, arrays of
// different lengths, a unit other than asked ("temperature_2m is in °F; the forecast must give
// °C"), a time that is not a clock time, times not in order, no hour at all.
ForecastRead ReadForecastJson(std::string_view text);

// The most a forecast file may hold: a week of hours is about 20 KB.
inline constexpr std::size_t kForecastFileLimit = 5 * 1000 * 1000;

// Reads the forecast file at `path`: a regular file only, at most kForecastFileLimit bytes, as
// the plan's files are read.
ForecastRead ReadForecastFile(const std::string& path);

// The forecast service's address when none is set: Open-Meteo's forecast API.
inline constexpr std::string_view kDefaultForecastBase = "https://api.open-meteo.com/v1/forecast";
// The environment variable that names another base address (a local server in the tests).
inline constexpr const char* kForecastBaseVariable = "PYRELLE_FORECAST_URL";

// The base address: the environment variable's value when set and not empty, else the default.
std::string ForecastBase();

// Whether the latitude (−90 to 90) and longitude (−180 to 180) may be asked for; the refusal in
// words otherwise.
std::optional<std::string> CheckCoordinates(double latitudeDeg, double longitudeDeg);

// The request for a venue's 7-day hourly forecast: `base` followed by the query. Only the
// coordinates (to 4 decimals, about 10 m) and the values asked for are sent.
std::string ForecastRequestUrl(std::string_view base, double latitudeDeg, double longitudeDeg);

// Whether a base address may be used: http or https, no spaces or control bytes.
bool IsForecastBase(std::string_view base);

// The week as CSV, one line an hour of each day:
// date,weekday,hour,air-c,rh,sky,wbgt-c,wbgt-f,max-hazard,level,levels,in-window,station-wbgt-c
// (an hour without a forecast has its results empty; in-window is 1 or 0).
std::string ForecastWeekCsv(
    const std::vector<ForecastDay>& days, const std::vector<ForecastDayPlan>& plans);

// Why a fetch failed, as both front ends tell it.
enum class FetchFailure {
    Offline, // no route, the name unknown, the network down
    Refused, // nothing listens at the address
    TimedOut, // no whole answer within the time allowed
    HttpStatus, // an answer other than 200 OK
    TooLarge, // more than kForecastFileLimit bytes
    Other, // anything else, with the library's own words
};

// How long a fetch may take in all.
inline constexpr int kForecastTimeoutSeconds = 10;

// "Cannot reach the forecast service at api.example.org: ..." and the like, one sentence each.
// `host` is the address's host (and port); `status` the HTTP status for HttpStatus; `detail` the
// library's words for Other.
std::string FetchFailureText(
    FetchFailure failure, std::string_view host, int status = 0, std::string_view detail = {});

// "The forecast service's answer cannot be used: " and ReadForecastJson's error.
std::string MalformedAnswerText(const std::string& error);

// The host (and port) of an address: "127.0.0.1:8080" of "http://127.0.0.1:8080/v1/forecast".
std::string HostOf(std::string_view address);

} // namespace pyrelle::records
