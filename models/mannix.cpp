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
    const float DBc = NarrowToSingle(dryBulbC);
    const float WBc = NarrowToSingle(wetBulbC);
    const float DBf = NarrowToSingle(CelsiusToFahrenheit(DBc));
    const float WBf = NarrowToSingle(CelsiusToFahrenheit(WBc));
    const float SKY = NarrowToSingle(skyValue);
    if (!AllFinite({ DBc, DBf }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);
    if (!AllFinite({ WBc, WBf }))
        return refuse(message::kWetBulbOutOfRange, RefusedReading::WetBulb);
    if (!AllFinite({ RH }))
        return refuse(message::kRelHumidityOutOfRange, RefusedReading::RelHumidity);
    if (!AllFinite({ SKY }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    MannixWbgtResult result {};
    result.DryBulbF = DBf;
    result.WetBulbF = WBf;
    result.AdjRelHumidity = static_cast<double>(RH) * 0.7336 + 19.091;
    result.AdjDryBulbPlusRh
        = RoundHalfEven((static_cast<double>(DBc) + static_cast<double>(RH)) * 0.7255 + 26.679, 1);
    result.WbgtF = ((static_cast<double>(DBf) + static_cast<double>(WBf)) / 2 * 0.9815 + 1.2433)
        + static_cast<double>(SKY) * 0.1;
    if (!AllFinite({ result.AdjRelHumidity, result.AdjDryBulbPlusRh, result.WbgtF }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);

    // The Celsius WBGT is converted from the °F value as shown (15 digits).
    result.WbgtC
        = RoundHalfEven(FahrenheitToCelsius(ParseLenient(FormatSignPadded(result.WbgtF))), 1);
    if (!AllFinite({ result.WbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

} // namespace pyrelle
