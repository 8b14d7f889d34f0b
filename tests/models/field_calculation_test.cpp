#include "models/field_calculation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "models/messages.h"
#include "models/shown_texts.h"
#include "typed_reading.h"

namespace pyrelle {
namespace {

    using R = FieldResult;
    using Written = std::vector<std::pair<FieldResult, std::string>>;

    Written WrittenOf(const FieldCalculation& calculation)
    {
        Written written;
        for (const ShownText& shown : ShownTexts(calculation))
            written.emplace_back(shown.result, shown.text);
        return written;
    }

    // The readings as a screen's boxes hold them.
    FieldReading Reading(const char* sport, const char* dryBulbC, const char* wetBulbC,
        const char* relHumidity, const char* time, const char* sky)
    {
        return ReadingOfTexts(sport, dryBulbC, wetBulbC, relHumidity, time, sky);
    }

    // ---- A whole Calculate, result by result ---------------------------------------------

    struct CalculateCase {
        const char* name;
        WeatherSource source;
        FieldReading reading;
        Written written; // in the screen's write order
        std::vector<std::string> guidance;
    };

    class CalculateFieldTest : public testing::TestWithParam<CalculateCase> { };

    TEST_P(CalculateFieldTest, WritesTheseBoxesAndChoosesThisGuidance)
    {
        const CalculateCase& c = GetParam();
        const auto calculation = CalculateField(c.source, c.reading);
        ASSERT_TRUE(calculation) << calculation.Refusal();
        EXPECT_EQ(WrittenOf(*calculation), c.written);
        EXPECT_EQ(calculation->guidance, c.guidance);
    }

    // The texts written in place are the screens' texts, and each value read back is what its
    // text reads back as; a result the source does not show has neither.
    TEST_P(CalculateFieldTest, WritesInPlaceAndReadsBackAsItsText)
    {
        const CalculateCase& c = GetParam();
        const auto calculation = CalculateField(c.source, c.reading);
        ASSERT_TRUE(calculation) << calculation.Refusal();
        for (const auto& [result, text] : c.written) {
            NumberText inPlace;
            ASSERT_TRUE(calculation->NumberTextOf(result, inPlace));
            EXPECT_EQ(inPlace.View(), text);
            EXPECT_EQ(ShownValueOf(*calculation, result), ParseStrict(text)) << text;
        }
        NumberText untouched(" 1");
        EXPECT_FALSE(calculation->NumberTextOf(R::HeatIndexC, untouched));
        EXPECT_EQ(untouched.View(), " 1");
        EXPECT_EQ(ShownValueOf(*calculation, R::HeatIndexC), std::nullopt);
    }

    // A row's results written in one call are the texts written one by one; the call stops at
    // the first result the source does not show.
    TEST_P(CalculateFieldTest, WritesARowsResultsInOneCall)
    {
        const CalculateCase& c = GetParam();
        const auto calculation = CalculateField(c.source, c.reading);
        ASSERT_TRUE(calculation) << calculation.Refusal();
        std::vector<FieldResult> results;
        for (const auto& written : c.written)
            results.push_back(written.first);
        std::vector<NumberText> texts(results.size() + 1);
        ASSERT_EQ(ShownNumbersOf(*calculation, results.data(), results.size(), texts.data()),
            results.size());
        for (std::size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(texts[i].View(), c.written[i].second);
        results.insert(results.begin() + 1, R::HeatIndexC);
        EXPECT_EQ(ShownNumbersOf(*calculation, results.data(), results.size(), texts.data()), 1u);
    }

    // The batch calculates without a sport and asks for each row's documents afterwards: they
    // must be the documents the same reading with that sport is given.
    TEST_P(CalculateFieldTest, GuidanceForASportIsTheGuidanceOfTheReadingWithIt)
    {
        const CalculateCase& c = GetParam();
        FieldReading withoutSport = c.reading;
        withoutSport.sport.reset();
        const auto calculation = CalculateField(c.source, withoutSport);
        ASSERT_TRUE(calculation) << calculation.Refusal();
        EXPECT_TRUE(calculation->guidance.empty());
        for (const SportEntry& entry : kSports) {
            FieldReading withSport = c.reading;
            withSport.sport = entry.sport;
            const auto guided = CalculateField(c.source, withSport);
            ASSERT_TRUE(guided);
            EXPECT_EQ(calculation->GuidanceFor(entry.sport).Names(), guided->guidance)
                << entry.caption;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Screens, CalculateFieldTest,
        testing::Values(
            CalculateCase { "AirportNoonSunnyFootball", WeatherSource::AirportData,
                Reading("Football", "30", "", "50", "3.9", "2"),
                { { R::WetBulbF, " 70.7" }, { R::WetBulbC, " 21.5" }, { R::AdjWetBulbF, " 72.9" },
                    { R::AdjWetBulbC, " 22.7" }, { R::AdjDryBulbF, " 89.8" },
                    { R::AdjDryBulbC, " 32.1" }, { R::WbgtF, " 84.3" }, { R::WbgtC, " 29" },
                    { R::WbgtRisk, "2" }, { R::WbHazard, "1" }, { R::MaxHazard, "2" } },
                { "\\FootballModeratelyHigh.rtf" } },
            CalculateCase { "SlingSunnyFootball", WeatherSource::SlingPsychrometer,
                Reading("Football", "30", "22", "", "", "2"),
                { { R::DryBulbF, " 86" }, { R::WetBulbF, " 71.6" }, { R::RelHumidity, " 50" },
                    { R::DryBulbPlusRh, " 80" }, { R::WbgtF, " 83" }, { R::WbgtC, " 28.3" },
                    { R::WbgtRisk, "1" }, { R::WbHazard, "1" }, { R::MaxHazard, "1" } },
                { "\\FootballModerate.rtf" } },
            // Ratings 1 and 3: max hazard 3.
            CalculateCase { "MannixPartlyCloudyFootball", WeatherSource::MannixDigitalPsychrometer,
                Reading("Football", "30", "25", "50", "", "0"),
                { { R::DryBulbF, " 86" }, { R::WetBulbF, " 77" }, { R::AdjRelHumidity, " 55.771" },
                    { R::AdjDryBulbPlusRh, " 84.7" }, { R::WbgtF, " 81.23555" },
                    { R::WbgtC, " 27.4" }, { R::WbgtRisk, "1" }, { R::WbHazard, "3" },
                    { R::MaxHazard, "3" } },
                { "\\FootballHigh.rtf" } },
            CalculateCase { "MannixBrilliantSunshineFootball",
                WeatherSource::MannixDigitalPsychrometer,
                Reading("Football", "35", "28", "40", "", "3"),
                { { R::DryBulbF, " 95" }, { R::WetBulbF, " 82.4" },
                    { R::AdjRelHumidity, " 48.435" }, { R::AdjDryBulbPlusRh, " 81.1" },
                    { R::WbgtF, " 88.6023507488251" }, { R::WbgtC, " 31.4" }, { R::WbgtRisk, "4" },
                    { R::WbHazard, "5" }, { R::MaxHazard, "5" } },
                { "\\FootballDangerous.rtf" } }),
        CaseName<CalculateCase>);

    // ---- Read-back points ----------------------------------------------------------

    TEST(ReadBack, AirportRatesTheWbgtAsWrittenSlingRatesItExact)
    {
        // The airport WBGT is 82.9617 °F unrounded: rated on the written 83 it is 2.
        const auto airport = CalculateField(
            WeatherSource::AirportData, Reading("Football", "24.4", "", "100", "3.3", "3"));
        ASSERT_TRUE(airport);
        EXPECT_EQ(airport->TextOf(R::WbgtF), " 83");
        EXPECT_EQ(airport->wbgtRisk, 2);

        // The sling WBGT is 82.95618 °F: shown 83, rated 1, and the rules see 83.
        const auto sling = CalculateField(
            WeatherSource::SlingPsychrometer, Reading("Soccer", "30", "22", "", "", "2"));
        ASSERT_TRUE(sling);
        EXPECT_EQ(sling->TextOf(R::WbgtF), " 83");
        EXPECT_EQ(sling->wbgtRisk, 1);
        EXPECT_EQ(sling->guidanceWbgtF, 83.0);
        EXPECT_EQ(sling->guidance, std::vector<std::string> { "\\SoccerVeryHigh.rtf" });
    }

    TEST(ReadBack, AirportRatesTheAdjustedWetBulb)
    {
        // 25 °C at 100 %: wet bulb 78.5 °F (hazard 3) but adjusted wet bulb 80.2 °F (hazard 4).
        const auto calculation = CalculateField(
            WeatherSource::AirportData, Reading("Football", "25", "", "100", "4", "0"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->TextOf(R::WetBulbF), " 78.5");
        EXPECT_EQ(calculation->TextOf(R::AdjWetBulbF), " 80.2");
        EXPECT_EQ(calculation->wbHazard, 4);
        EXPECT_EQ(calculation->guidance, std::vector<std::string> { "\\FootballVeryHigh.rtf" });
    }

    TEST(ReadBack, AirportRulesSeeTheRoundedAdjustedDryBulb)
    {
        // 35 °C: the adjusted dry bulb 100.4 °F is what Baseball sees, not 95 °F.
        const auto calculation = CalculateField(
            WeatherSource::AirportData, Reading("Baseball", "35", "", "40", "3.5", "3"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->guidanceDryBulbF, 100.4);
        EXPECT_EQ(calculation->guidance, std::vector<std::string> { "\\BaseballHigh.rtf" });
    }

    TEST(ReadBack, SlingDryBulbIsWrittenToFifteenDigits)
    {
        const auto calculation = CalculateField(
            WeatherSource::SlingPsychrometer, Reading("Tennis", "20.1", "19.9", "", "", "2"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->TextOf(R::DryBulbF), " 68.18");
        EXPECT_EQ(calculation->guidanceDryBulbF, 68.18);
        EXPECT_EQ(calculation->TextOf(R::WbgtF), " 71.9");
        EXPECT_EQ(calculation->TextOf(R::WbgtC), " 22.2");
        EXPECT_EQ(calculation->guidance, std::vector<std::string> { "\\TennisLow.rtf" });
    }

    TEST(ReadBack, MannixDryBulbIsReadBackFromItsSevenDigits)
    {
        // 30.1 °C is held as the single 86.18000030517578 °F and written " 86.18";
        // the rules see the double 86.18 read from that text.
        const auto calculation = CalculateField(WeatherSource::MannixDigitalPsychrometer,
            Reading("Baseball", "30.1", "25", "50", "", "0"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->mannix->dryBulbF, 86.18f);
        EXPECT_EQ(calculation->TextOf(R::DryBulbF), " 86.18");
        EXPECT_EQ(calculation->guidanceDryBulbF, 86.18);
        EXPECT_EQ(calculation->guidanceWbgtF, 81.323885149765);
    }

    TEST(ReadBack, MannixRatesTheWetBulbAsASingle)
    {
        // 27.222222 °C is 80.9999996 °F in double, but the single 81: hazard 5, not 4.
        const auto calculation = CalculateField(WeatherSource::MannixDigitalPsychrometer,
            Reading("Football", "30", "27.222222", "50", "", "0"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->TextOf(R::WetBulbF), " 81");
        EXPECT_EQ(calculation->wbHazard, 5);
        EXPECT_EQ(calculation->maxHazard, 5);
        EXPECT_EQ(calculation->guidance, std::vector<std::string> { "\\FootballDangerous.rtf" });
    }

    // ---- The Tennis gap, through a whole calculation -------------------------------------

    struct TennisGapCase {
        const char* name;
        WeatherSource source;
        FieldReading reading;
    };

    class TennisGap : public testing::TestWithParam<TennisGapCase> { };

    TEST_P(TennisGap, AWbgtWrittenAs82IsGuidedAsHigh)
    {
        // Below 81.999 is low; from 81.999 up is high, so a WBGT shown as 82 is high.
        const auto calculation = CalculateField(GetParam().source, GetParam().reading);
        ASSERT_TRUE(calculation) << calculation.Refusal();
        ASSERT_EQ(calculation->TextOf(R::WbgtF), " 82");
        EXPECT_EQ(calculation->guidance, std::vector<std::string> { "\\TennisHighRisk.rtf" });
    }

    INSTANTIATE_TEST_SUITE_P(RoundedTo82, TennisGap,
        testing::Values(TennisGapCase { "Sling", WeatherSource::SlingPsychrometer,
                            Reading("Tennis", "25", "24.9", "", "", "3") },
            TennisGapCase { "Airport", WeatherSource::AirportData,
                Reading("Tennis", "25", "", "80", "4", "3") }),
        CaseName<TennisGapCase>);

    // ---- Unknown sport and refusals ------------------------------------------------------

    TEST(CalculateField, UnknownSportStillRatesButChoosesNothing)
    {
        const auto calculation = CalculateField(
            WeatherSource::SlingPsychrometer, Reading("Cricket", "30", "22", "", "", "2"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->TextOf(R::MaxHazard), "1");
        EXPECT_TRUE(calculation->guidance.empty());
    }

    struct RefusalCase {
        const char* name;
        WeatherSource source;
        FieldReading reading;
        std::string_view message;
    };

    class CalculateFieldRefusal : public testing::TestWithParam<RefusalCase> { };

    TEST_P(CalculateFieldRefusal, RefusesWithAMessageAndWritesNothing)
    {
        const auto calculation = CalculateField(GetParam().source, GetParam().reading);
        ASSERT_FALSE(calculation);
        EXPECT_EQ(calculation.Refusal(), GetParam().message);
    }

    INSTANTIATE_TEST_SUITE_P(OutsideTheDomain, CalculateFieldRefusal,
        testing::Values(
            // A humidity box holding only "-" passes the empty check and reads as 0.
            RefusalCase { "AirportHumidityMinusAlone", WeatherSource::AirportData,
                Reading("Football", "30", "", "-", "3.9", "2"), message::kRelHumidityRange },
            RefusalCase { "AirportHumidityZero", WeatherSource::AirportData,
                Reading("Football", "30", "", "0", "3.9", "2"), message::kRelHumidityRange },
            RefusalCase { "SlingWetBulbAtMinus237_3", WeatherSource::SlingPsychrometer,
                Reading("Football", "30", "-237.3", "", "", "2"), message::kWetBulbRange },
            RefusalCase { "MannixDryBulbBeyondSingle", WeatherSource::MannixDigitalPsychrometer,
                Reading(
                    "Football", "99999999999999999999999999999999999999999", "25", "50", "", "0"),
                message::kDryBulbRange }),
        CaseName<RefusalCase>);

    // ---- Required inputs -----------------------------------------------------------------

    struct MissingCase {
        const char* name;
        WeatherSource source;
        FieldReading reading;
        std::optional<std::string_view> message;
    };

    class FirstMissingFieldInputTest : public testing::TestWithParam<MissingCase> { };

    TEST_P(FirstMissingFieldInputTest, NamesTheFirstEmptyBox)
    {
        EXPECT_EQ(
            FirstMissingFieldInput(GetParam().source, GetParam().reading), GetParam().message);
    }

    INSTANTIATE_TEST_SUITE_P(Checks, FirstMissingFieldInputTest,
        testing::Values(MissingCase { "AirportUntouched", WeatherSource::AirportData,
                            Reading("Football", "", "", "", "", ""), "Please Enter Dry Bulb Temp" },
            MissingCase { "AirportNoHourNorCloud", WeatherSource::AirportData,
                Reading("Football", "30", "", "50", "", ""), "Please Enter Time of Day" },
            MissingCase { "AirportNoHumidity", WeatherSource::AirportData,
                Reading("Football", "30", "22", "", "3.9", "2"), "Please Enter Relative Humidity" },
            MissingCase { "AirportNoCloud", WeatherSource::AirportData,
                Reading("Football", "30", "", "50", "3.9", ""), "Please Enter Cloud Cover" },
            MissingCase { "AirportMinusIsNotEmpty", WeatherSource::AirportData,
                Reading("Football", "-", "", ".", "3.9", "2"), std::nullopt },
            MissingCase { "SlingNoWetBulb", WeatherSource::SlingPsychrometer,
                Reading("Football", "30", "", "50", "3.9", "2"), "Please Enter Wet Bulb Temp" },
            // The sling screen has no hour: an empty time box is not asked for.
            MissingCase { "SlingNeedsNoHour", WeatherSource::SlingPsychrometer,
                Reading("Football", "30", "22", "", "", "2"), std::nullopt },
            MissingCase { "MannixNoHumidity", WeatherSource::MannixDigitalPsychrometer,
                Reading("Football", "30", "25", "", "", "0"), "Please Enter Relative Humidity" },
            MissingCase { "MannixNoCloud", WeatherSource::MannixDigitalPsychrometer,
                Reading("Football", "30", "25", "50", "", ""), "Please Enter Cloud Cover" }),
        CaseName<MissingCase>);

    TEST(FieldRequiredInputs, InputsInCheckOrder)
    {
        std::vector<FieldInput> inputs;
        for (const auto& input : FieldRequiredInputs(WeatherSource::MannixDigitalPsychrometer))
            inputs.push_back(input.input);
        EXPECT_EQ(inputs,
            (std::vector<FieldInput> { FieldInput::DryBulbC, FieldInput::WetBulbC,
                FieldInput::RelHumidity, FieldInput::Sky }));
    }

    TEST(CalculateField, RefusesAReadingWithoutARequiredInput)
    {
        const auto calculation = CalculateField(
            WeatherSource::AirportData, Reading("Football", "30", "", "50", "", "2"));
        ASSERT_FALSE(calculation);
        EXPECT_EQ(calculation.Refusal(), message::kEnterTimeOfDay);
        EXPECT_EQ(calculation.Blamed(), RefusedReading::TimeOfDay);
    }

} // namespace
} // namespace pyrelle
