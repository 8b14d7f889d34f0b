#include "models/mannix.h"

#include "models/finite.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<MannixWbgtResult> ComputeMannixWbgt(std::string_view dryBulbC, std::string_view wetBulbC,
    std::string_view relHumidity, std::string_view sky)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<MannixWbgtResult>;

    // The instrument's readings are held as singles; sums and products are
    // formed in double from them.
    const float RH = NarrowToSingle(ParseLenient(relHumidity));
    const float DBc = NarrowToSingle(ParseLenient(dryBulbC));
    const float WBc = NarrowToSingle(ParseLenient(wetBulbC));
    const float DBf = NarrowToSingle(CelsiusToFahrenheit(DBc));
    const float WBf = NarrowToSingle(CelsiusToFahrenheit(WBc));
    const float SKY = NarrowToSingle(ParseLenient(sky));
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

    result.DryBulbFText = FormatSignPadded(DBf);
    result.WetBulbFText = FormatSignPadded(WBf);
    result.AdjRelHumidityText = FormatSignPadded(result.AdjRelHumidity);
    result.AdjDryBulbPlusRhText = FormatSignPadded(result.AdjDryBulbPlusRh);
    result.WbgtFText = FormatSignPadded(result.WbgtF);
    // The Celsius WBGT is converted from the °F text as written (15 digits).
    result.WbgtC = RoundHalfEven(FahrenheitToCelsius(ParseLenient(result.WbgtFText)), 1);
    if (!AllFinite({ result.WbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    result.WbgtCText = FormatSignPadded(result.WbgtC);
    return result;
}

} // namespace pyrelle
