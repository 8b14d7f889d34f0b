#include "models/all_sports.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "models/assessment.h"
#include "models/field_calculation.h"
#include "models/verdicts.h"
#include "models/vocabulary.h"

namespace pyrelle {
namespace {

    // Readings near the level edges of the sports' rules, from each field calculator, with the
    // humid heat in which the air-temperature rules alone would read low.
    struct ReadingCase {
        const char* name;
        WeatherSource source;
        double dryBulbC;
        std::optional<double> wetBulbC;
        std::optional<double> relHumidity;
        std::optional<TimeOfDay> hour;
        SkyCondition sky;
    };

    FieldReading ReadingOf(const ReadingCase& c, std::optional<Sport> sport)
    {
        FieldReading reading;
        reading.dryBulbC = c.dryBulbC;
        reading.wetBulbC = c.wetBulbC;
        reading.relHumidity = c.relHumidity;
        reading.time = c.hour;
        reading.sky = c.sky;
        reading.sport = sport;
        return reading;
    }

    Assessment Assess(const ReadingCase& c, std::optional<Sport> sport)
    {
        const FieldReading reading = ReadingOf(c, sport);
        const Outcome<FieldCalculation> calculation = CalculateField(c.source, reading);
        EXPECT_TRUE(calculation.Ok()) << calculation.Refusal();
        return AssessField(*calculation, reading);
    }

    class AllSportsTest : public testing::TestWithParam<ReadingCase> { };

    // One assessment of the reading (with whatever sport the screen had, or none) gives the same
    // row for each sport as five Calculates, one per sport, give.
    TEST_P(AllSportsTest, EachRowIsThatSportsOwnCalculation)
    {
        const ReadingCase& c = GetParam();
        for (std::optional<Sport> onScreen :
            { std::optional<Sport>(), std::optional(Sport::Baseball) }) {
            const std::optional<std::vector<SportAtReading>> rows
                = AllSportsAt(Assess(c, onScreen));
            ASSERT_TRUE(rows);
            ASSERT_EQ(rows->size(), kSports.size());
            for (std::size_t i = 0; i < kSports.size(); ++i) {
                const Sport sport = kSports[i].sport;
                const SportAtReading& row = (*rows)[i];
                const Assessment single = Assess(c, sport);
                SCOPED_TRACE(std::string(SportCaption(sport)));
                ASSERT_TRUE(single.sport);
                EXPECT_EQ(row.sport, sport);
                EXPECT_EQ(row.level.level, single.sport->level.level);
                EXPECT_EQ(row.level.levels, single.sport->level.levels);
                EXPECT_EQ(row.level.name, single.sport->level.name);
                EXPECT_EQ(row.level.colour, single.sport->level.colour);
                EXPECT_EQ(row.guidance, single.guidance);
                EXPECT_EQ(row.LevelText() + ": " + std::string(row.level.name), single.LevelLine());
                EXPECT_FALSE(row.verdict.empty());
                EXPECT_EQ(row.verdict, std::string(*DocumentVerdict(row.Document())));
            }
        }
    }

    INSTANTIATE_TEST_SUITE_P(Readings, AllSportsTest,
        testing::Values(ReadingCase { "AirportCool", WeatherSource::AirportData, 22, std::nullopt,
                            40.0, TimeOfDay::NineAm, SkyCondition::Cloudy },
            ReadingCase { "AirportHot", WeatherSource::AirportData, 35, std::nullopt, 50.0,
                TimeOfDay::TwoPm, SkyCondition::Sunny },
            // Baseball's and Tennis's air-temperature rules alone would say Low here.
            ReadingCase { "AirportHumidHeat", WeatherSource::AirportData, 31, std::nullopt, 95.0,
                TimeOfDay::TwoPm, SkyCondition::Sunny },
            ReadingCase { "AirportWarm", WeatherSource::AirportData, 29, std::nullopt, 60.0,
                TimeOfDay::Noon, SkyCondition::MostlySunny },
            ReadingCase { "Sling", WeatherSource::SlingPsychrometer, 32, 26.0, std::nullopt,
                std::nullopt, SkyCondition::PartlyCloudy },
            ReadingCase { "Digital", WeatherSource::MannixDigitalPsychrometer, 33, 27.0, 60.0,
                std::nullopt, SkyCondition::Sunny }),
        CaseName<ReadingCase>);

    TEST(AllSports, NothingForACalculatorNoSportRatesOrARefusedReading)
    {
        Assessment directory;
        directory.calculator = Calculator::NwsHeatIndex;
        directory.reading.dryBulbC = 35;
        directory.reading.relHumidity = 50;
        EXPECT_FALSE(AllSportsAt(directory));

        Assessment refused;
        refused.calculator = Calculator::AirportData;
        refused.reading.dryBulbC = 35; // no humidity, hour or sky
        EXPECT_FALSE(AllSportsAt(refused));
    }

    TEST(AllSports, NoDocumentTakesTheSportsTopLevel)
    {
        const SportAtReading row = SportAtReadingOf(Sport::Tennis, {});
        EXPECT_EQ(row.Document(), std::string(TopGuidanceDocument(Sport::Tennis)));
        EXPECT_EQ(row.level.level, row.level.levels);
        EXPECT_FALSE(row.verdict.empty());
    }

} // namespace
} // namespace pyrelle
