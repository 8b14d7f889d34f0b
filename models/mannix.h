#pragma once

// Readings of a SAM 990DW digital psychrometer turned into the values of an
// equivalent aspirated psychrometer and into the playing-field WBGT.
//
// The instrument's readings are held in single precision, as the instrument
// reports them; the sums and products are formed in double. The WBGT is
// 0.9815 · mean(Df, Wf) + 1.2433 + 0.1 · sky, in °F; the adjusted humidity and
// adjusted dry bulb plus humidity are shown for information only.
//
// Inputs: dry bulb °C, wet bulb °C, relative humidity %, sky value (each held as
// a single). Any finite reading within the range of a single gives a result.

#include <vector>

#include "models/outcome.h"
#include "models/readings.h"

namespace pyrelle {

// Shown with FormatSignPadded in their own precision (models/shown_texts.h).
struct MannixWbgtResult {
    float dryBulbF; // 7 significant digits
    float wetBulbF; // 7 significant digits
    double adjRelHumidity; // unrounded, 15 significant digits
    double adjDryBulbPlusRh; // rounded to one decimal
    double wbgtF; // unrounded, 15 significant digits
    double wbgtC; // from WbgtF as shown, read back, rounded to one decimal
};

// Refused (see models/messages.h) when a reading does not fit in a single or a
// step is not a finite number.
Outcome<MannixWbgtResult> ComputeMannixWbgt(
    double dryBulbC, double wetBulbC, double relHumidity, double skyValue);

} // namespace pyrelle
