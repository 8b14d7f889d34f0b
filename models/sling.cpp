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
    const double dryBulbF = (Df - 32) * (5.0 / 9.0);
    const double wetBulbF = ((Wf - 32) * 5) / 9;

    const double eswExponent = SaturationExponent(wetBulbF);
    const double esw = std::pow(2.72, eswExponent);
    if (wetBulbF + 237.3 == 0 || !AllFinite({ wetBulbF, eswExponent, esw }))
        return refuse(message::kWetBulbOutOfRange, RefusedReading::WetBulb);

    const double esdExponent = SaturationExponent(dryBulbF);
    const double esd = std::pow(2.72, esdExponent);
    // esd divides the humidity: a dry bulb so cold that it is zero has no humidity.
    if (dryBulbF + 237.3 == 0 || esd == 0 || !AllFinite({ dryBulbF, esdExponent, esd }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);

    // Psychrometric depression term at 101.325 kPa.
    const double A = (101.325 * (dryBulbF - wetBulbF)) * (0.00066 * (1 + 0.00115 * wetBulbF));
    const double rhRaw = ((esw - A) / esd) * 100;
    const double rhCalibrated = (rhRaw + 1.204) / 1.0116;
    const double Gf = ((Df + Wf) / 2) * 1.0271 + 0.0207 + skyValue;

    SlingWbgtResult result {};
    result.dryBulbF = Df;
    result.wetBulbF = Wf;
    result.relHumidity = RoundHalfEven(rhCalibrated, 1);
    result.dryBulbPlusRh = RoundHalfEven(dryBulbF + rhCalibrated, 1);
    result.wbgtExactF = Gf;
    result.wbgtF = RoundHalfEven(Gf, 1);
    // Converted from the rounded °F value.
    result.wbgtC = RoundHalfEven((result.wbgtF - 32) / 1.8, 1);

    if (!AllFinite({ A, rhRaw, rhCalibrated, Gf, result.relHumidity, result.dryBulbPlusRh,
            result.wbgtF, result.wbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

} // namespace pyrelle
