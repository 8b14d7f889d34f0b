#pragma once

// Readings of a SAM 990DW digital psychrometer turned into the values of an
// equivalent aspirated psychrometer and into the playing-field WBGT.
//
// The instrument's readings are held in single precision, as the instrument
// reports them; the sums and products are formed in double. The WBGT is
// 0.9815 · mean(Df, Wf) + 1.2433 + 0.1 · sky, in °F; the adjusted humidity and
// adjusted dry bulb plus humidity are shown for information only.
//
// Inputs are the box texts (read with ParseLenient): dry bulb °C, wet bulb °C,
// relative humidity %, sky value. Any finite reading within the range of a
// single gives a result.

#include <string>
#include <string_view>

#include "models/outcome.h"

namespace pyrelle {

// Numbers and the texts the screen writes (FormatSignPadded), box by box.
struct MannixWbgtResult {
    float DryBulbF; // txtTempDB, 7 significant digits
    float WetBulbF; // txtTempWB, 7 significant digits
    double AdjRelHumidity; // txtAdjRH, unrounded, 15 significant digits
    double AdjDryBulbPlusRh; // txtAdjDBplusRH_C, rounded to one decimal
    double WbgtF; // txtWBGT, unrounded, 15 significant digits
    double WbgtC; // txtWBGT_C, from the txtWBGT text read back, rounded to one decimal

    std::string DryBulbFText;
    std::string WetBulbFText;
    std::string AdjRelHumidityText;
    std::string AdjDryBulbPlusRhText;
    std::string WbgtFText;
    std::string WbgtCText;
};

// Refused (see models/messages.h) when a reading does not fit in a single or a
// step is not a finite number.
Outcome<MannixWbgtResult> ComputeMannixWbgt(std::string_view dryBulbC, std::string_view wetBulbC,
    std::string_view relHumidity, std::string_view sky);

} // namespace pyrelle
