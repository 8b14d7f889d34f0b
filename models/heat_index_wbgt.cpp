#include "models/heat_index_wbgt.h"

#include "models/finite.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<HeatIndexWbgtResult> ComputeHeatIndexWbgt(std::string_view heatIndexC, std::string_view sky)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<HeatIndexWbgtResult>;

    const float HIc = NarrowToSingle(ParseLenient(heatIndexC));
    const float SKY = NarrowToSingle(ParseLenient(sky));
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
    result.WbgtFText = FormatSignPadded(result.WbgtF);

    // The Celsius value is converted from the °F text as written.
    const float WBGTc = NarrowToSingle(FahrenheitToCelsius(ParseLenient(result.WbgtFText)));
    result.WbgtC = RoundHalfEven(WBGTc, 1);
    if (!AllFinite({ WBGTc, result.WbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    result.WbgtCText = FormatPlain(result.WbgtC);
    return result;
}

const std::vector<RequiredInput>& HeatIndexWbgtRequiredInputs()
{
    static const std::vector<RequiredInput> inputs {
        { "txtHeatIndex_C", message::kEnterHeatIndex },
        { "txtSky", message::kEnterCloudCover },
    };
    return inputs;
}

} // namespace pyrelle
