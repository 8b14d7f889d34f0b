#pragma once

// The texts the calculators show, made from their typed results here and nowhere else: the
// screens write them into their boxes, the command line prints them (without the leading
// blank). Each result keeps the precision class and form it has always been shown in:
// FormatSignPadded in 15 digits (double) or 7 (single), FormatPlain for the Celsius results of
// the heat-index and dew-point calculators and for hazard levels.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "models/dew_point.h"
#include "models/field_calculation.h"
#include "models/heat_index_wbgt.h"
#include "models/nws_heat_index.h"
#include "models/readings.h"
#include "models/vocabulary.h"

namespace pyrelle {

// The text shown for one result of a field model, or nothing if it shows no such result; written
// in place into `out` (ShownNumberOf: false, `out` untouched, when not shown) or as a string.
bool ShownNumberOf(const AirportWbgtResult& result, FieldResult shown, NumberText& out);
bool ShownNumberOf(const SlingWbgtResult& result, FieldResult shown, NumberText& out);
bool ShownNumberOf(const MannixWbgtResult& result, FieldResult shown, NumberText& out);
bool ShownNumberOf(const FieldCalculation& calculation, FieldResult result, NumberText& out);
std::optional<std::string> ShownTextOf(const AirportWbgtResult& result, FieldResult shown);
std::optional<std::string> ShownTextOf(const SlingWbgtResult& result, FieldResult shown);
std::optional<std::string> ShownTextOf(const MannixWbgtResult& result, FieldResult shown);

// The texts of `count` results, written in place in their order into out[0], out[1]…, each as
// ShownNumberOf writes it: one call for a row's results. Returns how many were written: fewer
// than `count` when a result is not shown, at which it stops.
std::size_t ShownNumbersOf(const FieldCalculation& calculation, const FieldResult* results,
    std::size_t count, NumberText* out);

// The value the text shown for one result of a field calculation reads back as; nothing if its
// source shows no such result or its text is empty.
std::optional<double> ShownValueOf(const FieldCalculation& calculation, FieldResult result);
// The same value written into `value` (left as it was, and false, when there is none), for the
// engine's own read-backs on every row.
bool ReadShownValue(const FieldCalculation& calculation, FieldResult result, double& value);

// The text shown for one result of a field calculation, or nothing if its source shows no such
// result.
std::optional<std::string> ShownTextOf(const FieldCalculation& calculation, FieldResult result);

// Every result's text, in the order a screen writes them.
std::vector<ShownText> ShownTexts(const FieldCalculation& calculation);
std::vector<ShownText> ShownTexts(const HeatIndexWbgtResult& result); // WbgtF, WbgtC
std::vector<ShownText> ShownTexts(const NwsHeatIndexResult& result); // HeatIndexC
std::vector<ShownText> ShownTexts(const DewPointWbgtResult& result); // WetBulbC, WbgtC

} // namespace pyrelle
