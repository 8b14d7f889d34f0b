#include "models/dew_point.h"

#include <cmath>

#include "models/finite.h"
#include "models/messages.h"
#include "models/reading_ranges.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<DewPointWbgtResult> ComputeDewPointWbgt(
    double dryBulbC, double dewPointC, double timeValue, double skyValue)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<DewPointWbgtResult>;

    const float dryBulbSingleC = NarrowToSingle(dryBulbC);
    const float dewPointSingleC = NarrowToSingle(dewPointC);
    const float dryBulbSingleF = NarrowToSingle(CelsiusToFahrenheit(dryBulbSingleC));
    const float dewPointSingleF = NarrowToSingle(CelsiusToFahrenheit(dewPointSingleC));
    const float timeSingle = NarrowToSingle(timeValue);
    const float skySingle = NarrowToSingle(skyValue);
    // Back to °C by 5/9 rather than 1.8: the formulas use the value that has made
    // the round trip through single-precision °F.
    const float T = NarrowToSingle(((static_cast<double>(dryBulbSingleF) - 32) * 5) / 9);
    const float Td = NarrowToSingle(((static_cast<double>(dewPointSingleF) - 32) * 5) / 9);
    if (!AllFinite({ dryBulbSingleC, dryBulbSingleF, T }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);
    if (!AllFinite({ dewPointSingleC, dewPointSingleF, Td }))
        return refuse(message::kDewPointOutOfRange, RefusedReading::DewPoint);
    if (!AllFinite({ timeSingle }))
        return refuse(message::kTimeOfDayOutOfRange, RefusedReading::TimeOfDay);
    if (!AllFinite({ skySingle }))
        return refuse(message::kCloudCoverOutOfRange, RefusedReading::CloudCover);

    // Psychrometric constant at 101.3 kPa.
    const double gamma = 0.00066 * 101.3;
    const double dewPointShifted = static_cast<double>(Td) + 237.3;
    // Saturation vapour pressure at the dew point (Tetens form; base 2.7182 as
    // stored) and the slope of its curve there. Both hang on the dew point alone.
    const double Es
        = 0.6108 * std::pow(2.7182, (17.27 * static_cast<double>(Td)) / dewPointShifted);
    const double delta = (4098 * Es) / std::pow(dewPointShifted, 2);
    if (dewPointShifted == 0 || !AllFinite({ Es, delta }))
        return refuse(message::kDewPointOutOfRange, RefusedReading::DewPoint);

    const double Tw0
        = (gamma * static_cast<double>(T) + delta * static_cast<double>(Td)) / (gamma + delta);
    // The dew-point depression, formed in single precision.
    const float D = T - Td;
    const double wetBulbC = Tw0 - ((0.0819 * static_cast<double>(D)) - 0.5718);
    const double wetBulbF = wetBulbC * 1.8 + 32;
    const double M = (wetBulbF + static_cast<double>(dryBulbSingleF)) / 2;
    const float TS
        = NarrowToSingle(static_cast<double>(timeSingle) + static_cast<double>(skySingle));
    const double wbgtF = static_cast<double>(TS) + M;

    DewPointWbgtResult result {};
    result.dryBulbF = dryBulbSingleF;
    result.dewPointF = dewPointSingleF;
    result.wetBulbF = wetBulbF;
    result.wbgtF = wbgtF;
    // The shown wet bulb comes from wetBulbF, not from wetBulbC.
    result.wetBulbC = RoundHalfEven(FahrenheitToCelsius(wetBulbF), 1);
    result.wbgtC = RoundHalfEven(FahrenheitToCelsius(wbgtF), 1);
    if (!AllFinite({ Tw0, D, wetBulbC, wetBulbF, M, TS, wbgtF, result.wetBulbC, result.wbgtC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

const std::vector<RequiredInput>& DewPointWbgtRequiredInputs()
{
    static const std::vector<RequiredInput> kInputs {
        { FieldInput::DryBulbC, message::kEnterDryBulb },
        { FieldInput::DewPointC, message::kEnterDewPoint },
        { FieldInput::Time, message::kEnterTimeOfDay },
        { FieldInput::Sky, message::kEnterSkyConditions },
    };
    return kInputs;
}

Outcome<DewPointWbgtResult> CalculateDewPointWbgt(const FieldReading& reading)
{
    if (auto missing = RefuseMissing<DewPointWbgtResult>(DewPointWbgtRequiredInputs(), reading))
        return *std::move(missing);
    if (auto outside = RefuseOutOfRange<DewPointWbgtResult>(DewPointWbgtRequiredInputs(), reading))
        return *std::move(outside);
    return ComputeDewPointWbgt(*reading.dryBulbC, *reading.dewPointC, TimeValueOf(*reading.time),
        SkyValueOf(*reading.sky));
}

} // namespace pyrelle
