#pragma once

// Playing-field WBGT from the heat index a nearby airport reports and the
// cloud cover: WBGT = 0.4876 · HI + 39.986 + sky, in °F, worked in single
// precision.
//
// Inputs: heat index °C and sky value, both held as singles.

#include <vector>

#include "models/outcome.h"
#include "models/readings.h"

namespace pyrelle {

struct HeatIndexWbgtResult {
    float wbgtF; // rounded to one decimal; shown with FormatSignPadded
    float wbgtC; // from WbgtF as shown, read back, rounded to one decimal; shown with FormatPlain
};

// Refused (see models/messages.h) when a reading does not fit in a single or a
// step is not a finite number.
Outcome<HeatIndexWbgtResult> ComputeHeatIndexWbgt(double heatIndexC, double skyValue);

// The inputs checked before computing, in order: heat index ("Please Enter Heat
// Index"), sky ("Please Enter Cloud Cover").
const std::vector<RequiredInput>& HeatIndexWbgtRequiredInputs();

// The model on a typed reading; refused with the message of the first missing input.
Outcome<HeatIndexWbgtResult> CalculateHeatIndexWbgt(const FieldReading& reading);

} // namespace pyrelle
