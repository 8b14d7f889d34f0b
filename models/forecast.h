#pragma once

// The Day Plan from an hourly weather forecast: a week of hours → each day's plan and window.
//
// The flow:
//   a forecast's hours on the venue's clock (records/forecast_file.h reads them from the
//   service's answer, units checked)
//   → ForecastDays: the hours 7 am to 7 pm of each local date become the plan's cells, as a coach
//     would type them (air temperature in °C to a tenth, humidity, the sky named from the cloud
//     cover by SkyFromCloudCover); an hour the forecast lacks, or holds without a value, is
//     named and left empty
//   → PlanForecastDay: PlanDay (models/day_plan.h) on those cells, hour by hour through the
//     airport-data model exactly as the calculators compute it; or, when the switch says so and
//     the hour has radiation and wind, the station model (models/station_wbgt.h)
//   → each day's safest window for the session, by SafestWindow's one rule.
//
// The clock: the hours are the forecast's own local times ("2026-07-09T13:00" is 1 pm that day),
// so a daylight-saving change needs no table of zones. The answer's UTC offset holds at its first
// hour; each step between two listed hours that is not one hour long (02:00 → 03:00 skipped in
// spring, 02:00 listed twice in autumn) moves the offset by the difference. The station model
// needs that offset to place the sun.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/day_plan.h"
#include "models/solar_position.h"
#include "models/station_wbgt.h"
#include "models/vocabulary.h"

namespace pyrelle {

// One hour of a forecast. A value the forecast gives as null is absent.
struct ForecastHour {
    LocalTime time; // the venue's clock
    int utcOffsetSeconds = 0; // the clock's offset from UTC at this hour
    std::optional<double> airTemperatureC;
    std::optional<double> relHumidity; // %
    std::optional<double> cloudCover; // % of the sky
    std::optional<double> windSpeed; // m/s at 10 m
    std::optional<double> solarWm2; // global irradiance on the horizontal
    std::optional<double> pressureHpa; // at the surface
};

struct Forecast {
    double latitudeDeg = 0;
    double longitudeDeg = 0;
    double elevationM = 0;
    std::string timeZone; // "Europe/Berlin", as the answer names it (may be empty)
    std::vector<ForecastHour> hours; // in the answer's order
};

// The NWS sky-cover terms by eighths of the sky: under 1/8 (below 6.25 %) Sunny, 1–2/8 Mostly
// Sunny, 3–5/8 Partly Cloudy, 6–7/8 Cloudy, 8/8 (93.75 % and over) Overcast. Each term takes
// the covers that round to its eighths, so an edge belongs to the cloudier term. Brilliant
// Sunshine and Black Overcast are never inferred. Nothing for a cover outside 0–100 % or not a
// number.
std::optional<SkyCondition> SkyFromCloudCover(double percent);

// The WBGT model a forecast is planned with. The airport-data model is the default: the sport
// bands and the guidance were written for it, and it is the one every calculator and the Day
// Plan use.
enum class ForecastModel { Airport, Station };

// The UTC offset of each of a forecast's hours, listed an hour apart on the local clock: the
// first hour's is `firstOffsetSeconds`, and each step between two listed times that is not one
// hour moves it by the difference (02:00 → 03:00 gains an hour; 02:00 → 02:00 loses one). A
// step of more than two hours is taken as hours missing from the list, the clock unchanged.
std::vector<int> UtcOffsetsAlong(const std::vector<LocalTime>& times, int firstOffsetSeconds);

// One local date of a forecast, on the plan's hour list.
struct ForecastDay {
    LocalTime date; // the hour and minute are 0
    std::array<std::optional<ForecastHour>, kPlanHours> hours;
    DayCells cells; // empty for an hour without a full reading
    std::vector<std::size_t> missingHours; // plan hours the forecast lacks or holds without values
};

// The forecast's dates that have at least one of the plan's hours, in order. A local time listed
// twice (the autumn change) keeps its first hour.
std::vector<ForecastDay> ForecastDays(const Forecast& forecast);

// The date as "2026-07-09", and as "Thursday 9 July 2026".
std::string DateText(const LocalTime& date);
std::string LongDateText(const LocalTime& date);
// "Thu" and "Thursday".
std::string_view WeekdayName(const LocalTime& date, bool shortName);

// The station model's reading for an hour: nothing when the hour lacks radiation, wind, air
// temperature or humidity. Pressure, when absent, from the venue's elevation; the wind measured
// at 10 m; rural.
std::optional<StationReading> StationReadingOf(const Forecast& forecast, const ForecastHour& hour);

struct ForecastDayPlan {
    DayPlan plan; // by the model chosen
    // The station model's WBGT beside the airport model's, for each hour that has radiation and
    // wind and that the model accepts.
    std::array<std::optional<StationWbgtResult>, kPlanHours> station;
    ForecastModel model = ForecastModel::Airport;
};

// Plans one day for the sport (a caption) and a session of `sessionHours` (1 to 6, clamped).
// ForecastModel::Station plans the hours the station model can calculate by it and leaves the
// others without a result, so a window never mixes the two models.
ForecastDayPlan PlanForecastDay(const Forecast& forecast, const ForecastDay& day,
    std::string_view sport, int sessionHours, ForecastModel model = ForecastModel::Airport);

// "no forecast for 1 pm, 2 pm" for a day's missing hours; empty when none is missing.
std::string MissingHoursText(const ForecastDay& day);

} // namespace pyrelle
