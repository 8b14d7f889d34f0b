#include "models/solar_position.h"

#include <cmath>

namespace pyrelle {

namespace {

    constexpr double kPi = 3.14159265358979323846;
    constexpr double kRadiansPerDegree = kPi / 180;

    // Days from 1970-01-01 to a Gregorian date (proleptic), by eras of 400 years.
    long DaysFromCivil(long year, int month, int day)
    {
        year -= month <= 2 ? 1 : 0;
        const long era = (year >= 0 ? year : year - 399) / 400;
        const long yearOfEra = year - era * 400;
        const long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - 719468;
    }

    bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    int DaysInMonth(int year, int month)
    {
        static constexpr int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    }

    // The digits of `text` from `at`, exactly `count` of them.
    bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value)
    {
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    }

    // x reduced to [0, period).
    double Wrapped(double x, double period)
    {
        const double wrapped = std::fmod(x, period);
        return wrapped < 0 ? wrapped + period : wrapped;
    }

    // The almanac's refraction at an altitude (degrees) for 1013.25 hPa and 15 °C; none below
    // one degree under the horizon. Its two formulas meet at 19.225°, where they agree.
    double RefractionDeg(double altitudeDeg)
    {
        constexpr double kPressureHpa = 1013.25;
        constexpr double kKelvin = 273.0 + 15.0;
        if (altitudeDeg < -1)
            return 0;
        if (altitudeDeg < 19.225) {
            const double a = altitudeDeg;
            return (0.1594 + a * (0.0196 + 0.00002 * a)) * kPressureHpa
                / ((1 + a * (0.505 + 0.0845 * a)) * kKelvin);
        }
        return 0.00452 * kPressureHpa / (kKelvin * std::tan(altitudeDeg * kRadiansPerDegree));
    }

} // namespace

bool IsValidLocalTime(const LocalTime& time)
{
    return time.month >= 1 && time.month <= 12 && time.day >= 1
        && time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour <= 23
        && time.minute >= 0 && time.minute <= 59;
}

std::optional<LocalTime> ParseLocalTime(std::string_view text)
{
    // YYYY-MM-DDTHH:MM
    if (text.size() != 16 || text[4] != '-' || text[7] != '-'
        || (text[10] != 'T' && text[10] != ' ') || text[13] != ':')
        return std::nullopt;
    LocalTime time;
    if (!ReadDigits(text, 0, 4, time.year) || !ReadDigits(text, 5, 2, time.month)
        || !ReadDigits(text, 8, 2, time.day) || !ReadDigits(text, 11, 2, time.hour)
        || !ReadDigits(text, 14, 2, time.minute) || !IsValidLocalTime(time))
        return std::nullopt;
    return time;
}

double DaysSinceJ2000(const LocalTime& time, double utcOffsetHours)
{
    constexpr long kJ2000Day = 10957; // 2000-01-01 counted from 1970-01-01
    const double localHours = time.hour + time.minute / 60.0;
    return static_cast<double>(DaysFromCivil(time.year, time.month, time.day) - kJ2000Day)
        + (localHours - utcOffsetHours) / 24 - 0.5;
}

SunPosition ComputeSunPosition(double daysSinceJ2000, double latitudeDeg, double longitudeDeg)
{
    const double n = daysSinceJ2000;
    const double meanAnomaly = Wrapped(357.528 + 0.9856003 * n, 360) * kRadiansPerDegree;
    const double meanLongitude = Wrapped(280.460 + 0.9856474 * n, 360) * kRadiansPerDegree;
    const double eclipticLongitude = meanLongitude
        + (1.915 * std::sin(meanAnomaly) + 0.020 * std::sin(2 * meanAnomaly)) * kRadiansPerDegree;
    const double obliquity = (23.439 - 4.0e-7 * n) * kRadiansPerDegree;

    const double rightAscensionHours
        = Wrapped(std::atan2(std::cos(obliquity) * std::sin(eclipticLongitude),
                      std::cos(eclipticLongitude)),
              2 * kPi)
        * 12 / kPi;
    const double declination = std::asin(std::sin(obliquity) * std::sin(eclipticLongitude));

    // Greenwich mean sidereal time: its value at 0 h UT of the day, plus the UT hours in
    // sidereal measure.
    const double dayAtMidnight = std::floor(n + 0.5) - 0.5;
    const double utHours = (n - dayAtMidnight) * 24;
    const double centuries = dayAtMidnight / 36525;
    const double gmstSecondsAtMidnight
        = 24110.54841 + centuries * (8640184.812866 + centuries * (0.093104 - centuries * 6.2e-6));
    const double localSiderealHours
        = Wrapped(gmstSecondsAtMidnight / 3600 + utHours * 1.00273790934 + longitudeDeg / 15, 24);
    const double hourAngle = (localSiderealHours - rightAscensionHours) * kPi / 12;

    const double latitude = latitudeDeg * kRadiansPerDegree;
    const double sinAltitude = std::sin(declination) * std::sin(latitude)
        + std::cos(declination) * std::cos(latitude) * std::cos(hourAngle);
    const double geometricAltitudeDeg
        = std::asin(std::fmax(-1.0, std::fmin(1.0, sinAltitude))) / kRadiansPerDegree;

    SunPosition position {};
    position.declinationDeg = declination / kRadiansPerDegree;
    position.altitudeDeg = geometricAltitudeDeg + RefractionDeg(geometricAltitudeDeg);
    position.zenithDeg = 90 - position.altitudeDeg;
    position.cosZenith = std::cos(position.zenithDeg * kRadiansPerDegree);
    position.distanceAu
        = 1.00014 - 0.01671 * std::cos(meanAnomaly) - 0.00014 * std::cos(2 * meanAnomaly);
    return position;
}

} // namespace pyrelle
