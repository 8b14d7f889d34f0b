#include "models/station_wbgt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "models/messages.h"
#include "models/solar_position.h"

namespace pyrelle {
namespace {

    constexpr double kPi = 3.14159265358979323846;

    // One row of the reference table: the inputs as pyrelle-calc's columns name them and the
    // figures of the authors' own code.
    struct ReferenceRow {
        int line = 0;
        StationReading reading;
        double globeC = 0;
        double naturalWetBulbC = 0;
        double psychrometricWetBulbC = 0;
        double wbgtC = 0;
        double wind2m = 0;
        double cosZenith = 0;
    };

    std::vector<std::string> SplitCommas(const std::string& line)
    {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ','))
            fields.push_back(field);
        return fields;
    }

    std::vector<ReferenceRow> ReadReferenceTable()
    {
        std::ifstream file(PYRELLE_STATION_REFERENCE);
        std::vector<ReferenceRow> rows;
        std::string line;
        std::getline(file, line); // the column names
        int lineNumber = 1;
        while (std::getline(file, line)) {
            ++lineNumber;
            const std::vector<std::string> f = SplitCommas(line);
            if (f.size() != 17) {
                ADD_FAILURE() << "line " << lineNumber << " has " << f.size() << " fields";
                continue;
            }
            ReferenceRow row;
            row.line = lineNumber;
            const auto time = ParseLocalTime(f[0]);
            if (!time) {
                ADD_FAILURE() << "line " << lineNumber << ": no time in " << f[0];
                continue;
            }
            StationReading& r = row.reading;
            r.time = *time;
            r.utcOffsetHours = std::stod(f[1]);
            r.latitudeDeg = std::stod(f[2]);
            r.longitudeDeg = std::stod(f[3]);
            r.dryBulbC = std::stod(f[4]);
            r.relHumidity = std::stod(f[5]);
            r.windSpeed = std::stod(f[6]);
            r.windHeightM = std::stod(f[7]);
            r.solarWm2 = std::stod(f[8]);
            r.pressureHpa = std::stod(f[9]);
            r.urban = f[10] == "1";
            row.globeC = std::stod(f[11]);
            row.naturalWetBulbC = std::stod(f[12]);
            row.psychrometricWetBulbC = std::stod(f[13]);
            row.wbgtC = std::stod(f[14]);
            row.wind2m = std::stod(f[15]);
            row.cosZenith = std::stod(f[16]);
            rows.push_back(row);
        }
        return rows;
    }

    TEST(StationWbgtReference, EveryCaseWithinFiveHundredthsOfADegree)
    {
        const std::vector<ReferenceRow> rows = ReadReferenceTable();
        ASSERT_GE(rows.size(), 1000u);

        // The reference stops its iterations once two successive estimates differ by less than
        // 0.02 K and computes in single precision; its figures lie within about 0.02 °C of the
        // balances' roots.
        constexpr double kTemperatureTolerance = 0.05;
        double largest = 0;
        int largestLine = 0;
        int daytime = 0;
        int southern = 0;
        int urban = 0;
        for (const ReferenceRow& row : rows) {
            const auto result = ComputeStationWbgt(row.reading);
            ASSERT_TRUE(result) << "line " << row.line << ": " << result.Refusal();
            EXPECT_NEAR(result->wbgtC, row.wbgtC, kTemperatureTolerance) << "line " << row.line;
            EXPECT_NEAR(result->globeC, row.globeC, kTemperatureTolerance) << "line " << row.line;
            EXPECT_NEAR(result->naturalWetBulbC, row.naturalWetBulbC, kTemperatureTolerance)
                << "line " << row.line;
            EXPECT_NEAR(
                result->psychrometricWetBulbC, row.psychrometricWetBulbC, kTemperatureTolerance)
                << "line " << row.line;
            EXPECT_NEAR(result->wind2m, row.wind2m, 1e-3) << "line " << row.line;
            EXPECT_NEAR(std::cos(result->zenithDeg * kPi / 180), row.cosZenith, 1e-5)
                << "line " << row.line;
            for (double difference : { result->wbgtC - row.wbgtC, result->globeC - row.globeC,
                     result->naturalWetBulbC - row.naturalWetBulbC }) {
                if (std::fabs(difference) > largest) {
                    largest = std::fabs(difference);
                    largestLine = row.line;
                }
            }
            daytime += result->sunUp ? 1 : 0;
            southern += row.reading.latitudeDeg < 0 ? 1 : 0;
            urban += row.reading.urban ? 1 : 0;
        }
        // The table spans day and night, both hemispheres, town and country.
        const int count = static_cast<int>(rows.size());
        EXPECT_GT(daytime, count / 4);
        EXPECT_GT(count - daytime, count / 4);
        EXPECT_GT(southern, count / 4);
        EXPECT_GT(count - southern, count / 4);
        EXPECT_GT(urban, count / 4);
        EXPECT_GT(count - urban, count / 4);
        RecordProperty("largest_difference_c", std::to_string(largest));
        RecordProperty("largest_difference_line", largestLine);
    }

    // ---- the sun --------------------------------------------------------------------------------

    struct AlmanacCase {
        const char* name;
        LocalTime utc;
        double declinationDeg;
    };

    class SunAgainstAlmanac : public testing::TestWithParam<AlmanacCase> { };

    // The moments of the equinoxes and solstices as the almanac publishes them (UT, to the
    // minute); the sun's declination there is zero or the obliquity of the ecliptic.
    TEST_P(SunAgainstAlmanac, DeclinationAtEquinoxesAndSolstices)
    {
        const AlmanacCase& c = GetParam();
        const SunPosition sun = ComputeSunPosition(DaysSinceJ2000(c.utc, 0), 0, 0);
        EXPECT_NEAR(sun.declinationDeg, c.declinationDeg, 0.02);
    }

    INSTANTIATE_TEST_SUITE_P(Station, SunAgainstAlmanac,
        testing::Values(AlmanacCase { "MarchEquinox2023", { 2023, 3, 20, 21, 24 }, 0.0 },
            AlmanacCase { "JuneSolstice2023", { 2023, 6, 21, 14, 58 }, 23.436 },
            // A leap year after 2000, which a day counted twice would put a day late.
            AlmanacCase { "MarchEquinox2024", { 2024, 3, 20, 3, 6 }, 0.0 },
            AlmanacCase { "DecemberSolstice2024", { 2024, 12, 21, 9, 20 }, -23.436 }),
        CaseName<AlmanacCase>);

    TEST(SunAgainstAlmanac, DistanceAtPerihelion)
    {
        // 2024 January 3, 00:39 UT: 0.9833 au.
        const SunPosition sun = ComputeSunPosition(DaysSinceJ2000({ 2024, 1, 3, 0, 39 }, 0), 0, 0);
        EXPECT_NEAR(sun.distanceAu, 0.9833, 3e-4);
    }

    TEST(SunAgainstAlmanac, OverheadAtTheSubsolarNoonAndBelowAtMidnight)
    {
        // At the 2023 March equinox the sun stands over the equator where the apparent noon
        // falls at 21:24 UT: near 139.1° W, the equation of time being about −7.5 minutes.
        const SunPosition noon
            = ComputeSunPosition(DaysSinceJ2000({ 2023, 3, 20, 21, 24 }, 0), 0, -139.1);
        EXPECT_LT(noon.zenithDeg, 0.3);
        const SunPosition midnight
            = ComputeSunPosition(DaysSinceJ2000({ 2023, 3, 20, 21, 24 }, 0), 0, 40.9);
        EXPECT_GT(midnight.zenithDeg, 179.5);
    }

    TEST(LocalTimes, ParsedAsCalendarDatesAndClockTimes)
    {
        const auto time = ParseLocalTime("2024-02-29T23:59");
        ASSERT_TRUE(time);
        EXPECT_EQ(time->year, 2024);
        EXPECT_EQ(time->month, 2);
        EXPECT_EQ(time->day, 29);
        EXPECT_EQ(time->hour, 23);
        EXPECT_EQ(time->minute, 59);
        EXPECT_TRUE(ParseLocalTime("2024-07-01 06:30"));
        for (const char* text : { "2023-02-29T12:00", "2023-04-31T12:00", "2023-01-01T24:00",
                 "2023-01-01T12:60", "2023-1-01T12:00", "2023-01-01", "2023-01-01T12:00Z", "",
                 "2023-13-01T12:00", "2023-00-10T12:00" })
            EXPECT_FALSE(ParseLocalTime(text)) << text;
    }

    TEST(LocalTimes, TheOffsetFromUtcMovesTheMoment)
    {
        // 07:00 at UTC−5 is 12:00 UT; 17:30 at UTC+5:30 is 12:00 UT as well.
        const double utc = DaysSinceJ2000({ 2023, 1, 1, 12, 0 }, 0);
        EXPECT_NEAR(DaysSinceJ2000({ 2023, 1, 1, 7, 0 }, -5), utc, 1e-9);
        EXPECT_NEAR(DaysSinceJ2000({ 2023, 1, 1, 17, 30 }, 5.5), utc, 1e-9);
        // Across the new year.
        EXPECT_NEAR(DaysSinceJ2000({ 2022, 12, 31, 22, 0 }, -2), utc - 0.5, 1e-9);
        EXPECT_NEAR(DaysSinceJ2000({ 2000, 1, 1, 12, 0 }, 0), 0, 1e-12);
    }

    // ---- night, dawn, calm air
    // -------------------------------------------------------------------

    StationReading Atlanta(int hour, int minute, double solar)
    {
        StationReading r;
        r.time = { 2023, 7, 15, hour, minute };
        r.utcOffsetHours = -4;
        r.latitudeDeg = 33.7;
        r.longitudeDeg = -84.4;
        r.dryBulbC = 24;
        r.relHumidity = 90;
        r.windSpeed = 1;
        r.windHeightM = 10;
        r.solarWm2 = solar;
        r.pressureHpa = 1000;
        return r;
    }

    TEST(StationWbgtNight, NoSunNoDirectBeamAndTheSkyCoolsTheGlobe)
    {
        const auto night = ComputeStationWbgt(Atlanta(1, 0, 0));
        ASSERT_TRUE(night);
        EXPECT_FALSE(night->sunUp);
        EXPECT_GT(night->zenithDeg, 90);
        // A clear night sky is colder than the air: the globe and the wick lose heat to it.
        EXPECT_LT(night->globeC, 24);
        EXPECT_LT(night->naturalWetBulbC, 24);
        // Neutral air at night: 1 m/s at 10 m is 1 · (2/10)^0.15 at 2 m in the country.
        EXPECT_NEAR(night->wind2m, std::pow(0.2, 0.15), 1e-12);
    }

    TEST(StationWbgtNight, ASensorReadingDaylightAtNightCountsAsTwilightAtMost)
    {
        const auto twilight = ComputeStationWbgt(Atlanta(1, 0, 10.2));
        const auto bright = ComputeStationWbgt(Atlanta(1, 0, 900));
        ASSERT_TRUE(twilight);
        ASSERT_TRUE(bright);
        EXPECT_NEAR(bright->globeC, twilight->globeC, 0.01);
        EXPECT_NEAR(bright->wbgtC, twilight->wbgtC, 0.01);
    }

    TEST(StationWbgtDawn, TheSunRisesAndTheGlobeWarmsWithIt)
    {
        // Sunrise in Atlanta on 15 July 2023 is near 06:40 EDT; the pyranometer wakes with it.
        struct Moment {
            int hour;
            int minute;
            double solar;
        };
        const Moment moments[] = { { 6, 0, 0 }, { 6, 35, 1 }, { 6, 40, 3 }, { 6, 45, 8 },
            { 6, 50, 15 }, { 7, 0, 30 }, { 7, 30, 90 } };
        double lastGlobe = -std::numeric_limits<double>::infinity();
        double lastZenith = 180;
        for (const Moment& m : moments) {
            const auto result = ComputeStationWbgt(Atlanta(m.hour, m.minute, m.solar));
            ASSERT_TRUE(result) << m.hour << ":" << m.minute;
            EXPECT_LT(result->zenithDeg, lastZenith);
            EXPECT_GE(result->globeC, lastGlobe);
            EXPECT_LT(result->wbgtC, 24 + 3); // a humid dawn: WBGT near the air temperature
            EXPECT_EQ(result->sunUp, m.hour * 60 + m.minute >= 6 * 60 + 45)
                << m.hour << ":" << m.minute;
            lastGlobe = result->globeC;
            lastZenith = result->zenithDeg;
        }
    }

    TEST(StationWbgtCalm, NoWindIsTheModelsCalmAir)
    {
        StationReading still = Atlanta(13, 0, 850);
        still.windSpeed = 0;
        const auto atTen = ComputeStationWbgt(still);
        still.windHeightM = 2;
        const auto atTwo = ComputeStationWbgt(still);
        still.windSpeed = 0.13;
        const auto calm = ComputeStationWbgt(still);
        ASSERT_TRUE(atTen);
        ASSERT_TRUE(atTwo);
        ASSERT_TRUE(calm);
        EXPECT_EQ(atTen->wind2m, 0.13);
        EXPECT_EQ(atTwo->wind2m, 0.13);
        EXPECT_EQ(atTen->globeC, calm->globeC);
        EXPECT_EQ(atTwo->wbgtC, calm->wbgtC);
        // Still air and a high sun: the globe far above the air, every figure a number.
        EXPECT_GT(atTen->globeC, 24 + 15);
        EXPECT_TRUE(std::isfinite(atTen->naturalWetBulbC));
    }

    // ---- refusals ----------------------------------------------------------------------------

    struct RefusalCase {
        const char* name;
        void (*change)(StationReading&);
        StationInput input;
        std::string_view message;
    };

    class StationWbgtRefusal : public testing::TestWithParam<RefusalCase> { };

    TEST_P(StationWbgtRefusal, NamesTheReadingAndGivesNoResult)
    {
        const RefusalCase& c = GetParam();
        StationReading reading = Atlanta(13, 0, 850);
        c.change(reading);
        const auto refusal = CheckStationReading(reading);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->input, c.input);
        EXPECT_EQ(refusal->message, c.message);
        const auto result = ComputeStationWbgt(reading);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Refusal(), c.message);
        EXPECT_EQ(result.Refusal().find("nan"), std::string::npos);
    }

    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

    INSTANTIATE_TEST_SUITE_P(Station, StationWbgtRefusal,
        testing::Values(
            RefusalCase { "YearBeforeTheAlmanac", [](StationReading& r) { r.time.year = 1949; },
                StationInput::Time, message::kDateTimeOutOfRange },
            RefusalCase { "YearAfterTheAlmanac", [](StationReading& r) { r.time.year = 2050; },
                StationInput::Time, message::kDateTimeOutOfRange },
            RefusalCase { "NoSuchDay",
                [](StationReading& r) {
                    r.time.month = 2;
                    r.time.day = 30;
                },
                StationInput::Time, message::kDateTimeOutOfRange },
            RefusalCase { "OffsetPastFourteen", [](StationReading& r) { r.utcOffsetHours = 14.5; },
                StationInput::UtcOffset, message::kUtcOffsetOutOfRange },
            RefusalCase { "LatitudePastThePole", [](StationReading& r) { r.latitudeDeg = 90.5; },
                StationInput::Latitude, message::kLatitudeOutOfRange },
            RefusalCase { "LongitudeNotANumber", [](StationReading& r) { r.longitudeDeg = kNan; },
                StationInput::Longitude, message::kLongitudeOutOfRange },
            RefusalCase { "TooHot", [](StationReading& r) { r.dryBulbC = 50.1; },
                StationInput::DryBulb, message::kDryBulbOutOfRange },
            RefusalCase { "TooCold", [](StationReading& r) { r.dryBulbC = -10.1; },
                StationInput::DryBulb, message::kDryBulbOutOfRange },
            RefusalCase { "HumidityBelowOne", [](StationReading& r) { r.relHumidity = 0.5; },
                StationInput::RelHumidity, message::kRelHumidityOutOfRange },
            RefusalCase { "HumidityOverFull", [](StationReading& r) { r.relHumidity = 100.5; },
                StationInput::RelHumidity, message::kRelHumidityOutOfRange },
            RefusalCase { "NegativeWind", [](StationReading& r) { r.windSpeed = -0.1; },
                StationInput::WindSpeed, message::kWindSpeedOutOfRange },
            RefusalCase { "Gale", [](StationReading& r) { r.windSpeed = 20.5; },
                StationInput::WindSpeed, message::kWindSpeedOutOfRange },
            RefusalCase { "AnemometerOnTheGround", [](StationReading& r) { r.windHeightM = 0.5; },
                StationInput::WindHeight, message::kWindHeightOutOfRange },
            RefusalCase { "AnemometerOnATower", [](StationReading& r) { r.windHeightM = 50; },
                StationInput::WindHeight, message::kWindHeightOutOfRange },
            RefusalCase { "NegativeSolar", [](StationReading& r) { r.solarWm2 = -1; },
                StationInput::Solar, message::kSolarOutOfRange },
            RefusalCase { "SolarInfinite",
                [](StationReading& r) { r.solarWm2 = std::numeric_limits<double>::infinity(); },
                StationInput::Solar, message::kSolarOutOfRange },
            RefusalCase { "PressureOfAMountainTop", [](StationReading& r) { r.pressureHpa = 550; },
                StationInput::Pressure, message::kPressureOutOfRange },
            RefusalCase { "PressureNotANumber", [](StationReading& r) { r.pressureHpa = kNan; },
                StationInput::Pressure, message::kPressureOutOfRange }),
        CaseName<RefusalCase>);

    TEST(StationWbgtRefusal, TheDryBulbAndHumidityAreBlamedByName)
    {
        StationReading reading = Atlanta(13, 0, 850);
        reading.dryBulbC = 60;
        EXPECT_EQ(ComputeStationWbgt(reading).Blamed(), RefusedReading::DryBulb);
        reading = Atlanta(13, 0, 850);
        reading.relHumidity = 0;
        EXPECT_EQ(ComputeStationWbgt(reading).Blamed(), RefusedReading::RelHumidity);
    }

    // ---- the edges of the range ----------------------------------------------------------------

    TEST(StationWbgtRange, TheCornersOfTheRangeAllGiveNumbers)
    {
        // Every combination of the range's ends, by day and by night: the balances must find
        // their temperatures, never refuse.
        for (double dryBulb : { -10.0, 50.0 })
            for (double rh : { 1.0, 100.0 })
                for (double wind : { 0.0, 20.0 })
                    for (double height : { 1.0, 30.0 })
                        for (double solar : { 0.0, 1500.0 })
                            for (double pressure : { 600.0, 1100.0 })
                                for (int hour : { 1, 13 }) {
                                    StationReading r = Atlanta(hour, 0, solar);
                                    r.dryBulbC = dryBulb;
                                    r.relHumidity = rh;
                                    r.windSpeed = wind;
                                    r.windHeightM = height;
                                    r.pressureHpa = pressure;
                                    r.urban = hour == 13;
                                    const auto result = ComputeStationWbgt(r);
                                    ASSERT_TRUE(result)
                                        << dryBulb << " " << rh << " " << wind << " " << height
                                        << " " << solar << " " << pressure << " " << hour;
                                    EXPECT_LE(result->psychrometricWetBulbC, dryBulb + 1e-6);
                                }
    }

    // ---- hazards ----------------------------------------------------------------------------

    TEST(StationHazards, RatedFromTheWbgtAndThePsychrometricWetBulb)
    {
        StationWbgtResult result {};
        result.wbgtC = 29; // 84.2 °F: band 2
        result.wbgtF = 84.2;
        result.naturalWetBulbC = 30; // not what the wet-bulb hazard reads
        result.psychrometricWetBulbC = 26.5; // 79.7 °F: band 4
        const StationHazards hazards = RateStationHazards(result);
        EXPECT_EQ(hazards.wbgtRisk, 2);
        EXPECT_EQ(hazards.wbHazard, 4);
        EXPECT_EQ(hazards.maxHazard, 4);
        const GuidanceDocuments football
            = ChooseStationGuidance(Sport::Football, result, hazards, 31);
        ASSERT_EQ(football.Size(), 1u);
        EXPECT_EQ(football[0], "\\FootballVeryHigh.rtf");
    }

    TEST(StationPressure, StandardAtmosphereByElevation)
    {
        EXPECT_NEAR(PressureAtElevation(0), 1013.25, 1e-9);
        EXPECT_NEAR(PressureAtElevation(1500), 845.6, 0.1);
    }

} // namespace
} // namespace pyrelle
