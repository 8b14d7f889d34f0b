#include "models/day_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "models/assessment.h"
#include "models/field_calculation.h"
#include "models/hazard_banner.h"

namespace pyrelle {

namespace {

    std::string_view Trimmed(std::string_view text)
    {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    // `text` quoted for a fault: at most 40 bytes, control bytes shown as "?".
    std::string Quoted(std::string_view text)
    {
        std::string quoted = "\"";
        for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            quoted += byte < 0x20 || byte == 0x7f ? '?' : text[i];
        }
        if (text.size() > 40)
            quoted += "...";
        return quoted + "\"";
    }

    std::string FaultText(HourColumn column, std::string_view what)
    {
        return std::string(HourColumnName(column)) + ": " + std::string(what);
    }

    // ---- The engine, in one place ----------------------------------------------------------
    //
    // An hour is calculated as the Airport Data calculator calculates one reading: its typed
    // reading goes to CalculateField, which runs the model, reads the shown values back, rates
    // them and chooses the guidance. Nothing of that is repeated here.

    struct HourRefusal {
        HourColumn blamed;
        std::string text;
    };

    // Fills the hour's results, or says which cell the engine refused and why.
    std::optional<HourRefusal> CalculateHour(PlannedHour& planned, double dryBulbC,
        std::string_view relHumidity, std::size_t hour, std::string_view skyName,
        std::string_view sport)
    {
        FieldReading reading;
        reading.dryBulbC = dryBulbC;
        reading.relHumidity = ParseLenient(relHumidity);
        reading.time = kTimesOfDay[hour].hour;
        reading.sky = SkyConditionNamed(skyName);
        reading.sport = SportNamed(sport);

        const Outcome<FieldCalculation> outcome
            = CalculateField(WeatherSource::AirportData, reading);
        if (!outcome) {
            const HourColumn blamed = outcome.Blamed() == RefusedReading::RelHumidity
                ? HourColumn::RelHumidity
                : outcome.Blamed() == RefusedReading::CloudCover ? HourColumn::Sky
                                                                 : HourColumn::AirTemperature;
            return HourRefusal { blamed, outcome.Refusal() };
        }
        const FieldCalculation& calculation = *outcome;
        planned.wbgtCText = std::string(calculation.TextOf(FieldResult::WbgtC).value_or(""));
        planned.wbgtFText = std::string(calculation.TextOf(FieldResult::WbgtF).value_or(""));
        planned.wbgtC = ParseStrict(planned.wbgtCText).value_or(0);
        planned.wbgtF = ParseStrict(planned.wbgtFText).value_or(0);
        planned.maxHazard = calculation.maxHazard;
        planned.guidance = calculation.guidance;
        // The level the calculator's banner shows for this reading; without a sport, the max
        // hazard on its own scale.
        planned.level = calculation.maxHazard;
        planned.levels = 5;
        if (reading.sport) {
            const GuidanceLevel level = AssessSport(*reading.sport, calculation).level;
            planned.level = level.level;
            planned.levels = level.levels;
        }
        // An hour's reading is a dry bulb and a humidity: of the calculators' warnings only the
        // humidity's can apply.
        for (std::string& warning : ReadingWarnings(reading))
            planned.warnings.push_back({ HourColumn::RelHumidity, std::move(warning) });
        return std::nullopt;
    }

    // ---------------------------------------------------------------------------------------

    PlannedHour PlanHour(
        const HourCells& cells, std::size_t index, TemperatureUnit unit, std::string_view sport)
    {
        PlannedHour planned;
        planned.hour = kTimesOfDay[index].hour;
        const std::string_view air = Trimmed(cells.airTemperature);
        const std::string_view humidity = Trimmed(cells.relHumidity);
        const std::string_view sky = Trimmed(cells.sky);
        if (air.empty() && humidity.empty() && sky.empty())
            return planned;

        planned.state = HourState::Faulty;
        const auto fault = [&](HourColumn column, const std::string& what) {
            planned.faultColumn = column;
            planned.fault = FaultText(column, what);
            return planned;
        };
        // Cells in the calculator's order: dry bulb, humidity, cloud cover.
        if (air.empty())
            return fault(HourColumn::AirTemperature, "missing");
        if (!IsReadingText(air))
            return fault(HourColumn::AirTemperature, Quoted(air) + " is not a number");
        if (humidity.empty())
            return fault(HourColumn::RelHumidity, "missing");
        if (!IsReadingText(humidity))
            return fault(HourColumn::RelHumidity, Quoted(humidity) + " is not a number");
        if (sky.empty())
            return fault(HourColumn::Sky, "missing");
        if (!LookUpSkyValue(sky))
            return fault(HourColumn::Sky, Quoted(sky) + " is not a cloud cover of the list");

        const double typed = ParseLenient(air);
        const double dryBulbC
            = unit == TemperatureUnit::Celsius ? typed : FahrenheitToCelsius(typed);
        if (auto refusal = CalculateHour(planned, dryBulbC, humidity, index, sky, sport))
            return fault(refusal->blamed, refusal->text);

        planned.state = HourState::Planned;
        return planned;
    }

} // namespace

std::size_t DayPlan::FaultyHours() const
{
    return static_cast<std::size_t>(std::count_if(hours.begin(), hours.end(),
        [](const PlannedHour& hour) { return hour.state == HourState::Faulty; }));
}

std::optional<PlanWindow> SafestWindow(
    const std::vector<std::optional<HourRating>>& hours, int sessionHours)
{
    if (sessionHours < 1 || static_cast<std::size_t>(sessionHours) > hours.size())
        return std::nullopt;
    const auto length = static_cast<std::size_t>(sessionHours);
    std::optional<PlanWindow> best;
    for (std::size_t first = 0; first + length <= hours.size(); ++first) {
        PlanWindow window;
        window.first = first;
        window.last = first + length - 1;
        bool complete = true;
        for (std::size_t i = first; i <= window.last && complete; ++i) {
            if (!hours[i]) {
                complete = false;
                break;
            }
            if (i == first || hours[i]->level > window.maxLevel)
                window.maxLevel = hours[i]->level;
            if (i == first || hours[i]->wbgtF > window.peakWbgtF)
                window.peakWbgtF = hours[i]->wbgtF;
        }
        if (!complete)
            continue;
        // Strictly better only: a tie keeps the earlier run.
        if (!best || window.maxLevel < best->maxLevel
            || (window.maxLevel == best->maxLevel && window.peakWbgtF < best->peakWbgtF))
            best = window;
    }
    return best;
}

std::optional<PlanWindow> PlanWindowOf(
    const DayPlan& plan, const std::vector<std::optional<HourRating>>& ratings)
{
    std::optional<PlanWindow> window = SafestWindow(ratings, plan.sessionHours);
    if (!window)
        return window;
    // The highest °C WBGT of the window (its own rounding, so taken on its own).
    window->peakWbgtC = plan.hours[window->first].wbgtC;
    window->maxHazard = plan.hours[window->first].maxHazard;
    window->levels = plan.hours[window->first].levels;
    for (std::size_t i = window->first; i <= window->last; ++i) {
        window->peakWbgtC = std::max(window->peakWbgtC, plan.hours[i].wbgtC);
        window->maxHazard = std::max(window->maxHazard, plan.hours[i].maxHazard);
    }
    return window;
}

DayPlan PlanDay(
    const DayCells& cells, TemperatureUnit unit, std::string_view sport, int sessionHours)
{
    DayPlan plan;
    plan.sessionHours = std::clamp(sessionHours, kMinSessionHours, kMaxSessionHours);
    std::vector<std::optional<HourRating>> ratings(kPlanHours);
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        plan.hours[i] = PlanHour(cells[i], i, unit, sport);
        if (plan.hours[i].HasResult())
            ratings[i] = HourRating { plan.hours[i].level, plan.hours[i].wbgtF };
    }
    plan.window = PlanWindowOf(plan, ratings);
    return plan;
}

namespace {
    double InUnit(double fahrenheit, TemperatureUnit unit)
    {
        return unit == TemperatureUnit::Celsius ? FahrenheitToCelsius(fahrenheit) : fahrenheit;
    }
} // namespace

ChartRange PlanChartRange(const DayPlan& plan, TemperatureUnit unit)
{
    double lowF = 78;
    double highF = 93;
    for (const PlannedHour& hour : plan.hours) {
        if (hour.HasResult()) {
            lowF = std::min(lowF, hour.wbgtF - 2);
            highF = std::max(highF, hour.wbgtF + 2);
        }
    }
    return { std::floor(InUnit(lowF, unit)), std::ceil(InUnit(highF, unit)) };
}

std::string NoWindowText(int sessionHours)
{
    return "No run of " + std::to_string(sessionHours) + (sessionHours == 1 ? " hour" : " hours")
        + " has readings";
}

std::string WindowHoursText(const PlanWindow& window)
{
    if (window.first == window.last)
        return std::string(HourName(window.first));
    return std::string(HourName(window.first)) + " to " + std::string(HourName(window.last));
}

std::string_view HourName(std::size_t index)
{
    return index < kTimesOfDay.size() ? kTimesOfDay[index].name : std::string_view();
}

std::string_view HourColumnName(HourColumn column)
{
    switch (column) {
    case HourColumn::AirTemperature:
        return "air temperature";
    case HourColumn::RelHumidity:
        return "humidity";
    case HourColumn::Sky:
        break;
    }
    return "cloud cover";
}

bool IsReadingText(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace pyrelle
