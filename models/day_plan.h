#pragma once

// The day plan: a day's hourly readings from 7 am to 7 pm → each hour's playing-field WBGT and
// hazard level → the safest window for a session of 1 to 6 hours.
//
// The flow:
//   cell texts of one hour (air temperature, humidity, cloud cover)
//   → checked: a reading is an optional minus and digits with at most one point; a cloud cover is
//     one of the list's names, exactly; an hour with no cell filled is empty, not at fault
//   → the hour's texts as the Airport Data calculator's boxes hold them
//   → CalculateField (models/field_calculation.h): the model, the read-backs, the ratings and the
//     sport's guidance, exactly as that calculator computes them; the calculators' warnings for
//     readings no instrument gives (models/hazard_banner.h), and their refusals
//   → per hour: WBGT °C and °F as written, the max hazard, the guidance documents, and the sport's
//     level as the calculator's banner shows it (AssessSport, models/assessment.h)
//   → SafestWindow over the hours that have a result, on the sport's levels
//
// The window rule: among the runs of N consecutive hours that all have a result, the run whose
// highest level is lowest; among those, the one whose highest WBGT is lowest; then the earliest.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/hazard.h"
#include "models/temperature_units.h"
#include "models/vocabulary.h"

namespace pyrelle {

inline constexpr std::size_t kPlanHours = kTimesOfDay.size(); // "7 am" to "7 pm"
inline constexpr int kMinSessionHours = 1;
inline constexpr int kMaxSessionHours = 6;

// One hour's cells as typed, pasted or imported. Blanks around a text are ignored.
struct HourCells {
    std::string airTemperature; // in the plan's unit
    std::string relHumidity; // %
    std::string sky; // a cloud-cover name: "Sunny"
};

using DayCells = std::array<HourCells, kPlanHours>;

enum class HourColumn { AirTemperature, RelHumidity, Sky };

enum class HourState {
    Empty, // no cell filled: no reading for this hour
    Planned, // a result
    Faulty, // a cell is missing, not a number, not a listed name, or refused by the model
};

struct HourWarning {
    HourColumn column = HourColumn::RelHumidity;
    std::string text;
};

struct PlannedHour {
    TimeOfDay hour = TimeOfDay::SevenAm;
    HourState state = HourState::Empty;

    // Faulty: the cell at fault and what is wrong with it ("humidity: \"abc\" is not a number").
    HourColumn faultColumn = HourColumn::AirTemperature;
    std::string fault;

    // Planned: the WBGT as the calculator writes it (" 29", " 84.3") and as the numbers those
    // texts read back as; the max hazard; the sport's guidance documents (each "\Name.rtf", in
    // load order; empty for a sport that has none at this reading); the sport's level, `level` of
    // `levels`.
    std::string wbgtCText;
    std::string wbgtFText;
    double wbgtC = 0;
    double wbgtF = 0;
    HazardLevel maxHazard = 1;
    std::vector<std::string> guidance;
    int level = 1;
    int levels = 5;
    // Planned: the calculators' warnings for a reading no instrument gives (a humidity over
    // 100 %), each with the cell it is about. They never stop the hour being planned.
    std::vector<HourWarning> warnings;

    bool HasResult() const { return state == HourState::Planned; }
};

// Hours `first` to `last` (indices into the hour list, inclusive).
struct PlanWindow {
    std::size_t first = 0;
    std::size_t last = 0;
    int maxLevel = 1; // the highest sport's level in the window
    int levels = 5; // of the sport's scale
    HazardLevel maxHazard = 1; // the highest max hazard in the window
    double peakWbgtF = 0; // the highest WBGT in the window
    double peakWbgtC = 0; // the highest WBGT in °C in the window

    std::size_t Hours() const { return last - first + 1; }
};

struct DayPlan {
    std::array<PlannedHour, kPlanHours> hours;
    int sessionHours = 2;
    std::optional<PlanWindow> window; // none when no run of sessionHours has results

    std::size_t FaultyHours() const;
};

// What the window rule sees of an hour with a result.
struct HourRating {
    int level = 1;
    double wbgtF = 0;
};

// The safest run of `sessionHours` consecutive hours among `hours` (nothing for an hour without a
// result), by the rule above; nothing when no run has results throughout or `sessionHours` is
// below 1. peakWbgtC is left 0: the caller that has °C values fills it.
std::optional<PlanWindow> SafestWindow(
    const std::vector<std::optional<HourRating>>& hours, int sessionHours);

// The plan's safest window over its hours' ratings (plan.sessionHours long), with the highest °C
// WBGT and max hazard of its hours and its sport's number of levels.
std::optional<PlanWindow> PlanWindowOf(
    const DayPlan& plan, const std::vector<std::optional<HourRating>>& ratings);

// Plans the day for the sport (a sport caption; any other text plans without guidance) and a
// session of `sessionHours` hours (1 to 6; clamped into that range).
DayPlan PlanDay(
    const DayCells& cells, TemperatureUnit unit, std::string_view sport, int sessionHours);

// The WBGT range a chart of the plan shows, in `unit`: whole degrees that take in the band edges
// (78 to 93 °F) and every hour's WBGT with 2 °F to spare.
struct ChartRange {
    double low;
    double high;
};
ChartRange PlanChartRange(const DayPlan& plan, TemperatureUnit unit);

// "No run of 3 hours has readings" ("1 hour" for one).
std::string NoWindowText(int sessionHours);

// "7 am to 8 am" ("7 am" for a window of one hour).
std::string WindowHoursText(const PlanWindow& window);

// The name of an hour of the list: "7 am", "12 Noon".
std::string_view HourName(std::size_t index);

// The column's name in fault texts and tables: "air temperature", "humidity", "cloud cover".
std::string_view HourColumnName(HourColumn column);

// Whether `text` is a reading (after blanks at either end are dropped): an optional minus, then
// digits with at most one decimal point, at least one digit.
bool IsReadingText(std::string_view text);

} // namespace pyrelle
