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

namespace pyrelle {

namespace {
    bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
} // namespace

std::string TextInUnit(std::string_view text, TemperatureUnit unit)
{
    constexpr std::string_view kCelsius = "°C";
    constexpr std::string_view kFahrenheitClose = "°F)";
    if (unit == TemperatureUnit::Celsius)
        return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kCelsius); at != std::string_view::npos;
         at = text.find(kCelsius, from)) {
        // The figure before the unit, a blank between them or none.
        const std::size_t numberEnd = at > from && text[at - 1] == ' ' ? at - 1 : at;
        std::size_t numberStart = numberEnd;
        while (numberStart > from && IsNumberChar(text[numberStart - 1]))
            --numberStart;
        const std::size_t after = at + kCelsius.size();
        if (numberStart == numberEnd) {
            out += text.substr(from, after - from);
            from = after;
            continue;
        }
        const std::size_t close = text.substr(after, 2) == " (" ? text.find(kFahrenheitClose, after)
                                                                : std::string_view::npos;
        if (close != std::string_view::npos) {
            // Both given: the °F part first. It has as many words as the °C part it follows.
            std::string_view fahrenheit = text.substr(after + 2, close - after - 2);
            while (!fahrenheit.empty() && fahrenheit.back() == ' ')
                fahrenheit.remove_suffix(1);
            std::size_t words = 1;
            for (char c : fahrenheit)
                words += c == ' ' ? 1 : 0;
            std::size_t celsiusStart = numberStart;
            for (; words > 1 && celsiusStart > from + 1; --words) {
                const std::size_t blank = text.rfind(' ', celsiusStart - 2);
                if (blank == std::string_view::npos || blank < from)
                    break;
                celsiusStart = blank + 1;
            }
            out += text.substr(from, celsiusStart - from);
            out += std::string(fahrenheit) + " °F (";
            out += text.substr(celsiusStart, numberEnd - celsiusStart);
            out += " °C)";
            from = close + kFahrenheitClose.size();
            continue;
        }
        const std::string_view figure = text.substr(numberStart, numberEnd - numberStart);
        out += text.substr(from, numberStart - from);
        out += OneDecimalText(CelsiusToFahrenheit(ParseLenient(figure))) + " °F (";
        out += std::string(figure) + " °C)";
        from = after;
    }
    out += text.substr(from);
    return out;
}

} // namespace pyrelle
