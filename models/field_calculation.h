#pragma once

// One field calculation, from the texts in a calculator screen's boxes to the
// texts it writes and the guidance documents it loads. The three field
// calculator screens and the command line all go through CalculateField, so
// the read-back steps live here and nowhere else.
//
// The flow:
//   typed reading (box texts)
//   → ParseLenient                       (every reading, never fails)
//   → the source's model                 (airport, sling or digital psychrometer)
//   → texts written to the boxes         (FormatSignPadded, in the screen's order)
//   → read back from those texts         (the next step sees the written digits)
//   → ratings                            (RateWbgtRisk, RateWbHazard, MaxHazard)
//   → guidance document names            (ChooseGuidance, in load order)
//
// Which value each step reads back, and how, differs by source:
//   Airport  ratings: WBGT and adjusted wet bulb read back with ParseLenient
//            (so 82.96 °F rates as 83.0); rules: WBGT and adjusted dry bulb
//            read back with ParseStrict.
//   Sling    ratings: the exact WBGT and wet bulb; rules: the rounded WBGT and
//            the dry bulb as written to 15 digits, read back with ParseStrict.
//   Digital  ratings: the exact WBGT and the single-precision wet bulb; rules:
//            the WBGT (15 digits) and the dry bulb (7 digits) read back with
//            ParseStrict.
// The max hazard reads both ratings back from their digit texts.
//
// Checking for empty boxes is the caller's job, before calling, with
// FirstMissingFieldInput and its messages. A reading outside the model's domain
// comes back refused, with a message and nothing to write.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/airport.h"
#include "models/hazard.h"
#include "models/mannix.h"
#include "models/messages.h"
#include "models/outcome.h"
#include "models/sling.h"

namespace pyrelle {

enum class FieldInput {
    DryBulbC, // txtTempDB_C
    WetBulbC, // txtTempWB_C (sling and digital psychrometer)
    RelHumidity, // txtRH (airport and digital psychrometer)
    Time, // txtTime (airport)
    Sky, // txtSky
};

// The boxes' texts exactly as the screen holds them. Boxes a source does not
// use are ignored.
struct FieldReading {
    std::string dryBulbC;
    std::string wetBulbC;
    std::string relHumidity;
    std::string time;
    std::string sky;
    std::string sport; // txtSportName: "Football", "Soccer", ...

    const std::string& Of(FieldInput input) const;
};

struct FieldRequiredInput {
    FieldInput input;
    std::string_view box; // the screen's control name
    std::string_view message; // shown when the box is empty
};

// A source's required boxes in the order its Calculate checks them.
//   Airport: txtTempDB_C, txtRH, txtTime, txtSky
//   Sling:   txtTempDB_C, txtTempWB_C, txtSky
//   Digital: txtTempDB_C, txtTempWB_C, txtRH, txtSky
const std::vector<FieldRequiredInput>& FieldRequiredInputs(WeatherSource source);

// The message of the first required box holding the empty text, or nothing.
// A box holding text without a number ("-") is not empty.
std::optional<std::string_view> FirstMissingFieldInput(
    WeatherSource source, const FieldReading& reading);

// What a written text is, whatever box a screen shows it in.
enum class FieldResult {
    DryBulbF,
    WetBulbF,
    WetBulbC,
    AdjWetBulbF,
    AdjWetBulbC,
    AdjDryBulbF,
    AdjDryBulbC,
    RelHumidity, // sling: the humidity its two bulbs give
    DryBulbPlusRh,
    AdjRelHumidity,
    AdjDryBulbPlusRh,
    WbgtF,
    WbgtC,
    WbgtRisk,
    WbHazard,
    MaxHazard,
};

// A text a screen writes into one of its boxes.
struct BoxText {
    std::string_view box; // control name, e.g. "txtWBGT_C"
    std::string text;
    FieldResult result = FieldResult::WbgtF; // what the text is
};

struct FieldCalculation {
    WeatherSource source = WeatherSource::AirportData;

    // Every box the screen writes, in its write order: the model's results,
    // then txtWBGTRisk, the wet-bulb hazard box (txtWBHazard, or txtWbHazard on
    // the digital psychrometer screen) and txtMaxHazard.
    std::vector<BoxText> written;

    HazardLevel wbgtRisk = 1;
    HazardLevel wbHazard = 1;
    HazardLevel maxHazard = 1;

    // The WBGT and dry bulb in °F that the document rules saw (read back).
    double guidanceWbgtF = 0;
    double guidanceDryBulbF = 0;

    // Document names, each beginning with "\", in load order; empty for an
    // unknown sport (the pane is then left as it was).
    std::vector<std::string> guidance;

    // The model's own result; exactly one is set, the one of `source`.
    std::optional<AirportWbgtResult> airport;
    std::optional<SlingWbgtResult> sling;
    std::optional<MannixWbgtResult> mannix;

    // The text written into `box`, or nothing if this calculation does not write it.
    std::optional<std::string_view> TextOf(std::string_view box) const;
    // The text written for `result`, or nothing if this calculation does not write it.
    std::optional<std::string_view> TextOf(FieldResult result) const;
};

// Runs a field calculation on the box texts. Refused (message in the Outcome)
// when the reading is outside the model's domain; nothing is to be written then.
Outcome<FieldCalculation> CalculateField(WeatherSource source, const FieldReading& reading);

} // namespace pyrelle
