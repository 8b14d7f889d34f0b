#pragma once

// The temperature scale a coach reads in, and the typos it invites.
//
// The engine works in °C throughout. A reading typed in °F is turned into °C once, where it is
// read (ReadingInCelsius), and every later step sees only °C; results are shown in both scales,
// the chosen one first (BothScales).
//
// A value typed into a box of one scale that only makes sense in the other (95 in a °C air
// temperature box, 20 in a °F one on a summer afternoon) is a typo more often than a reading:
// ScaleQuestionFor asks which was meant before anything is calculated. Each kind of temperature
// has its band of readings plausible for a day on which heat is the question (kPlausibleBands);
// the question is asked only when the value falls outside the band in the box's scale and inside
// it in the other. A value plausible in both, or in neither, is calculated as typed: the models'
// own ranges and warnings deal with the second.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "models/readings.h"

namespace pyrelle {

// The scale a temperature is read or shown in.
enum class TemperatureUnit { Celsius, Fahrenheit };

// "°C" or "°F".
std::string_view UnitSymbol(TemperatureUnit scale);
TemperatureUnit OtherUnit(TemperatureUnit scale);

// How a setting stores a scale ("C", "F"), and the scale such a text names; nothing for any
// other text.
std::string_view UnitKey(TemperatureUnit scale);
std::optional<TemperatureUnit> UnitNamed(std::string_view key);

// The scale a first start takes from the system's locale name ("en_US.UTF-8", "es_US", "en_GB"):
// °F where the territory is the United States or one of its territories (US, PR, GU, VI, AS, MP,
// UM), °C everywhere else, and for a locale with no territory ("C", "POSIX", "").
TemperatureUnit UnitOfLocale(std::string_view localeName);

// A reading typed in `scale` as the engine takes it, in °C. A °F reading's conversion is rounded
// to 1e-9 °C: finer than any instrument, and it takes the last bit of binary noise off, so that
// 86.9 °F is the 30.5 °C the engine would have been given in °C.
double ReadingInCelsius(double typed, TemperatureUnit scale);
// A °C value in `scale`.
double CelsiusIn(double celsius, TemperatureUnit scale);

// One decimal, a point whatever the locale, never "-0.0": "35.0".
std::string OneDecimalText(double value);

// A °C value in both scales, `first` first, one decimal each: "95.0 °F (35.0 °C)"; the empty
// text for a value that is not finite.
std::string BothScales(double celsius, TemperatureUnit first);

// The kinds of temperature a calculator reads.
enum class TemperatureKind { AirTemperature, WetBulb, DewPoint, HeatIndex };

// The kind of temperature `input` is; nothing for an input that is no temperature.
std::optional<TemperatureKind> TemperatureKindOf(FieldInput input);

// Readings of a kind plausible on a day when the heat is in question, in °C, both ends included.
//   air temperature  5 to 55 °C (41 to 131 °F): below 5 °C no question of heat arises, and
//                    above 55 °C no air temperature has been recorded at a venue
//   wet bulb         0 to 40 °C (32 to 104 °F): a wet bulb of 35 °C is already beyond what a
//                    body can shed heat in
//   dew point        -10 to 35 °C (14 to 95 °F): dry air has dew points well below freezing;
//                    35 °C is about the highest ever measured
//   heat index       20 to 70 °C (68 to 158 °F): the NWS index is given for warm air only, and
//                    its published chart ends well below 70 °C
struct PlausibleBand {
    TemperatureKind kind;
    double lowC;
    double highC;
};

inline constexpr std::array<PlausibleBand, 4> kPlausibleBands { {
    { TemperatureKind::AirTemperature, 5, 55 },
    { TemperatureKind::WetBulb, 0, 40 },
    { TemperatureKind::DewPoint, -10, 35 },
    { TemperatureKind::HeatIndex, 20, 70 },
} };

const PlausibleBand& PlausibleBandOf(TemperatureKind kind);

// Whether `typed`, read in `scale`, lies in the kind's plausible band.
bool IsPlausible(TemperatureKind kind, double typed, TemperatureUnit scale);

// The question a typed value that seems to be in the other scale asks, with its two answers.
struct ScaleQuestion {
    double typed; // the value as typed
    TemperatureUnit boxScale; // the scale of the box it was typed in
    TemperatureUnit meantScale; // the scale it is plausible in
    std::string question; // "Did you mean 95 °F (35.0 °C)?"
    std::string meantAnswer; // "95 °F"
    std::string typedAnswer; // "95 °C"
    // The value meant, written in the box's scale to one decimal: "35.0" for 95 °F in a °C box.
    std::string meantInBoxScale;
};

// The question for `typed` (as the box shows it: `typedText`) in a box of `boxScale` reading
// `kind`, or nothing when the value is plausible in the box's scale, or in neither, or is not
// finite.
std::optional<ScaleQuestion> ScaleQuestionFor(
    TemperatureKind kind, double typed, std::string_view typedText, TemperatureUnit boxScale);

} // namespace pyrelle

namespace pyrelle {

// A caption written for °C ("WBGT (± 1.1°) in °C") as it reads in `unit`: in °F each "°C" becomes
// "°F" and each uncertainty "±N" is scaled to °F (a difference: × 1.8, one decimal), so that
// "(±0.4) °C" reads "(±0.7) °F". A caption without "°C" is left as it is.
std::string CaptionInUnit(std::string_view celsiusCaption, TemperatureUnit unit);

} // namespace pyrelle

namespace pyrelle {

// An engine text that gives temperatures in °C first (a banner line, a verdict) as it reads in
// `unit`. In °F, "32.2 °C (90 °F)" becomes "90 °F (32.2 °C)", a range "27.9 to 30.0 °C (82.1 to
// 86.0 °F)" likewise, and a °C figure alone, "WBGT 33.4 °C", gains its °F first: "WBGT 92.1 °F
// (33.4 °C)". In °C, and for a text without "°C", the text is as given.
std::string TextInUnit(std::string_view celsiusText, TemperatureUnit unit);

} // namespace pyrelle
