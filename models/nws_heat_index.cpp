#include "models/nws_heat_index.h"

#include <cmath>

#include "models/finite.h"
#include "models/messages.h"
#include "models/reading_ranges.h"
#include "models/vocabulary.h"

namespace pyrelle {

Outcome<NwsHeatIndexResult> ComputeNwsHeatIndex(double dryBulbC, double relHumidity)
{
    using detail::AllFinite;
    const auto refuse = detail::Refuse<NwsHeatIndexResult>;

    const float Tc = NarrowToSingle(dryBulbC);
    const float Tf = NarrowToSingle(CelsiusToFahrenheit(Tc));
    const float Rf = NarrowToSingle(relHumidity);
    if (!AllFinite({ Tc, Tf }))
        return refuse(message::kDryBulbOutOfRange, RefusedReading::DryBulb);
    if (!AllFinite({ Rf }))
        return refuse(message::kRelHumidityOutOfRange, RefusedReading::RelHumidity);

    const double T = Tf;
    const double R = Rf;
    const double T2 = T * T;
    const double R2 = R * R;
    // The Rothfusz regression. Each product is formed left to right: the
    // coefficient, its power of ten, the temperature factor, the humidity factor.
    const double c0 = -42.379;
    const double c1 = 2.04901523 * T;
    const double c2 = 10.14333127 * R;
    const double c3 = -(0.22475541 * T * R);
    const double c4 = -(6.83783 * std::pow(10.0, -3) * T2);
    const double c5 = -(5.481717 * std::pow(10.0, -2) * R2);
    const double c6 = 1.22874 * std::pow(10.0, -3) * T2 * R;
    const double c7 = 8.5282 * std::pow(10.0, -4) * T * R2;
    const double c8 = -(1.99 * std::pow(10.0, -6) * T2 * R2);
    const double heatIndexSingleF = c0 + c1 + c2 + c3 + c4 + c5 + c6 + c7 + c8;

    NwsHeatIndexResult result {};
    result.heatIndexC = RoundHalfEven(FahrenheitToCelsius(heatIndexSingleF), 1);
    if (!AllFinite({ heatIndexSingleF, result.heatIndexC }))
        return refuse(message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

const std::vector<RequiredInput>& NwsHeatIndexRequiredInputs()
{
    static const std::vector<RequiredInput> kInputs {
        { FieldInput::DryBulbC, message::kEnterDryBulb },
        { FieldInput::RelHumidity, message::kEnterRelHumidity },
    };
    return kInputs;
}

Outcome<NwsHeatIndexResult> CalculateNwsHeatIndex(const FieldReading& reading)
{
    if (auto missing = RefuseMissing<NwsHeatIndexResult>(NwsHeatIndexRequiredInputs(), reading))
        return *std::move(missing);
    if (auto outside = RefuseOutOfRange<NwsHeatIndexResult>(NwsHeatIndexRequiredInputs(), reading))
        return *std::move(outside);
    return ComputeNwsHeatIndex(*reading.dryBulbC, *reading.relHumidity);
}

} // namespace pyrelle
