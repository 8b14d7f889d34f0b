#pragma once

// Playing-field WBGT from the weather a nearby airport reports.
//
// The wet bulb is derived from dry bulb and relative humidity: actual vapour
// pressure e = RH/100 · 0.611 exp(17.27 T / (T + 237.3)) kPa, dew point by the
// inverse relation, the slope Δ of the saturation curve at the dew point, and
// the wet bulb as the mean of dry bulb and dew point weighted by the
// psychrometric constant γ = 0.066 kPa/°C and Δ; then an empirical humidity
// correction 2.273 ln(RH) − 9.64 °C. The WBGT is the mean of dry and wet bulb in
// °F plus the sky value and the time value. The adjusted wet and dry bulbs
// allow for the heat-island effect of a playing field.
//
// Inputs: dry bulb °C, relative humidity %, time value °F (TimeOfDay), sky value
// °F (SkyCondition). Defined for RH > 0 and a dry bulb away from −237.3 °C.

#include "models/outcome.h"

namespace pyrelle {

// Every field is already rounded to one decimal (RoundHalfEven); later steps
// work on these rounded values.
struct AirportWbgtResult {
    double wetBulbF;
    double wetBulbC;
    double adjWetBulbF;
    double adjWetBulbC;
    double adjDryBulbF;
    double adjDryBulbC; // converted from the rounded AdjDryBulbF
    double wbgtF;
    double wbgtC;
};

// Refused (see models/messages.h) when RH ≤ 0 ("Relative Humidity must be
// greater than 0"), or when any step is not a finite number.
Outcome<AirportWbgtResult> ComputeAirportWbgt(
    double dryBulbC, double relHumidity, double timeValue, double skyValue);

} // namespace pyrelle
