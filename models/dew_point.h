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
// Inputs: dry bulb °C, dew point °C, time value, sky value, each held as a
// single. Defined for a dew point away from −237.3 °C.

#include <vector>

#include "models/outcome.h"
#include "models/readings.h"

namespace pyrelle {

struct DewPointWbgtResult {
    float dryBulbF;
    float dewPointF;
    double wetBulbF; // unrounded
    double wbgtF; // unrounded
    double wetBulbC; // rounded to one decimal; shown with FormatPlain
    double wbgtC; // rounded to one decimal; shown with FormatPlain
};

// Refused (see models/messages.h) when a reading does not fit in a single, the
// dew point makes Td + 237.3 zero, or a step is not a finite number.
Outcome<DewPointWbgtResult> ComputeDewPointWbgt(
    double dryBulbC, double dewPointC, double timeValue, double skyValue);

// The inputs checked before computing, in order: dry bulb, dew point, time, sky
// ("Please Enter Sky Conditions" for this calculator).
const std::vector<RequiredInput>& DewPointWbgtRequiredInputs();

// The model on a typed reading; refused with the message of the first missing input.
Outcome<DewPointWbgtResult> CalculateDewPointWbgt(const FieldReading& reading);

} // namespace pyrelle
