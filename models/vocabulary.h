#pragma once

// The shared vocabulary of the calculators: the cloud-cover and hour lists with
// the numbers they stand for, the two temperature conversions, and the rules by
// which numbers travel as text between the user, the screens' boxes and the
// models.
//
// Precision classes. A `double` is written with 15 significant digits, a
// `float` (a "single") with 7; the overloads below keep the class of their
// argument, so passing a float rounds and formats in single precision. All
// arithmetic in this unit follows IEEE 754 with round-to-nearest-even.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace pyrelle {

// ---- Cloud cover --------------------------------------------------------------

enum class SkyCondition {
    BlackOvercast,
    Overcast,
    Cloudy,
    PartlyCloudy,
    MostlySunny,
    Sunny,
    BrilliantSunshine,
};

struct SkyConditionEntry {
    SkyCondition condition;
    std::string_view name; // as listed, case and spacing exact
    int skyValue; // added (or scaled and added) to a WBGT in °F
};

// The seven entries in list order, "Black Overcast" (-3) to "Brilliant Sunshine" (3).
inline constexpr std::array<SkyConditionEntry, 7> kSkyConditions { {
    { SkyCondition::BlackOvercast, "Black Overcast", -3 },
    { SkyCondition::Overcast, "Overcast", -2 },
    { SkyCondition::Cloudy, "Cloudy", -1 },
    { SkyCondition::PartlyCloudy, "Partly Cloudy", 0 },
    { SkyCondition::MostlySunny, "Mostly Sunny", 1 },
    { SkyCondition::Sunny, "Sunny", 2 },
    { SkyCondition::BrilliantSunshine, "Brilliant Sunshine", 3 },
} };

// The prompt shown by the cloud-cover lists before a choice; it has no value.
inline constexpr std::string_view kCloudCoverPrompt = "Cloud Cover";

// ---- Hour of play (local daylight saving time) ---------------------------------

enum class TimeOfDay {
    SevenAm,
    EightAm,
    NineAm,
    TenAm,
    ElevenAm,
    Noon,
    OnePm,
    TwoPm,
    ThreePm,
    FourPm,
    FivePm,
    SixPm,
    SevenPm,
};

struct TimeOfDayEntry {
    TimeOfDay hour;
    std::string_view name; // as listed, case and spacing exact
    double timeValue; // °F added to the WBGT by the airport and dew-point models
};

// The thirteen entries in list order, "7 am" to "7 pm".
inline constexpr std::array<TimeOfDayEntry, 13> kTimesOfDay { {
    { TimeOfDay::SevenAm, "7 am", 0.1 },
    { TimeOfDay::EightAm, "8 am", 1.6 },
    { TimeOfDay::NineAm, "9 am", 3.1 },
    { TimeOfDay::TenAm, "10 am", 3.6 },
    { TimeOfDay::ElevenAm, "11 am", 3.9 },
    { TimeOfDay::Noon, "12 Noon", 3.9 },
    { TimeOfDay::OnePm, "1 pm", 4 },
    { TimeOfDay::TwoPm, "2 pm", 3.5 },
    { TimeOfDay::ThreePm, "3 pm", 3.3 },
    { TimeOfDay::FourPm, "4 pm", 3.2 },
    { TimeOfDay::FivePm, "5 pm", 2.9 },
    { TimeOfDay::SixPm, "6 pm", 2.7 },
    { TimeOfDay::SevenPm, "7 pm", 1.4 },
} };

// Exact, case-sensitive match against the list names, in list order. Anything
// else (the list prompts included) gives nothing.
std::optional<int> LookUpSkyValue(std::string_view name);
std::optional<double> LookUpTimeValue(std::string_view name);

// The typed entry of a list name (exact match, as above), or nothing.
std::optional<SkyCondition> SkyConditionNamed(std::string_view name);
std::optional<TimeOfDay> TimeOfDayNamed(std::string_view name);

// The number an entry stands for.
int SkyValueOf(SkyCondition condition);
double TimeValueOf(TimeOfDay hour);

// The text an entry's value is shown as ("-3", "0", "3.9", "4", "0.1"), and back:
// the first entry, in list order, whose value is shown as exactly `text` (the
// hours 11 am and 12 Noon share "3.9"; either stands for the same value).
std::string ValueText(SkyCondition condition);
std::string ValueText(TimeOfDay hour);
std::optional<SkyCondition> SkyConditionShownAs(std::string_view text);
std::optional<TimeOfDay> TimeOfDayShownAs(std::string_view text);

// The text a list choice writes into the read-only sky or time box
// ("-3", "0", "3.9", "4", "0.1"), or nothing for a text that is not a list name.
std::optional<std::string> SkyBoxText(std::string_view name);
std::optional<std::string> TimeBoxText(std::string_view name);

// ---- Temperatures -------------------------------------------------------------

// c × 1.8 + 32, the product first.
double CelsiusToFahrenheit(double c);
// (f − 32) / 1.8.
double FahrenheitToCelsius(double f);

// ---- Numbers as text ----------------------------------------------------------

// Reads a typed reading and never fails. Blanks, tabs and line feeds are
// ignored anywhere; then an optional sign, digits with at most one ".", and an
// optional exponent ("E", "e", "D" or "d", optional sign, digits). Reading stops
// at the first character that does not fit; no digit read gives 0.
// "1.2.3" → 1.2, "5-" → 5, "-.5" → −0.5, "--5" → 0, "" → 0.
// A number too large for a double reads as ±infinity (the models refuse it).
double ParseLenient(std::string_view text);

// Reads back a text that FormatSignPadded or FormatPlain wrote: surrounding
// blanks allowed, then an optional "-", digits with at most one "." (a leading
// "." allowed), and the exponent form those functions use for very large or
// very small magnitudes ("E", sign, digits). Anything else gives nothing.
std::optional<double> ParseStrict(std::string_view text);

// x rounded to a whole number, halves to even, the sign kept (−0.3 → −0): what nearbyint gives
// under the default rounding mode, without its library call, which every shown result makes
// several times. Infinities and NaN come back as they are.
template <typename T> T NearestWhole(T x)
{
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>);
    // From 2^52 (2^23 for a single) on every value is whole. Below it, adding that power leaves
    // no bits after the point, so the addition itself rounds, to even; taking it away again is
    // exact.
    constexpr T kWholeFrom = std::is_same_v<T, double> ? T(4503599627370496.0) : T(8388608.0);
    const T magnitude = std::fabs(x);
    if (!(magnitude < kWholeFrom))
        return x;
    return std::copysign((magnitude + kWholeFrom) - kWholeFrom, x);
}

// x rounded to `places` decimals, exact halves of the computed x × 10^places to
// even; computed and returned in the precision of x. 84.25 → 84.2, −0.25 → −0.2.
// Inline: the models round every result, and the usual one place then folds to a constant.
template <typename T> T RoundHalfEven(T x, int places = 1)
{
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>);
    T scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const T y = x * scale;
    return NearestWhole(y) / scale;
}

// The text a result box shows: x to 15 (double) or 7 (float) significant
// digits, plain decimal, trailing zeros and a trailing "." dropped, the "0"
// before the point dropped below 1, and a leading blank for zero or positive
// values, "-" for negative ones. 85.3 → " 85.3", 0.5 → " .5", −3.25 → "-3.25";
// anything that rounds to zero → " 0" (never "-0").
//
// Magnitudes that round to 10^15 or more, or are below 10^-4, are written in
// exponent form: mantissa as above (leading "0" never needed), "E", sign and at
// least two exponent digits: " 1.5E+20", "-2E-05".
// A value that is not a finite number gives the empty text, so that "nan" or
// "inf" can never reach a box; the models refuse such values before writing.
std::string FormatSignPadded(double x);
std::string FormatSignPadded(float x);

// A shown number's text held in place, with no allocation: the batch path writes millions.
// Every text the formatters write fits.
class NumberText {
public:
    static constexpr std::size_t kCapacity = 31;

    NumberText() = default;
    // Holds at most kCapacity bytes of `text`.
    explicit NumberText(std::string_view text);
    // Written in place: `write` fills the buffer (kCapacity bytes) and returns the size.
    template <typename Write> void WriteWith(Write&& write)
    {
        size_ = static_cast<std::uint8_t>(std::min<std::size_t>(write(chars_), kCapacity));
    }

    std::string_view View() const { return { chars_, size_ }; }
    std::string String() const { return std::string(View()); }

private:
    char chars_[kCapacity] = {};
    std::uint8_t size_ = 0;
};

// The value FormatSignPadded(x) reads back as (ParseStrict and ParseLenient agree on every text
// it writes), found without writing it where that is exact: a one-decimal value, as most results
// are, reads back as itself. Nothing when x is not finite (its text is empty).
std::optional<double> ShownValue(float x);
// Whether x is the double nearest to k / 10 for a whole k below 10^14 in magnitude, as most
// results are: its text is then k's digits with a point before the last, which read back as x.
// `tenths` is k. The formatter and ShownValue both ask it.
inline bool IsWholeTenths(double x, double& tenths)
{
    tenths = NearestWhole(x * 10);
    return std::fabs(tenths) < 1e14 && tenths / 10 == x;
}

// Writes x's text and reads it back: the values that are not a whole number of tenths.
std::optional<double> ShownValueByText(double x);

// Inline: every calculated row reads several results back.
inline std::optional<double> ShownValue(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    if (x == 0)
        return 0.0; // " 0", never "-0"
    double tenths = 0;
    if (IsWholeTenths(x, tenths))
        return x;
    return ShownValueByText(x);
}

// The texts of FormatSignPadded and FormatPlain, held in place; WriteSignPadded writes into a
// text the caller keeps.
void WriteSignPadded(double x, NumberText& out);
void WriteSignPadded(float x, NumberText& out);
void WritePlain(int x, NumberText& out);
NumberText SignPaddedText(double x);
NumberText SignPaddedText(float x);
NumberText PlainText(double x);
NumberText PlainText(float x);
NumberText PlainText(int x);

// As FormatSignPadded, but no leading blank and the "0" before the point kept:
// 0.1 → "0.1", 4 → "4", −3 → "-3", 2E-05 → "2E-05". Not finite → "".
std::string FormatPlain(double x);
std::string FormatPlain(float x);
// Whole numbers (sky values, hazard levels): the decimal digits, "-" if negative.
std::string FormatPlain(int x);

// The single nearest to x, ties to even. Beyond the range of a single the
// result is ±infinity (as IEEE 754 narrowing gives), which the models refuse.
float NarrowToSingle(double x);

} // namespace pyrelle
