#pragma once

// Every text the engine hands to the user, in one place.
//
// Validation messages are shown by a screen (or the command line) when a
// required box is empty; the calculators check their boxes in a fixed order and
// report only the first empty one. Refusal messages come back from a model, in
// an Outcome, when a reading lies outside what its formulas can compute.

#include <string_view>

namespace pyrelle {

namespace message {

    // Empty required boxes.
    inline constexpr std::string_view kEnterDryBulb = "Please Enter Dry Bulb Temp";
    inline constexpr std::string_view kEnterWetBulb = "Please Enter Wet Bulb Temp";
    inline constexpr std::string_view kEnterRelHumidity = "Please Enter Relative Humidity";
    inline constexpr std::string_view kEnterTimeOfDay = "Please Enter Time of Day";
    inline constexpr std::string_view kEnterCloudCover = "Please Enter Cloud Cover";
    inline constexpr std::string_view kEnterHeatIndex = "Please Enter Heat Index";
    inline constexpr std::string_view kEnterDewPoint = "Please Enter Dew Point Temp";
    inline constexpr std::string_view kEnterSkyConditions = "Please Enter Sky Conditions";
    inline constexpr std::string_view kEnterDateTime = "Please Enter Date and Time";
    inline constexpr std::string_view kDateTimeForm
        = "Please Enter Date and Time as YYYY-MM-DD HH:MM";
    inline constexpr std::string_view kEnterUtcOffset = "Please Enter UTC Offset";
    inline constexpr std::string_view kEnterLatitude = "Please Enter Latitude";
    inline constexpr std::string_view kEnterLongitude = "Please Enter Longitude";
    inline constexpr std::string_view kEnterWindSpeed = "Please Enter Wind Speed";
    inline constexpr std::string_view kEnterSolar = "Please Enter Solar Radiation";

    // Empty event risk factors.
    inline constexpr std::string_view kAddTemperature = "Please add Temperature data.";
    inline constexpr std::string_view kAddDuration = "Please add Overall Length of Event data.";
    inline constexpr std::string_view kAddIntensity = "Please add Individual Intensity data.";
    inline constexpr std::string_view kAddAcclimatization = "Please add Acclimatization data.";
    inline constexpr std::string_view kAddAbility = "Please add Ability of Individuals data.";
    inline constexpr std::string_view kAddAge = "Please add Age data.";
    inline constexpr std::string_view kAddDrinks = "Please add Time Between Drinks data.";
    inline constexpr std::string_view kAddTime = "Please add Time of the Event data.";
    inline constexpr std::string_view kAddSurface = "Please add Surface data.";
    inline constexpr std::string_view kAddVenue = "Please add Venue data.";
    inline constexpr std::string_view kAddMedical = "Please add Medical Conditions data.";

    // Readings a model refuses. A field is named when one reading alone is the
    // cause; otherwise the general text is used.
    inline constexpr std::string_view kRelHumidityNotPositive
        = "Relative Humidity must be greater than 0";
    inline constexpr std::string_view kDryBulbOutOfRange
        = "Dry Bulb Temp is outside the range this calculator can handle";
    inline constexpr std::string_view kWetBulbOutOfRange
        = "Wet Bulb Temp is outside the range this calculator can handle";
    inline constexpr std::string_view kRelHumidityOutOfRange
        = "Relative Humidity is outside the range this calculator can handle";
    inline constexpr std::string_view kDewPointOutOfRange
        = "Dew Point Temp is outside the range this calculator can handle";
    inline constexpr std::string_view kHeatIndexOutOfRange
        = "Heat Index is outside the range this calculator can handle";
    inline constexpr std::string_view kTimeOfDayOutOfRange
        = "Time of Day is outside the range this calculator can handle";
    inline constexpr std::string_view kCloudCoverOutOfRange
        = "Cloud Cover is outside the range this calculator can handle";
    inline constexpr std::string_view kDateTimeOutOfRange
        = "Date and Time is outside the range this calculator can handle";
    inline constexpr std::string_view kUtcOffsetOutOfRange
        = "UTC Offset is outside the range this calculator can handle";
    inline constexpr std::string_view kLatitudeOutOfRange
        = "Latitude is outside the range this calculator can handle";
    inline constexpr std::string_view kLongitudeOutOfRange
        = "Longitude is outside the range this calculator can handle";
    inline constexpr std::string_view kWindSpeedOutOfRange
        = "Wind Speed is outside the range this calculator can handle";
    inline constexpr std::string_view kWindHeightOutOfRange
        = "Wind Height is outside the range this calculator can handle";
    inline constexpr std::string_view kSolarOutOfRange
        = "Solar Radiation is outside the range this calculator can handle";
    inline constexpr std::string_view kPressureOutOfRange
        = "Pressure is outside the range this calculator can handle";
    // Readings outside their physical range (models/reading_ranges.h), refused before any model.
    inline constexpr std::string_view kDryBulbRange
        = "Dry Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)";
    inline constexpr std::string_view kWetBulbRange
        = "Wet Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)";
    inline constexpr std::string_view kDewPointRange
        = "Dew Point Temp must be from -90 to 60 °C (-130 to 140 °F)";
    inline constexpr std::string_view kHeatIndexRange
        = "Heat Index must be from -90 to 100 °C (-130 to 212 °F)";
    inline constexpr std::string_view kRelHumidityRange
        = "Relative Humidity must be greater than 0 and at most 150 %";
    inline constexpr std::string_view kReadingsOutOfRange
        = "These readings are outside the range this calculator can handle";

} // namespace message

} // namespace pyrelle
