#pragma once

// Where the sun stands for a place and a moment: the low-precision formulas for the sun's
// coordinates of the Astronomical Almanac (good to 0.01° in declination from 1950 to 2050), the
// mean sidereal time at Greenwich, and the almanac's refraction near the horizon for a standard
// atmosphere (1013.25 hPa, 15 °C), which is added to the altitude as a weather station's sun
// sees it.
//
// Times are local clock times with the venue's offset from UTC in hours (east positive, −5 for
// US Eastern Standard Time). Latitude is north positive, longitude east positive, in degrees.

#include <optional>
#include <string_view>

namespace pyrelle {

// A local clock time, to the minute.
struct LocalTime {
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1; // 1 to the month's last day
    int hour = 0; // 0 to 23
    int minute = 0; // 0 to 59
};

// "YYYY-MM-DDTHH:MM" (a blank may stand for the "T"), checked as a calendar date and a clock
// time; nothing for any other text.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

// Whether the date exists in the Gregorian calendar and the clock time is one of a day.
bool IsValidLocalTime(const LocalTime& time);

// Days (and the fraction of a day) from 2000 January 1, 12:00 UT to the moment that is `time`
// on a clock `utcOffsetHours` ahead of UTC.
double DaysSinceJ2000(const LocalTime& time, double utcOffsetHours);

struct SunPosition {
    double declinationDeg; // apparent declination
    double altitudeDeg; // above the horizon, refraction included; negative below it
    double zenithDeg; // 90 − altitude
    double cosZenith;
    double distanceAu; // Earth to sun, astronomical units
};

SunPosition ComputeSunPosition(double daysSinceJ2000, double latitudeDeg, double longitudeDeg);

} // namespace pyrelle
