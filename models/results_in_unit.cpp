#include "models/results_in_unit.h"

#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    std::optional<std::string> TextAmong(const std::vector<ShownText>& results, FieldResult result)
    {
        for (const ShownText& shown : results)
            if (shown.result == result)
                return shown.text;
        return std::nullopt;
    }

    std::string Trimmed(const std::string& text)
    {
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first);
    }

    // A shown °C value in °F, as a result box writes it; "" for a text that is no number.
    std::string FahrenheitOfShown(const std::string& celsiusText)
    {
        const std::optional<double> celsius = ParseStrict(celsiusText);
        if (!celsius)
            return {};
        return FormatSignPadded(RoundHalfEven(CelsiusToFahrenheit(*celsius), 1));
    }

    // The text of a °C result in °F: its twin's, or its own converted.
    std::string InFahrenheit(const std::vector<ShownText>& results, const ShownText& celsius)
    {
        if (const std::optional<FieldResult> twin = FahrenheitTwin(celsius.result))
            if (const std::optional<std::string> text = TextAmong(results, *twin))
                return *text;
        return FahrenheitOfShown(celsius.text);
    }

} // namespace

std::optional<FieldResult> FahrenheitTwin(FieldResult result)
{
    switch (result) {
    case FieldResult::WetBulbC:
        return FieldResult::WetBulbF;
    case FieldResult::AdjWetBulbC:
        return FieldResult::AdjWetBulbF;
    case FieldResult::AdjDryBulbC:
        return FieldResult::AdjDryBulbF;
    case FieldResult::WbgtC:
        return FieldResult::WbgtF;
    default:
        break;
    }
    return std::nullopt;
}

bool IsCelsiusResult(FieldResult result)
{
    return FahrenheitTwin(result).has_value() || result == FieldResult::HeatIndexC;
}

std::vector<ShownText> ResultsShownIn(const std::vector<ShownText>& results, TemperatureUnit unit)
{
    if (unit == TemperatureUnit::Celsius)
        return results;
    std::vector<ShownText> shown;
    shown.reserve(results.size());
    for (const ShownText& result : results)
        shown.push_back(IsCelsiusResult(result.result)
                ? ShownText { result.result, InFahrenheit(results, result) }
                : result);
    return shown;
}

std::string HeadlineInBothUnits(const Assessment& assessment, TemperatureUnit unit)
{
    for (const auto& [result, label] : { std::pair { FieldResult::WbgtC, "WBGT" },
             std::pair { FieldResult::HeatIndexC, "Heat index" } }) {
        const std::optional<std::string> celsius = TextAmong(assessment.results, result);
        if (!celsius || Trimmed(*celsius).empty())
            continue;
        const std::string fahrenheit
            = Trimmed(InFahrenheit(assessment.results, { result, *celsius }));
        const std::string c = Trimmed(*celsius) + " °C";
        const std::string f = fahrenheit + " °F";
        return std::string(label) + " "
            + (unit == TemperatureUnit::Fahrenheit ? f + " (" + c + ")" : c + " (" + f + ")");
    }
    return {};
}

} // namespace pyrelle
