#pragma once

// A calculation's shown results in the temperature unit the coach reads. The engine shows every
// temperature in °C (and most in °F beside it); a screen set to °F shows the °F figure in the box
// of each °C result, and the headline result in both units, the chosen one first.

#include <optional>
#include <string>
#include <vector>

#include "models/assessment.h"
#include "models/readings.h"
#include "models/temperature_units.h"

namespace pyrelle {

// The °F result the engine shows beside a °C one (WbgtC → WbgtF); nothing for any other.
std::optional<FieldResult> FahrenheitTwin(FieldResult result);

// Whether `result` is a temperature in °C.
bool IsCelsiusResult(FieldResult result);

// `results` as the boxes show them in `unit`. In °C they are as given. In °F each °C result
// carries the text of its °F twin where the calculation gives one; a °C result without one (the
// heat index, the dew point calculator's WBGT) carries its shown °C value in °F, to one decimal.
std::vector<ShownText> ResultsShownIn(const std::vector<ShownText>& results, TemperatureUnit unit);

// The headline result in both units, `unit` first: "WBGT 93.4 °F (34.1 °C)", or the heat index
// where there is no WBGT; the empty text when the assessment shows neither.
std::string HeadlineInBothUnits(const Assessment& assessment, TemperatureUnit unit);

} // namespace pyrelle
