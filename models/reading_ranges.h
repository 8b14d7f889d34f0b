#pragma once

// The physical range of every reading a calculator takes. A reading outside it is refused before
// any model sees it, with the range in the message, so that the screens, the Day Plan and the
// command line refuse it alike, and no formula or chart is ever handed an absurd number (a dry
// bulb of -273.16 °C or 100 000 °C, a 20-digit number).
//
// The limits enclose every reading a field can give and nothing more:
//   air temperature, wet bulb, dew point   -90 to 60 °C: colder and hotter than any air measured
//                                          at the Earth's surface
//   heat index                             -90 to 100 °C: the air's range, with room above for
//                                          humid heat feeling hotter than the air
//   relative humidity                      above 0, up to 150 %: no air is perfectly dry; over
//                                          100 % is still calculated, with the calculators'
//                                          warning that no instrument gives it; beyond 150 % is
//                                          no reading at all
// The weather station's readings have ranges of their own (models/station_wbgt.h).

#include <optional>
#include <string_view>
#include <vector>

#include "models/outcome.h"
#include "models/readings.h"

namespace pyrelle {

struct ReadingRange {
    FieldInput input;
    double low;
    double high; // inclusive
    bool lowIncluded; // whether `low` itself is in range
    std::string_view message; // says the range, in the reading's units
};

// The range of a number input (every FieldInput but Time and Sky); nothing for those two.
std::optional<ReadingRange> RangeOf(FieldInput input);

// The first input of `required` (in its order) whose value in `reading` lies outside its range,
// or nothing. Missing inputs are not this function's concern.
std::optional<ReadingRange> FirstOutOfRange(
    const std::vector<RequiredInput>& required, const FieldReading& reading);

// A refusal for the first input of `required` out of its range, with the range's message and
// blaming that input; nothing when all are in range.
template <typename T>
std::optional<Outcome<T>> RefuseOutOfRange(
    const std::vector<RequiredInput>& required, const FieldReading& reading)
{
    if (const std::optional<ReadingRange> outside = FirstOutOfRange(required, reading))
        return Outcome<T>::Refused(std::string(outside->message), BlamedReadingOf(outside->input));
    return std::nullopt;
}

} // namespace pyrelle
