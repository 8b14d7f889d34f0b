#include "models/temperature_scale.h"

#include <array>
#include <charconv>
#include <cmath>

#include "models/vocabulary.h"

namespace pyrelle {

std::string_view ScaleSymbol(TemperatureScale scale)
{
    return scale == TemperatureScale::Fahrenheit ? "°F" : "°C";
}

TemperatureScale OtherScale(TemperatureScale scale)
{
    return scale == TemperatureScale::Fahrenheit ? TemperatureScale::Celsius
                                                 : TemperatureScale::Fahrenheit;
}

std::string_view ScaleKey(TemperatureScale scale)
{
    return scale == TemperatureScale::Fahrenheit ? "F" : "C";
}

std::optional<TemperatureScale> ScaleNamed(std::string_view key)
{
    if (key == "C")
        return TemperatureScale::Celsius;
    if (key == "F")
        return TemperatureScale::Fahrenheit;
    return std::nullopt;
}

TemperatureScale ScaleOfLocale(std::string_view localeName)
{
    // language[_TERRITORY][.codeset][@modifier]
    const std::size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos)
        return TemperatureScale::Celsius;
    std::string_view territory = localeName.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    for (std::string_view fahrenheit : { "US", "PR", "GU", "VI", "AS", "MP", "UM" })
        if (territory == fahrenheit)
            return TemperatureScale::Fahrenheit;
    return TemperatureScale::Celsius;
}

double ReadingInCelsius(double typed, TemperatureScale scale)
{
    if (scale == TemperatureScale::Celsius || !std::isfinite(typed))
        return typed;
    return RoundHalfEven(FahrenheitToCelsius(typed), 9);
}

double CelsiusIn(double celsius, TemperatureScale scale)
{
    return scale == TemperatureScale::Fahrenheit ? CelsiusToFahrenheit(celsius) : celsius;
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

std::string BothScales(double celsius, TemperatureScale first)
{
    if (!std::isfinite(celsius))
        return {};
    const TemperatureScale second = OtherScale(first);
    return OneDecimalText(CelsiusIn(celsius, first)) + " " + std::string(ScaleSymbol(first)) + " ("
        + OneDecimalText(CelsiusIn(celsius, second)) + " " + std::string(ScaleSymbol(second)) + ")";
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

bool IsPlausible(TemperatureKind kind, double typed, TemperatureScale scale)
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
    TemperatureKind kind, double typed, std::string_view typedText, TemperatureScale boxScale)
{
    const TemperatureScale other = OtherScale(boxScale);
    if (IsPlausible(kind, typed, boxScale) || !IsPlausible(kind, typed, other))
        return std::nullopt;
    const std::string shown(typedText);
    const double meantC = ReadingInCelsius(typed, other);
    ScaleQuestion question;
    question.typed = typed;
    question.boxScale = boxScale;
    question.meantScale = other;
    question.meantAnswer = shown + " " + std::string(ScaleSymbol(other));
    question.typedAnswer = shown + " " + std::string(ScaleSymbol(boxScale));
    question.question = "Did you mean " + question.meantAnswer + " ("
        + OneDecimalText(CelsiusIn(meantC, boxScale)) + " " + std::string(ScaleSymbol(boxScale))
        + ")?";
    question.meantInBoxScale = OneDecimalText(CelsiusIn(meantC, boxScale));
    return question;
}

} // namespace pyrelle
