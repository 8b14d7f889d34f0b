#pragma once

// One field calculation, from a typed reading to the typed results a calculator shows and the
// guidance documents it loads. The three field calculator screens and the command line all go
// through CalculateField, so the read-back steps live here and nowhere else.
//
// The flow:
//   typed reading                        (FieldReading: numbers, TimeOfDay, SkyCondition, Sport)
//   → the source's model                 (airport, sling or digital psychrometer; numbers in,
//                                         numbers out)
//   → read back as shown                 (a value as its text shows it, models/shown_texts.h:
//                                         the next step sees the shown digits)
//   → ratings                            (RateWbgtRisk, RateWbHazard, MaxHazard; whole numbers)
//   → guidance document names            (ChooseGuidance, in load order)
//   → the texts shown                    (ShownTexts, made in one place from the results)
//
// Which value each step reads back, and how, differs by source:
//   Airport  ratings: WBGT and adjusted wet bulb read back with ParseLenient
//            (so 82.96 °F rates as 83.0); rules: WBGT and adjusted dry bulb
//            read back with ParseStrict.
//   Sling    ratings: the exact WBGT and wet bulb; rules: the rounded WBGT and
//            the dry bulb as shown to 15 digits, read back with ParseStrict.
//   Digital  ratings: the exact WBGT and the single-precision wet bulb; rules:
//            the WBGT (15 digits) and the dry bulb (7 digits) read back with
//            ParseStrict.
//
// A reading without one of the source's required inputs is refused with the message of the
// first missing one (FieldRequiredInputs, in the calculator's order). A reading outside the
// model's domain comes back refused too, with a message and nothing to show.

#include <optional>
#include <string>
#include <vector>

#include "models/airport.h"
#include "models/hazard.h"
#include "models/mannix.h"
#include "models/outcome.h"
#include "models/readings.h"
#include "models/sling.h"
#include "models/vocabulary.h"

namespace pyrelle {

// A source's required inputs in the order its Calculate checks them.
//   Airport: dry bulb, relative humidity, time, sky
//   Sling:   dry bulb, wet bulb, sky
//   Digital: dry bulb, wet bulb, relative humidity, sky
const std::vector<RequiredInput>& FieldRequiredInputs(WeatherSource source);

// The message of the first required input the reading does not have, or nothing.
std::optional<std::string_view> FirstMissingFieldInput(
    WeatherSource source, const FieldReading& reading);

// The results a source shows, in the order a screen writes them: the model's results, then the
// WBGT risk, the wet-bulb hazard and the max hazard.
const std::vector<FieldResult>& FieldResultsOf(WeatherSource source);

struct FieldCalculation {
    WeatherSource source = WeatherSource::AirportData;

    HazardLevel wbgtRisk = 1;
    HazardLevel wbHazard = 1;
    HazardLevel maxHazard = 1;

    // The WBGT and dry bulb in °F that the document rules saw (read back).
    double guidanceWbgtF = 0;
    double guidanceDryBulbF = 0;

    // Document names, each beginning with "\", in load order; empty without a sport (the pane
    // is then left as it was).
    std::vector<std::string> guidance;

    // The model's own result; exactly one is set, the one of `source`.
    std::optional<AirportWbgtResult> airport;
    std::optional<SlingWbgtResult> sling;
    std::optional<MannixWbgtResult> mannix;

    // The documents the rules choose for `sport` on this calculation's hazard and read-back
    // values: the names `guidance` holds when the reading named that sport.
    GuidanceDocuments GuidanceFor(Sport sport) const;

    // The text shown for `result`, or nothing if this calculation does not show it.
    std::optional<std::string> TextOf(FieldResult result) const;
    // The same text written in place into `out`, for callers that write many rows; false (and
    // `out` untouched) if this calculation does not show it.
    bool NumberTextOf(FieldResult result, NumberText& out) const;
};

// Runs a field calculation on a typed reading. Refused (message in the Outcome) when a required
// input is missing or the reading is outside the model's domain; nothing is to be shown then.
Outcome<FieldCalculation> CalculateField(WeatherSource source, const FieldReading& reading);

} // namespace pyrelle
