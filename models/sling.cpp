#include "models/sling.h"

#include <cmath>

#include "models/finite.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    // The exponent of the saturation vapour pressure 2.72^((16.78 T − 116.9) / (T + 237.3)).
    // The base is 2.72, not e: the calibration that follows was fitted to it.
    double SaturationExponent(double t) { return (16.78 * t - 116.9) / (t + 237.3); }

} // namespace

Outcome<SlingWbgtResult> ComputeSlingWbgt(double dryBulbC, double wetBulbC, double skyValue)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<SlingWbgtResult>;

    const double Df = CelsiusToFahrenheit(dryBulbC);
    const double Wf = CelsiusToFahrenheit(wetBulbC);
    if (!AllFinite({ dryBulbC, Df }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);
    if (!AllFinite({ wetBulbC, Wf }))
        return refuse(message::kWetBulbOutOfRange, RefusedReading::WetBulb);
    if (!AllFinite({ skyValue }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    // Back to Celsius, in two different ways, each as the instrument's tables did it.
    const double Tdb = (Df - 32) * (5.0 / 9.0);
    const double Twb = ((Wf - 32) * 5) / 9;

    const double eswExponent = SaturationExponent(Twb);
    const double esw = std::pow(2.72, eswExponent);
    if (Twb + 237.3 == 0 || !AllFinite({ Twb, eswExponent, esw }))
        return refuse(message::kWetBulbOutOfRange, RefusedReading::WetBulb);

    const double esdExponent = SaturationExponent(Tdb);
    const double esd = std::pow(2.72, esdExponent);
    // esd divides the humidity: a dry bulb so cold that it is zero has no humidity.
    if (Tdb + 237.3 == 0 || esd == 0 || !AllFinite({ Tdb, esdExponent, esd }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);

    // Psychrometric depression term at 101.325 kPa.
    const double A = (101.325 * (Tdb - Twb)) * (0.00066 * (1 + 0.00115 * Twb));
    const double rhRaw = ((esw - A) / esd) * 100;
    const double rhCalibrated = (rhRaw + 1.204) / 1.0116;
    const double Gf = ((Df + Wf) / 2) * 1.0271 + 0.0207 + skyValue;

    SlingWbgtResult result {};
    result.DryBulbF = Df;
    result.WetBulbF = Wf;
    result.RelHumidity = RoundHalfEven(rhCalibrated, 1);
    result.DryBulbPlusRh = RoundHalfEven(Tdb + rhCalibrated, 1);
    result.WbgtExactF = Gf;
    result.WbgtF = RoundHalfEven(Gf, 1);
    // Converted from the rounded °F value.
    result.WbgtC = RoundHalfEven((result.WbgtF - 32) / 1.8, 1);

    if (!AllFinite({ A, rhRaw, rhCalibrated, Gf, result.RelHumidity, result.DryBulbPlusRh,
            result.WbgtF, result.WbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

} // namespace pyrelle
