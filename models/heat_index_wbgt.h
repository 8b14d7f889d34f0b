#pragma once

// Playing-field WBGT from the heat index a nearby airport reports and the
// cloud cover: WBGT = 0.4876 · HI + 39.986 + sky, in °F, worked in single
// precision.
//
// Inputs are the box texts (read with ParseLenient): heat index °C
// (txtHeatIndex_C) and sky value (txtSky).

#include <string>
#include <string_view>
#include <vector>

#include "models/messages.h"
#include "models/outcome.h"

namespace pyrelle {

struct HeatIndexWbgtResult {
    float WbgtF; // rounded to one decimal
    float WbgtC; // from the WbgtF text read back, rounded to one decimal
    std::string WbgtFText; // hidden txtWBGT, FormatSignPadded
    std::string WbgtCText; // txtWBGT_C, FormatPlain
};

// Refused (see models/messages.h) when a reading does not fit in a single or a
// step is not a finite number.
Outcome<HeatIndexWbgtResult> ComputeHeatIndexWbgt(
    std::string_view heatIndexC, std::string_view sky);

// The boxes the screen checks for the empty text before computing, in order:
// txtHeatIndex_C ("Please Enter Heat Index"), txtSky ("Please Enter Cloud Cover").
const std::vector<RequiredInput>& HeatIndexWbgtRequiredInputs();

} // namespace pyrelle
