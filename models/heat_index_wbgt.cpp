#include "models/heat_index_wbgt.h"

#include "models/finite.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<HeatIndexWbgtResult> ComputeHeatIndexWbgt(double heatIndexC, double skyValue)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<HeatIndexWbgtResult>;

    const float HIc = NarrowToSingle(heatIndexC);
    const float SKY = NarrowToSingle(skyValue);
    const float HIf = NarrowToSingle(CelsiusToFahrenheit(HIc));
    if (!AllFinite({ HIc, HIf }))
        return refuse(message::kHeatIndexOutOfRange, RefusedReading::HeatIndex);
    if (!AllFinite({ SKY }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    // The sky value is added in °F, unscaled.
    const float WBGTf
        = NarrowToSingle((static_cast<double>(HIf) * 0.4876 + 39.986) + static_cast<double>(SKY));
    HeatIndexWbgtResult result {};
    result.WbgtF = RoundHalfEven(WBGTf, 1);
    if (!AllFinite({ WBGTf, result.WbgtF }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);

    // The Celsius value is converted from the °F value as shown.
    const float WBGTc
        = NarrowToSingle(FahrenheitToCelsius(ParseLenient(FormatSignPadded(result.WbgtF))));
    result.WbgtC = RoundHalfEven(WBGTc, 1);
    if (!AllFinite({ WBGTc, result.WbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

const std::vector<RequiredInput>& HeatIndexWbgtRequiredInputs()
{
    static const std::vector<RequiredInput> inputs {
        { FieldInput::HeatIndexC, message::kEnterHeatIndex },
        { FieldInput::Sky, message::kEnterCloudCover },
    };
    return inputs;
}

Outcome<HeatIndexWbgtResult> CalculateHeatIndexWbgt(const FieldReading& reading)
{
    if (auto missing = RefuseMissing<HeatIndexWbgtResult>(HeatIndexWbgtRequiredInputs(), reading))
        return *std::move(missing);
    return ComputeHeatIndexWbgt(*reading.heatIndexC, SkyValueOf(*reading.sky));
}

} // namespace pyrelle
