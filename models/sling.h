#pragma once

// Relative humidity and playing-field WBGT from a sling psychrometer's dry and
// wet bulb readings and the cloud cover.
//
// The humidity comes from the psychrometer equation: (es(Twb) − A) / es(Tdb),
// with es(T) = 2.72^((16.78 T − 116.9) / (T + 237.3)) kPa and the depression
// term A = 101.325 (Tdb − Twb) · 0.00066 (1 + 0.00115 Twb), then the linear
// calibration (RH + 1.204) / 1.0116. The WBGT is 1.0271 · mean(Df, Wf) + 0.0207
// plus the sky value, in °F.
//
// Inputs: dry and wet bulb °C, sky value °F (SkyCondition). Defined away from
// −237.3 °C; a wet bulb above the dry bulb gives a humidity above 100 %, which is
// reported as computed.

#include "models/outcome.h"

namespace pyrelle {

struct SlingWbgtResult {
    double dryBulbF; // exact
    double wetBulbF; // exact
    double relHumidity; // rounded to one decimal
    double dryBulbPlusRh; // °C + %, from the unrounded humidity, rounded to one decimal
    double wbgtExactF; // exact
    double wbgtF; // rounded to one decimal
    double wbgtC; // converted from the rounded WbgtF, rounded to one decimal
};

// Refused (see models/messages.h) when any step is not a finite number, for
// instance a bulb at −237.3 °C or a dry bulb so cold that es(Tdb) is zero.
Outcome<SlingWbgtResult> ComputeSlingWbgt(double dryBulbC, double wetBulbC, double skyValue);

} // namespace pyrelle
