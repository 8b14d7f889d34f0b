#pragma once

// The day plan's files: a CSV of hourly readings read, and the plan written as CSV, JSON and an
// SVG chart. The Day Plan screen and `pyrelle-calc plan` read and write through these same
// functions, so a file and a plan read and write alike in both.
//
//   CSV rows (the airport batch's columns: dry-bulb or dry-bulb-f, rh, hour, sky; an optional
//   date) → ReadPlanCsv: one day's cells per date, a row at fault named by its line and skipped
//   → PlanDay (models/day_plan.h) → the window and the table, as text, JSON, CSV or an SVG chart.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/day_plan.h"
#include "records/io.h"

namespace pyrelle::calc {

struct PlanRowProblem {
    long line = 0; // of the file, from 1
    std::string message;
    // The row's hour (an index into the hour list) and date, when they could be read.
    std::optional<std::size_t> hour;
    std::string date;
};

// A column of the plan ("dry-bulb", "rh", "hour", "sky", "date", "dry-bulb-f") and the header's
// own name for it ("Temp").
struct PlanColumnMapping {
    std::string column;
    std::string header;
};

// Whether `name` is one of the plan's columns, as PlanColumnMapping::column names them.
bool IsPlanColumnName(std::string_view name);

// A plan CSV as read. Days are in the order their dates first appear; a file without a date
// column holds one day, under the empty date.
struct PlanCsv {
    TemperatureUnit unit = TemperatureUnit::Celsius; // dry-bulb or dry-bulb-f
    bool hasDates = false;
    std::vector<std::string> dates;
    std::vector<DayCells> days; // one per date
    std::vector<PlanRowProblem> problems; // rows skipped, in file order
    std::vector<std::string> ignoredColumns; // columns the plan does not read
    std::string fatal; // a bad header, or reading cut short; nothing to plan when set before rows

    // The index of `date` among dates, or dates.size().
    std::size_t DayOf(std::string_view date) const;
};

// Reads a whole plan CSV. The header names its columns in any case ("Dry-Bulb", "RH"), or as
// `columnMappings` map them (a mapping outranks the default name). A row at fault (a hour that is
// not a listed name, a bad date, an hour given twice for one date, a wrong number of fields, a
// stray quote, a reading over the field limit) is recorded and skipped; a column the plan does not
// read may be as long as a row.
PlanCsv ReadPlanCsv(
    Input& input, char delimiter = ',', const std::vector<PlanColumnMapping>& columnMappings = {});

// The most a plan file or a paste may hold: a year of hourly readings is about 300 KB.
inline constexpr std::size_t kPlanFileLimit = 20 * 1000 * 1000;

// Reads the plan CSV at `path`: only a regular file (a named pipe, a device or a folder could
// block or never end), opened without waiting on anything, and at most kPlanFileLimit bytes.
// Refused with `fatal` set and nothing read otherwise: "cannot be read: ...", "is not a regular
// file ...", "is 23.5 MB; a plan file may be at most 20 MB".
PlanCsv ReadPlanFile(const std::string& path, char delimiter = ',',
    const std::vector<PlanColumnMapping>& columnMappings = {});

// "is 23.5 MB; a plan file may be at most 20 MB" (`what`: "a plan file", "a paste").
std::string TooLargeText(std::size_t bytes, std::string_view what);

// Whether `text` is a date written YYYY-MM-DD that exists in the calendar.
bool IsPlanDate(std::string_view text);

// The colour of a sport's level `level` of `levels` in the chart, the grid and the PDF.
struct Rgb {
    int red;
    int green;
    int blue;
};
Rgb LevelColour(int level, int levels);

// What a plan is written with: the day's cells, its date (may be empty), sport and unit.
struct PlanContext {
    const DayCells* cells = nullptr;
    std::string date;
    std::string sport;
    TemperatureUnit unit = TemperatureUnit::Celsius;
};

// The table as CSV, the import's columns first so that it reads back in:
// [date,]hour,dry-bulb|dry-bulb-f,rh,sky,wbgt-c,wbgt-f,max-hazard,level,levels,guidance,error
std::string PlanTableCsv(const DayPlan& plan, const PlanContext& context);

// The window as a sentence: "Safest 2 hours: 7 am to 8 am, level 2 of 5, peak WBGT 21.3 °C
// (70.3 °F)", or the NoWindowText.
std::string PlanWindowText(const DayPlan& plan);

// The plan as one JSON object: the window's first-hour and last-hour, its highest max-hazard (the
// calculator's rating) and level (the sport's, of levels), peak-wbgt-c and peak-wbgt-f, and the
// hours.
std::string PlanJson(const DayPlan& plan, const PlanContext& context);

// The chart as a standalone SVG document: WBGT by hour in the plan's unit, each hour's column in
// its level's colour with the level written under it, a key of the levels, the window hatched.
std::string PlanChartSvg(const DayPlan& plan, const PlanContext& context);

// "2 of 5": a sport's level of its levels; and an hour's guidance documents, by name, ";" between.
std::string PlanLevelText(int level, int levels);
std::string PlanGuidanceText(const PlannedHour& hour);

} // namespace pyrelle::calc
