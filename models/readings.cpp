#include "models/readings.h"

namespace pyrelle {

bool FieldReading::Has(FieldInput input) const
{
    switch (input) {
    case FieldInput::DryBulbC:
        return dryBulbC.has_value();
    case FieldInput::WetBulbC:
        return wetBulbC.has_value();
    case FieldInput::RelHumidity:
        return relHumidity.has_value();
    case FieldInput::HeatIndexC:
        return heatIndexC.has_value();
    case FieldInput::DewPointC:
        return dewPointC.has_value();
    case FieldInput::Time:
        return time.has_value();
    case FieldInput::Sky:
        break;
    }
    return sky.has_value();
}

std::optional<std::string_view> FirstMissingInput(
    const std::vector<RequiredInput>& required, const FieldReading& reading)
{
    for (const RequiredInput& needed : required)
        if (!reading.Has(needed.input))
            return needed.message;
    return std::nullopt;
}

RefusedReading BlamedReadingOf(FieldInput input)
{
    switch (input) {
    case FieldInput::DryBulbC:
        return RefusedReading::DryBulb;
    case FieldInput::WetBulbC:
        return RefusedReading::WetBulb;
    case FieldInput::RelHumidity:
        return RefusedReading::RelHumidity;
    case FieldInput::HeatIndexC:
        return RefusedReading::HeatIndex;
    case FieldInput::DewPointC:
        return RefusedReading::DewPoint;
    case FieldInput::Time:
        return RefusedReading::TimeOfDay;
    case FieldInput::Sky:
        break;
    }
    return RefusedReading::CloudCover;
}

} // namespace pyrelle
