#include "models/airport.h"

#include <cmath>
#include <string>

#include "models/finite.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<AirportWbgtResult> ComputeAirportWbgt(
    double dryBulbC, double relHumidity, double timeValue, double skyValue)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<AirportWbgtResult>;

    if (!AllFinite({ dryBulbC }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);
    if (!AllFinite({ relHumidity }))
        return refuse(message::kRelHumidityOutOfRange, RefusedReading::RelHumidity);
    // Both the vapour pressure and the humidity correction take ln(RH).
    if (relHumidity <= 0)
        return refuse(message::kRelHumidityNotPositive, RefusedReading::RelHumidity);
    if (!AllFinite({ timeValue }))
        return refuse(message::kTimeOfDayOutOfRange, RefusedReading::TimeOfDay);
    if (!AllFinite({ skyValue }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    const double Df = CelsiusToFahrenheit(dryBulbC);
    // The derivation works on the Celsius value recomputed from °F, not the typed one.
    const double Tc = FahrenheitToCelsius(Df);
    const double E = std::exp((17.27 * Tc) / (Tc + 237.3));
    // E depends on the dry bulb alone; zero would leave no vapour pressure to take ln of.
    if (!AllFinite({ Df, Tc, E }) || E == 0)
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);

    // Actual vapour pressure, kPa: the saturation pressure at the dry bulb scaled by RH.
    const double e = (relHumidity / 100) * (0.611 * E);
    const double L = std::log(e);
    // Dew point, °C, from e = exp((16.78 Td − 116.9) / (Td + 237.3)).
    const double Td = (116.9 + 237.3 * L) / (16.78 - L);
    // Slope of the saturation vapour pressure curve at the dew point, kPa/°C.
    const double delta = (4098 * e) / ((Td + 237.3) * (Td + 237.3));
    // Psychrometric constant at 100 kPa.
    const double gamma = 0.00066 * 100;
    const double Tw = (gamma * Tc + delta * Td) / (gamma + delta);
    // Empirical correction: +0.83 °C at 100 %, −0.75 °C at 50 %.
    const double wetBulbCorrectedC = Tw + (2.273 * std::log(relHumidity) - 9.64);
    const double Wf = wetBulbCorrectedC * 1.8 + 32;
    const double adjWetF = (Wf + 0.0246 * (Df - Wf)) + 1.7655;
    // The WBGT takes the plain bulbs, not the adjusted ones.
    const double Gf = ((Df + Wf) / 2 + skyValue) + timeValue;
    const double adjDryF = 1.1749 * Df - 11.264;

    AirportWbgtResult result {};
    result.wetBulbF = RoundHalfEven(Wf, 1);
    result.wetBulbC = RoundHalfEven((Wf - 32) / 1.8, 1);
    result.adjWetBulbF = RoundHalfEven(adjWetF, 1);
    result.adjWetBulbC = RoundHalfEven((adjWetF - 32) / 1.8, 1);
    result.adjDryBulbF = RoundHalfEven(adjDryF, 1);
    // Converted from the rounded °F value, unlike the other three.
    result.adjDryBulbC = RoundHalfEven((result.adjDryBulbF - 32) / 1.8, 1);
    result.wbgtF = RoundHalfEven(Gf, 1);
    result.wbgtC = RoundHalfEven((Gf - 32) / 1.8, 1);

    if (!AllFinite({ e, L, Td, delta, Tw, wetBulbCorrectedC, Wf, adjWetF, Gf, adjDryF,
            result.wetBulbF, result.wetBulbC, result.adjWetBulbF, result.adjWetBulbC,
            result.adjDryBulbF, result.adjDryBulbC, result.wbgtF, result.wbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

} // namespace pyrelle
