#include "models/mannix.h"

#include "models/finite.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<MannixWbgtResult> ComputeMannixWbgt(
    double dryBulbC, double wetBulbC, double relHumidity, double skyValue)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<MannixWbgtResult>;

    // The instrument's readings are held as singles; sums and products are
    // formed in double from them.
    const float RH = NarrowToSingle(relHumidity);
    const float dryBulbSingleC = NarrowToSingle(dryBulbC);
    const float wetBulbSingleC = NarrowToSingle(wetBulbC);
    const float dryBulbSingleF = NarrowToSingle(CelsiusToFahrenheit(dryBulbSingleC));
    const float wetBulbSingleF = NarrowToSingle(CelsiusToFahrenheit(wetBulbSingleC));
    const float skySingle = NarrowToSingle(skyValue);
    if (!AllFinite({ dryBulbSingleC, dryBulbSingleF }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);
    if (!AllFinite({ wetBulbSingleC, wetBulbSingleF }))
        return refuse(message::kWetBulbOutOfRange, RefusedReading::WetBulb);
    if (!AllFinite({ RH }))
        return refuse(message::kRelHumidityOutOfRange, RefusedReading::RelHumidity);
    if (!AllFinite({ skySingle }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    MannixWbgtResult result {};
    result.dryBulbF = dryBulbSingleF;
    result.wetBulbF = wetBulbSingleF;
    result.adjRelHumidity = static_cast<double>(RH) * 0.7336 + 19.091;
    result.adjDryBulbPlusRh = RoundHalfEven(
        (static_cast<double>(dryBulbSingleC) + static_cast<double>(RH)) * 0.7255 + 26.679, 1);
    result.wbgtF
        = ((static_cast<double>(dryBulbSingleF) + static_cast<double>(wetBulbSingleF)) / 2 * 0.9815
              + 1.2433)
        + static_cast<double>(skySingle) * 0.1;
    if (!AllFinite({ result.adjRelHumidity, result.adjDryBulbPlusRh, result.wbgtF }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);

    // The Celsius WBGT is converted from the °F value as shown (15 digits).
    result.wbgtC
        = RoundHalfEven(FahrenheitToCelsius(ParseLenient(FormatSignPadded(result.wbgtF))), 1);
    if (!AllFinite({ result.wbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

} // namespace pyrelle
