#include "models/reading_ranges.h"

#include <cmath>

#include "models/messages.h"

namespace pyrelle {

namespace {

    std::optional<double> ValueOf(FieldInput input, const FieldReading& reading)
    {
        switch (input) {
        case FieldInput::DryBulbC:
            return reading.dryBulbC;
        case FieldInput::WetBulbC:
            return reading.wetBulbC;
        case FieldInput::RelHumidity:
            return reading.relHumidity;
        case FieldInput::HeatIndexC:
            return reading.heatIndexC;
        case FieldInput::DewPointC:
            return reading.dewPointC;
        case FieldInput::Time:
        case FieldInput::Sky:
            break;
        }
        return std::nullopt;
    }

} // namespace

std::optional<ReadingRange> RangeOf(FieldInput input)
{
    switch (input) {
    case FieldInput::DryBulbC:
        return ReadingRange { input, -90, 60, true, message::kDryBulbRange };
    case FieldInput::WetBulbC:
        return ReadingRange { input, -90, 60, true, message::kWetBulbRange };
    case FieldInput::DewPointC:
        return ReadingRange { input, -90, 60, true, message::kDewPointRange };
    case FieldInput::HeatIndexC:
        return ReadingRange { input, -90, 100, true, message::kHeatIndexRange };
    case FieldInput::RelHumidity:
        return ReadingRange { input, 0, 150, false, message::kRelHumidityRange };
    case FieldInput::Time:
    case FieldInput::Sky:
        break;
    }
    return std::nullopt;
}

std::optional<ReadingRange> FirstOutOfRange(
    const std::vector<RequiredInput>& required, const FieldReading& reading)
{
    for (const RequiredInput& needed : required) {
        const std::optional<ReadingRange> range = RangeOf(needed.input);
        const std::optional<double> value = ValueOf(needed.input, reading);
        if (!range || !value)
            continue;
        // Written so that a NaN falls outside too.
        const bool aboveLow = range->lowIncluded ? *value >= range->low : *value > range->low;
        if (!(aboveLow && *value <= range->high))
            return range;
    }
    return std::nullopt;
}

} // namespace pyrelle
