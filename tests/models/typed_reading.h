#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/readings.h"
#include "models/vocabulary.h"

namespace pyrelle {

// A typed reading from texts as a calculator's boxes hold them: the empty text for an input not
// given, readings read leniently ("-" reads as 0), the sky and time values a list choice shows,
// a sport caption (anything else is no sport).
inline std::optional<double> NumberOfText(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    return ParseLenient(text);
}

inline FieldReading ReadingOfTexts(std::string_view sport, std::string_view dryBulbC,
    std::string_view wetBulbC, std::string_view relHumidity, std::string_view time,
    std::string_view sky)
{
    FieldReading reading;
    reading.dryBulbC = NumberOfText(dryBulbC);
    reading.wetBulbC = NumberOfText(wetBulbC);
    reading.relHumidity = NumberOfText(relHumidity);
    reading.time = TimeOfDayShownAs(time);
    reading.sky = SkyConditionShownAs(sky);
    reading.sport = SportNamed(sport);
    return reading;
}

} // namespace pyrelle

namespace pyrelle {

// The text shown for `result` among `texts`, or nothing.
inline std::optional<std::string> TextAmong(const std::vector<ShownText>& texts, FieldResult result)
{
    for (const ShownText& shown : texts)
        if (shown.result == result)
            return shown.text;
    return std::nullopt;
}

} // namespace pyrelle
