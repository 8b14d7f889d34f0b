#include "models/heat_index_wbgt.h"

#include "models/finite.h"
#include "models/messages.h"
#include "models/reading_ranges.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<HeatIndexWbgtResult> ComputeHeatIndexWbgt(double heatIndexC, double skyValue)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<HeatIndexWbgtResult>;

    const float heatIndexSingleC = NarrowToSingle(heatIndexC);
    const float skySingle = NarrowToSingle(skyValue);
    const float heatIndexSingleF = NarrowToSingle(CelsiusToFahrenheit(heatIndexSingleC));
    if (!AllFinite({ heatIndexSingleC, heatIndexSingleF }))
        return refuse(message::kHeatIndexOutOfRange, RefusedReading::HeatIndex);
    if (!AllFinite({ skySingle }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    // The sky value is added in °F, unscaled.
    const float wbgtF = NarrowToSingle(
        (static_cast<double>(heatIndexSingleF) * 0.4876 + 39.986) + static_cast<double>(skySingle));
    HeatIndexWbgtResult result {};
    result.wbgtF = RoundHalfEven(wbgtF, 1);
    if (!AllFinite({ wbgtF, result.wbgtF }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);

    // The Celsius value is converted from the °F value as shown.
    const float wbgtC
        = NarrowToSingle(FahrenheitToCelsius(ParseLenient(FormatSignPadded(result.wbgtF))));
    result.wbgtC = RoundHalfEven(wbgtC, 1);
    if (!AllFinite({ wbgtC, result.wbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

const std::vector<RequiredInput>& HeatIndexWbgtRequiredInputs()
{
    static const std::vector<RequiredInput> kInputs {
        { FieldInput::HeatIndexC, message::kEnterHeatIndex },
        { FieldInput::Sky, message::kEnterCloudCover },
    };
    return kInputs;
}

Outcome<HeatIndexWbgtResult> CalculateHeatIndexWbgt(const FieldReading& reading)
{
    if (auto missing = RefuseMissing<HeatIndexWbgtResult>(HeatIndexWbgtRequiredInputs(), reading))
        return *std::move(missing);
    if (auto outside
        = RefuseOutOfRange<HeatIndexWbgtResult>(HeatIndexWbgtRequiredInputs(), reading))
        return *std::move(outside);
    return ComputeHeatIndexWbgt(*reading.heatIndexC, SkyValueOf(*reading.sky));
}

} // namespace pyrelle
