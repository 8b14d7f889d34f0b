#pragma once

// The US National Weather Service heat index (the Rothfusz regression, its
// nine published coefficients, applied in °F) from a dry bulb in °C and a
// relative humidity in %, given in °C. No range limit and none of the NWS
// adjustments are applied: the screen warns that the index is only valid above
// 70 °F.
//
// Inputs are the box texts (read with ParseLenient): dry bulb °C
// (txtDryBulbTemp_C) and relative humidity % (txtRH), both held as singles.

#include <string>
#include <string_view>
#include <vector>

#include "models/messages.h"
#include "models/outcome.h"

namespace pyrelle {

struct NwsHeatIndexResult {
    double HeatIndexC; // rounded to one decimal
    std::string HeatIndexCText; // txtHeatIndex_C, FormatSignPadded
};

// Refused (see models/messages.h) when a reading does not fit in a single or a
// step is not a finite number.
Outcome<NwsHeatIndexResult> ComputeNwsHeatIndex(
    std::string_view dryBulbC, std::string_view relHumidity);

// The boxes the screen checks for the empty text before computing, in order:
// txtDryBulbTemp_C ("Please Enter Dry Bulb Temp"), txtRH ("Please Enter
// Relative Humidity").
const std::vector<RequiredInput>& NwsHeatIndexRequiredInputs();

} // namespace pyrelle
