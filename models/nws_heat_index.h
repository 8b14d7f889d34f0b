#pragma once

// The US National Weather Service heat index (the Rothfusz regression, its
// nine published coefficients, applied in °F) from a dry bulb in °C and a
// relative humidity in %, given in °C. No range limit and none of the NWS
// adjustments are applied: the screen warns that the index is only valid above
// 70 °F.
//
// Inputs: dry bulb °C and relative humidity %, both held as singles.

#include <vector>

#include "models/outcome.h"
#include "models/readings.h"

namespace pyrelle {

struct NwsHeatIndexResult {
    double heatIndexC; // rounded to one decimal; shown with FormatSignPadded
};

// Refused (see models/messages.h) when a reading does not fit in a single or a
// step is not a finite number.
Outcome<NwsHeatIndexResult> ComputeNwsHeatIndex(double dryBulbC, double relHumidity);

// The inputs checked before computing, in order: dry bulb ("Please Enter Dry
// Bulb Temp"), relative humidity ("Please Enter Relative Humidity").
const std::vector<RequiredInput>& NwsHeatIndexRequiredInputs();

// The model on a typed reading; refused with the message of the first missing input.
Outcome<NwsHeatIndexResult> CalculateNwsHeatIndex(const FieldReading& reading);

} // namespace pyrelle
