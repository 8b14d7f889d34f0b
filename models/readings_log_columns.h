#pragma once

// The columns of the readings log's exports (the log screen's CSV and `pyrelle-calc log`): the
// entry's own fields around the command line's input and result names, so a school's script reads
// both with the same names. A value an entry does not have is the empty text.

#include <array>
#include <string_view>

namespace pyrelle::logcolumns {

// Before the values.
inline constexpr std::array<std::string_view, 5> kLeading { "time", "venue", "recorder", "model",
    "sport" };

// The inputs and results of every calculator under the command line's names, inputs first. The
// event safety choices are kept in the log but not exported: two of their names ("time",
// "venue") are the entry's own; their points and total are.
inline constexpr std::array<std::string_view, 38> kValues {
    "dry-bulb",
    "wet-bulb",
    "rh",
    "heat-index",
    "dew-point",
    "hour",
    "sky",
    "wet-bulb-c",
    "adj-wet-bulb-c",
    "adj-dry-bulb-c",
    "adj-rh",
    "dry-bulb-plus-rh",
    "adj-dry-bulb-plus-rh",
    "heat-index-c",
    "wbgt-c",
    "dry-bulb-f",
    "wet-bulb-f",
    "adj-wet-bulb-f",
    "adj-dry-bulb-f",
    "wbgt-f",
    "wbgt-risk",
    "wb-hazard",
    "max-hazard",
    "guidance",
    "wbgt-points",
    "air-temp-points",
    "duration-points",
    "intensity-points",
    "acclimatization-points",
    "ability-points",
    "age-points",
    "drinks-points",
    "time-points",
    "surface-points",
    "venue-points",
    "medical-points",
    "total",
    "document",
};

// Kept with an entry's results for its heat record, not exported: the lines that explain its
// level (the action and the driver) and its warnings, one per line.
inline constexpr std::string_view kExplanation = "explanation";
inline constexpr std::string_view kWarnings = "warnings";

// After the values.
inline constexpr std::array<std::string_view, 2> kTrailing { "level", "note" };

} // namespace pyrelle::logcolumns
