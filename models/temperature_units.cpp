#include "models/temperature_units.h"

#include <array>
#include <charconv>
#include <cmath>

#include "models/vocabulary.h"

namespace pyrelle {

std::string_view UnitSymbol(TemperatureUnit scale)
{
    return scale == TemperatureUnit::Fahrenheit ? "°F" : "°C";
}

TemperatureUnit OtherUnit(TemperatureUnit scale)
{
    return scale == TemperatureUnit::Fahrenheit ? TemperatureUnit::Celsius
                                                : TemperatureUnit::Fahrenheit;
}

std::string_view UnitKey(TemperatureUnit scale)
{
    return scale == TemperatureUnit::Fahrenheit ? "F" : "C";
}

std::optional<TemperatureUnit> UnitNamed(std::string_view key)
{
    if (key == "C")
        return TemperatureUnit::Celsius;
    if (key == "F")
        return TemperatureUnit::Fahrenheit;
    return std::nullopt;
}

TemperatureUnit UnitOfLocale(std::string_view localeName)
{
    // language[_TERRITORY][.codeset][@modifier]
    const std::size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos)
        return TemperatureUnit::Celsius;
    std::string_view territory = localeName.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    for (std::string_view fahrenheit : { "US", "PR", "GU", "VI", "AS", "MP", "UM" })
        if (territory == fahrenheit)
            return TemperatureUnit::Fahrenheit;
    return TemperatureUnit::Celsius;
}

double ReadingInCelsius(double typed, TemperatureUnit scale)
{
    if (scale == TemperatureUnit::Celsius || !std::isfinite(typed))
        return typed;
    return RoundHalfEven(FahrenheitToCelsius(typed), 9);
}

double CelsiusIn(double celsius, TemperatureUnit scale)
{
    return scale == TemperatureUnit::Fahrenheit ? CelsiusToFahrenheit(celsius) : celsius;
}

std::string OneDecimalText(double value)
{
    if (!std::isfinite(value))
        return {};
    double rounded = RoundHalfEven(value, 1);
    if (rounded == 0)
        rounded = 0; // never "-0.0"
    std::array<char, 64> buffer {};
    const auto [end, error] = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::string BothScales(double celsius, TemperatureUnit first)
{
    if (!std::isfinite(celsius))
        return {};
    const TemperatureUnit second = OtherUnit(first);
    return OneDecimalText(CelsiusIn(celsius, first)) + " " + std::string(UnitSymbol(first)) + " ("
        + OneDecimalText(CelsiusIn(celsius, second)) + " " + std::string(UnitSymbol(second)) + ")";
}

std::optional<TemperatureKind> TemperatureKindOf(FieldInput input)
{
    switch (input) {
    case FieldInput::DryBulbC:
        return TemperatureKind::AirTemperature;
    case FieldInput::WetBulbC:
        return TemperatureKind::WetBulb;
    case FieldInput::DewPointC:
        return TemperatureKind::DewPoint;
    case FieldInput::HeatIndexC:
        return TemperatureKind::HeatIndex;
    case FieldInput::RelHumidity:
    case FieldInput::Time:
    case FieldInput::Sky:
        break;
    }
    return std::nullopt;
}

const PlausibleBand& PlausibleBandOf(TemperatureKind kind)
{
    for (const PlausibleBand& band : kPlausibleBands)
        if (band.kind == kind)
            return band;
    return kPlausibleBands.front();
}

bool IsPlausible(TemperatureKind kind, double typed, TemperatureUnit scale)
{
    const PlausibleBand& band = PlausibleBandOf(kind);
    // Compared in the scale typed, so that a band's edge typed exactly (41 °F, 131 °F) is inside
    // it, whatever the conversion's last bit.
    const double low = CelsiusIn(band.lowC, scale);
    const double high = CelsiusIn(band.highC, scale);
    return std::isfinite(typed) && typed >= RoundHalfEven(low, 9)
        && typed <= RoundHalfEven(high, 9);
}

std::optional<ScaleQuestion> ScaleQuestionFor(
    TemperatureKind kind, double typed, std::string_view typedText, TemperatureUnit boxScale)
{
    const TemperatureUnit other = OtherUnit(boxScale);
    if (IsPlausible(kind, typed, boxScale) || !IsPlausible(kind, typed, other))
        return std::nullopt;
    const std::string shown(typedText);
    const double meantC = ReadingInCelsius(typed, other);
    ScaleQuestion question;
    question.typed = typed;
    question.boxScale = boxScale;
    question.meantScale = other;
    question.meantAnswer = shown + " " + std::string(UnitSymbol(other));
    question.typedAnswer = shown + " " + std::string(UnitSymbol(boxScale));
    question.question = "Did you mean " + question.meantAnswer + " ("
        + OneDecimalText(CelsiusIn(meantC, boxScale)) + " " + std::string(UnitSymbol(boxScale))
        + ")?";
    question.meantInBoxScale = OneDecimalText(CelsiusIn(meantC, boxScale));
    return question;
}

} // namespace pyrelle

namespace pyrelle {

std::string CaptionInUnit(std::string_view celsiusCaption, TemperatureUnit unit)
{
    constexpr std::string_view kCelsius = "°C";
    constexpr std::string_view kPlusMinus = "±";
    if (unit == TemperatureUnit::Celsius || celsiusCaption.find(kCelsius) == std::string_view::npos)
        return std::string(celsiusCaption);
    std::string caption;
    for (std::size_t i = 0; i < celsiusCaption.size();) {
        const std::string_view rest = celsiusCaption.substr(i);
        if (rest.substr(0, kCelsius.size()) == kCelsius) {
            caption += "°F";
            i += kCelsius.size();
            continue;
        }
        if (rest.substr(0, kPlusMinus.size()) == kPlusMinus) {
            caption += kPlusMinus;
            i += kPlusMinus.size();
            while (i < celsiusCaption.size() && celsiusCaption[i] == ' ')
                caption += celsiusCaption[i++];
            const std::size_t start = i;
            while (i < celsiusCaption.size()
                && ((celsiusCaption[i] >= '0' && celsiusCaption[i] <= '9')
                    || celsiusCaption[i] == '.'))
                ++i;
            if (i > start)
                caption
                    += OneDecimalText(ParseLenient(celsiusCaption.substr(start, i - start)) * 1.8);
            continue;
        }
        caption += celsiusCaption[i++];
    }
    return caption;
}

} // namespace pyrelle
