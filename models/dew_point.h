#pragma once

// Wet bulb and playing-field WBGT from an airport's air temperature and dew
// point, the hour and the cloud cover.
//
// The wet bulb is a linearised psychrometric balance: air temperature and dew
// point weighted by the psychrometric constant γ = 0.00066 · 101.3 kPa/°C and
// the slope Δ of the saturation vapour pressure curve (0.6108 kPa ·
// 2.7182^(17.27 T / (T + 237.3))) at the dew point, less a correction linear in
// the dew-point depression (0.0819 D − 0.5718 °C). The WBGT is the mean of dry
// and wet bulb in °F plus the time value and the sky value.
//
// Inputs are the box texts (read with ParseLenient): dry bulb °C (txtTempDB_C),
// dew point °C (txtDP_C), time value (txtTime), sky value (txtSky), each held as
// a single. Defined for a dew point away from −237.3 °C.

#include <string>
#include <string_view>
#include <vector>

#include "models/messages.h"
#include "models/outcome.h"

namespace pyrelle {

struct DewPointWbgtResult {
    float DryBulbF;
    float DewPointF;
    double WetBulbF; // unrounded
    double WbgtF; // unrounded
    double WetBulbC; // rounded to one decimal
    double WbgtC; // rounded to one decimal
    std::string WetBulbCText; // txtWB_C, FormatPlain
    std::string WbgtCText; // txtWBGT_C, FormatPlain
};

// Refused (see models/messages.h) when a reading does not fit in a single, the
// dew point makes Td + 237.3 zero, or a step is not a finite number.
Outcome<DewPointWbgtResult> ComputeDewPointWbgt(std::string_view dryBulbC,
    std::string_view dewPointC, std::string_view time, std::string_view sky);

// The boxes the screen checks for the empty text before computing, in order:
// txtTempDB_C, txtDP_C, txtTime, txtSky ("... Sky Conditions" on this screen).
const std::vector<RequiredInput>& DewPointWbgtRequiredInputs();

} // namespace pyrelle
