#include "models/forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "models/assessment.h"

namespace pyrelle {

namespace {

    // Days from 1970-01-01 to the date (the proleptic Gregorian calendar), by Howard Hinnant's
    // days_from_civil algorithm.
    long long DaysFromCivil(int year, int month, int day)
    {
        const int y = year - (month <= 2 ? 1 : 0);
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yearOfEra = y - era * 400;
        const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
    }

    long long MinutesOf(const LocalTime& time)
    {
        return DaysFromCivil(time.year, time.month, time.day) * 1440 + time.hour * 60 + time.minute;
    }

    bool SameDate(const LocalTime& a, const LocalTime& b)
    {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }

    // The plan hour a clock hour is, or nothing outside 7 am to 7 pm (and off the full hour).
    std::optional<std::size_t> PlanHourOf(const LocalTime& time)
    {
        if (time.minute != 0)
            return std::nullopt;
        // The list runs 7 am to 7 pm, an hour apart.
        if (time.hour < 7 || time.hour >= 7 + static_cast<int>(kPlanHours))
            return std::nullopt;
        return static_cast<std::size_t>(time.hour - 7);
    }

    std::string Tenths(double value)
    {
        // Room for any double written out in full, so no reading is cut short.
        char text[400];
        std::snprintf(text, sizeof text, "%.1f", RoundHalfEven(value, 1));
        return text;
    }

    bool HasFullReading(const ForecastHour& hour)
    {
        return hour.airTemperatureC && hour.relHumidity && hour.cloudCover
            && SkyFromCloudCover(*hour.cloudCover);
    }

    // An hour planned by the station model, as PlanDay fills an hour of the airport model.
    PlannedHour StationPlannedHour(
        std::size_t index, const StationWbgtResult& result, double dryBulbC, std::string_view sport)
    {
        PlannedHour planned;
        planned.hour = kTimesOfDay[index].hour;
        planned.state = HourState::Planned;
        planned.wbgtC = RoundHalfEven(result.wbgtC, 1);
        planned.wbgtF = RoundHalfEven(result.wbgtF, 1);
        planned.wbgtCText = " " + Tenths(result.wbgtC);
        planned.wbgtFText = " " + Tenths(result.wbgtF);
        const StationHazards hazards = RateStationHazards(result);
        planned.maxHazard = hazards.maxHazard;
        planned.level = hazards.maxHazard;
        planned.levels = 5;
        if (const std::optional<Sport> chosen = SportNamed(sport)) {
            planned.guidance = ChooseStationGuidance(*chosen, result, hazards, dryBulbC).Names();
            const GuidanceLevel level
                = AssessStationSport(*chosen, result, hazards, dryBulbC).level;
            planned.level = level.level;
            planned.levels = level.levels;
        }
        return planned;
    }

    std::string_view SkyNameOf(SkyCondition sky)
    {
        for (const SkyConditionEntry& entry : kSkyConditions) {
            if (entry.condition == sky)
                return entry.name;
        }
        return {};
    }

} // namespace

std::vector<int> UtcOffsetsAlong(const std::vector<LocalTime>& times, int firstOffsetSeconds)
{
    std::vector<int> offsets;
    offsets.reserve(times.size());
    int offset = firstOffsetSeconds;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0) {
            // Local minutes past the last hour beyond the hour that passed: the clock's jump.
            // A step of more than two hours is a gap in the list, not a change of the clock.
            const long long step = MinutesOf(times[i]) - MinutesOf(times[i - 1]);
            if (step >= 0 && step <= 120)
                offset += static_cast<int>((step - 60) * 60);
        }
        offsets.push_back(offset);
    }
    return offsets;
}

std::optional<SkyCondition> SkyFromCloudCover(double percent)
{
    if (!(percent >= 0 && percent <= 100))
        return std::nullopt;
    // Eighths, each edge (6.25 %, 31.25 %, ...) going to the cloudier term.
    const double eighths = percent / 12.5;
    if (eighths < 0.5)
        return SkyCondition::Sunny;
    if (eighths < 2.5)
        return SkyCondition::MostlySunny;
    if (eighths < 5.5)
        return SkyCondition::PartlyCloudy;
    if (eighths < 7.5)
        return SkyCondition::Cloudy;
    return SkyCondition::Overcast;
}

std::vector<ForecastDay> ForecastDays(const Forecast& forecast)
{
    std::vector<ForecastDay> days;
    std::vector<std::array<bool, kPlanHours>> listed;
    for (const ForecastHour& hour : forecast.hours) {
        const std::optional<std::size_t> index = PlanHourOf(hour.time);
        if (!index)
            continue;
        if (days.empty() || !SameDate(days.back().date, hour.time)) {
            // The answer lists its hours in order; a date met again starts no second day.
            const auto known = std::find_if(days.begin(), days.end(),
                [&](const ForecastDay& day) { return SameDate(day.date, hour.time); });
            if (known != days.end())
                continue;
            ForecastDay day;
            day.date = hour.time;
            day.date.hour = 0;
            day.date.minute = 0;
            days.push_back(std::move(day));
        }
        ForecastDay& day = days.back();
        if (day.hours[*index])
            continue; // the autumn change's second 2 am, should it ever fall in the plan's hours
        day.hours[*index] = hour;
    }
    for (ForecastDay& day : days) {
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            if (!day.hours[i] || !HasFullReading(*day.hours[i])) {
                day.missingHours.push_back(i);
                continue;
            }
            const ForecastHour& hour = *day.hours[i];
            day.cells[i].airTemperature = Tenths(*hour.airTemperatureC);
            // A humidity is forecast in whole percent; a fraction, should one come, is kept.
            const double humidity = *hour.relHumidity;
            day.cells[i].relHumidity = humidity == std::floor(humidity) && std::fabs(humidity) < 1e6
                ? std::to_string(static_cast<long long>(humidity))
                : Tenths(humidity);
            day.cells[i].sky = std::string(SkyNameOf(*SkyFromCloudCover(*hour.cloudCover)));
        }
    }
    return days;
}

std::string DateText(const LocalTime& date)
{
    char text[16];
    std::snprintf(
        text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

std::string_view WeekdayName(const LocalTime& date, bool shortName)
{
    static constexpr std::array<std::string_view, 7> kNames
        = { "Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday" };
    // 1970-01-01 was a Thursday.
    const long long days = DaysFromCivil(date.year, date.month, date.day);
    const auto weekday = static_cast<std::size_t>(((days % 7) + 7) % 7);
    return shortName ? kNames[weekday].substr(0, 3) : kNames[weekday];
}

std::string LongDateText(const LocalTime& date)
{
    static constexpr std::array<std::string_view, 12> kMonths = { "January", "February", "March",
        "April", "May", "June", "July", "August", "September", "October", "November", "December" };
    const auto month = static_cast<std::size_t>(std::clamp(date.month, 1, 12) - 1);
    return std::string(WeekdayName(date, false)) + " " + std::to_string(date.day) + " "
        + std::string(kMonths[month]) + " " + std::to_string(date.year);
}

std::optional<StationReading> StationReadingOf(const Forecast& forecast, const ForecastHour& hour)
{
    if (!hour.airTemperatureC || !hour.relHumidity || !hour.windSpeed || !hour.solarWm2)
        return std::nullopt;
    StationReading reading;
    reading.time = hour.time;
    reading.utcOffsetHours = hour.utcOffsetSeconds / 3600.0;
    reading.latitudeDeg = forecast.latitudeDeg;
    reading.longitudeDeg = forecast.longitudeDeg;
    reading.dryBulbC = *hour.airTemperatureC;
    reading.relHumidity = *hour.relHumidity;
    reading.windSpeed = *hour.windSpeed;
    reading.windHeightM = 10;
    reading.solarWm2 = *hour.solarWm2;
    reading.pressureHpa
        = hour.pressureHpa ? *hour.pressureHpa : PressureAtElevation(forecast.elevationM);
    reading.urban = false;
    return reading;
}

ForecastDayPlan PlanForecastDay(const Forecast& forecast, const ForecastDay& day,
    std::string_view sport, int sessionHours, ForecastModel model)
{
    ForecastDayPlan result;
    result.model = model;
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        if (!day.hours[i])
            continue;
        if (const std::optional<StationReading> reading
            = StationReadingOf(forecast, *day.hours[i])) {
            if (const Outcome<StationWbgtResult> outcome = ComputeStationWbgt(*reading))
                result.station[i] = *outcome;
        }
    }
    if (model == ForecastModel::Airport) {
        result.plan = PlanDay(day.cells, TemperatureUnit::Celsius, sport, sessionHours);
        return result;
    }

    DayPlan& plan = result.plan;
    plan.sessionHours = std::clamp(sessionHours, kMinSessionHours, kMaxSessionHours);
    std::vector<std::optional<HourRating>> ratings(kPlanHours);
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        plan.hours[i].hour = kTimesOfDay[i].hour;
        if (!result.station[i])
            continue;
        plan.hours[i]
            = StationPlannedHour(i, *result.station[i], *day.hours[i]->airTemperatureC, sport);
        ratings[i] = HourRating { plan.hours[i].level, plan.hours[i].wbgtF };
    }
    plan.window = PlanWindowOf(plan, ratings);
    return result;
}

std::string MissingHoursText(const ForecastDay& day)
{
    if (day.missingHours.empty())
        return {};
    std::string text = "no forecast for ";
    for (std::size_t i = 0; i < day.missingHours.size(); ++i)
        text += (i ? ", " : "") + std::string(HourName(day.missingHours[i]));
    return text;
}

} // namespace pyrelle
