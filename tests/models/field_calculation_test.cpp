#include "models/field_calculation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "models/messages.h"

namespace pyrelle {
namespace {

    using Written = std::vector<std::pair<std::string, std::string>>;

    Written WrittenOf(const FieldCalculation& calculation)
    {
        Written written;
        for (const auto& entry : calculation.written)
            written.emplace_back(std::string(entry.box), entry.text);
        return written;
    }

    FieldReading Reading(const char* sport, const char* dryBulbC, const char* wetBulbC,
        const char* relHumidity, const char* time, const char* sky)
    {
        return { dryBulbC, wetBulbC, relHumidity, time, sky, sport };
    }

    // ---- A whole Calculate, box by box -------------------------------------------------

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
        ASSERT_TRUE(calculation) << calculation.refusal();
        EXPECT_EQ(WrittenOf(*calculation), c.written);
        EXPECT_EQ(calculation->guidance, c.guidance);
    }

    INSTANTIATE_TEST_SUITE_P(Screens, CalculateFieldTest,
        testing::Values(
            CalculateCase { "AirportNoonSunnyFootball", WeatherSource::AirportData,
                Reading("Football", "30", "", "50", "3.9", "2"),
                { { "txtTempWB", " 70.7" }, { "txtTempWB_C", " 21.5" }, { "txtAdjWB", " 72.9" },
                    { "txtAdjWB_C", " 22.7" }, { "txtAdjDB", " 89.8" }, { "txtAdjDB_C", " 32.1" },
                    { "txtWBGT", " 84.3" }, { "txtWBGT_C", " 29" }, { "txtWBGTRisk", "2" },
                    { "txtWBHazard", "1" }, { "txtMaxHazard", "2" } },
                { "\\FootballModeratelyHigh.rtf" } },
            CalculateCase { "SlingSunnyFootball", WeatherSource::SlingPsychrometer,
                Reading("Football", "30", "22", "", "", "2"),
                { { "txtTempDB", " 86" }, { "txtTempWB", " 71.6" }, { "txtRH", " 50" },
                    { "txtDryBulbplusRelHum", " 80" }, { "txtWBGT", " 83" },
                    { "txtWBGT_C", " 28.3" }, { "txtWBGTRisk", "1" }, { "txtWBHazard", "1" },
                    { "txtMaxHazard", "1" } },
                { "\\FootballModerate.rtf" } },
            // Ratings 1 and 3: max hazard 3.
            CalculateCase { "MannixPartlyCloudyFootball", WeatherSource::MannixDigitalPsychrometer,
                Reading("Football", "30", "25", "50", "", "0"),
                { { "txtTempDB", " 86" }, { "txtTempWB", " 77" }, { "txtAdjRH", " 55.771" },
                    { "txtAdjDBplusRH_C", " 84.7" }, { "txtWBGT", " 81.23555" },
                    { "txtWBGT_C", " 27.4" }, { "txtWBGTRisk", "1" }, { "txtWbHazard", "3" },
                    { "txtMaxHazard", "3" } },
                { "\\FootballHigh.rtf" } },
            CalculateCase { "MannixBrilliantSunshineFootball",
                WeatherSource::MannixDigitalPsychrometer,
                Reading("Football", "35", "28", "40", "", "3"),
                { { "txtTempDB", " 95" }, { "txtTempWB", " 82.4" }, { "txtAdjRH", " 48.435" },
                    { "txtAdjDBplusRH_C", " 81.1" }, { "txtWBGT", " 88.6023507488251" },
                    { "txtWBGT_C", " 31.4" }, { "txtWBGTRisk", "4" }, { "txtWbHazard", "5" },
                    { "txtMaxHazard", "5" } },
                { "\\FootballDangerous.rtf" } }),
        CaseName<CalculateCase>);

    // ---- Read-back points ----------------------------------------------------------

    TEST(ReadBack, AirportRatesTheWbgtAsWrittenSlingRatesItExact)
    {
        // The airport WBGT is 82.9617 °F unrounded: rated on the written 83 it is 2.
        const auto airport = CalculateField(
            WeatherSource::AirportData, Reading("Football", "24.4", "", "100", "3.3", "3"));
        ASSERT_TRUE(airport);
        EXPECT_EQ(airport->TextOf("txtWBGT"), " 83");
        EXPECT_EQ(airport->wbgtRisk, 2);

        // The sling WBGT is 82.95618 °F: shown 83, rated 1, and the rules see 83.
        const auto sling = CalculateField(
            WeatherSource::SlingPsychrometer, Reading("Soccer", "30", "22", "", "", "2"));
        ASSERT_TRUE(sling);
        EXPECT_EQ(sling->TextOf("txtWBGT"), " 83");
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
        EXPECT_EQ(calculation->TextOf("txtTempWB"), " 78.5");
        EXPECT_EQ(calculation->TextOf("txtAdjWB"), " 80.2");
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
        EXPECT_EQ(calculation->TextOf("txtTempDB"), " 68.18");
        EXPECT_EQ(calculation->guidanceDryBulbF, 68.18);
        EXPECT_EQ(calculation->TextOf("txtWBGT"), " 71.9");
        EXPECT_EQ(calculation->TextOf("txtWBGT_C"), " 22.2");
        EXPECT_EQ(calculation->guidance, std::vector<std::string> { "\\TennisLow.rtf" });
    }

    TEST(ReadBack, MannixDryBulbIsReadBackFromItsSevenDigits)
    {
        // 30.1 °C is held as the single 86.18000030517578 °F and written " 86.18";
        // the rules see the double 86.18 read from that text.
        const auto calculation = CalculateField(WeatherSource::MannixDigitalPsychrometer,
            Reading("Baseball", "30.1", "25", "50", "", "0"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->mannix->DryBulbF, 86.18f);
        EXPECT_EQ(calculation->TextOf("txtTempDB"), " 86.18");
        EXPECT_EQ(calculation->guidanceDryBulbF, 86.18);
        EXPECT_EQ(calculation->guidanceWbgtF, 81.323885149765);
    }

    TEST(ReadBack, MannixRatesTheWetBulbAsASingle)
    {
        // 27.222222 °C is 80.9999996 °F in double, but the single 81: hazard 5, not 4.
        const auto calculation = CalculateField(WeatherSource::MannixDigitalPsychrometer,
            Reading("Football", "30", "27.222222", "50", "", "0"));
        ASSERT_TRUE(calculation);
        EXPECT_EQ(calculation->TextOf("txtTempWB"), " 81");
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
        // Below 81.999 is low, above 82 high: a rounded 82.0 used to get no document.
        const auto calculation = CalculateField(GetParam().source, GetParam().reading);
        ASSERT_TRUE(calculation) << calculation.refusal();
        ASSERT_EQ(calculation->TextOf("txtWBGT"), " 82");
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
        EXPECT_EQ(calculation->TextOf("txtMaxHazard"), "1");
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
        EXPECT_EQ(calculation.refusal(), GetParam().message);
    }

    INSTANTIATE_TEST_SUITE_P(OutsideTheDomain, CalculateFieldRefusal,
        testing::Values(
            // A humidity box holding only "-" passes the empty check and reads as 0.
            RefusalCase { "AirportHumidityMinusAlone", WeatherSource::AirportData,
                Reading("Football", "30", "", "-", "3.9", "2"), message::kRelHumidityNotPositive },
            RefusalCase { "AirportHumidityZero", WeatherSource::AirportData,
                Reading("Football", "30", "", "0", "3.9", "2"), message::kRelHumidityNotPositive },
            RefusalCase { "SlingWetBulbAtMinus237_3", WeatherSource::SlingPsychrometer,
                Reading("Football", "30", "-237.3", "", "", "2"), message::kWetBulbOutOfRange },
            RefusalCase { "MannixDryBulbBeyondSingle", WeatherSource::MannixDigitalPsychrometer,
                Reading(
                    "Football", "99999999999999999999999999999999999999999", "25", "50", "", "0"),
                message::kDryBulbOutOfRange }),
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

    TEST(FieldRequiredInputs, BoxesInCheckOrder)
    {
        std::vector<std::string_view> boxes;
        for (const auto& input : FieldRequiredInputs(WeatherSource::MannixDigitalPsychrometer))
            boxes.push_back(input.box);
        EXPECT_EQ(boxes,
            (std::vector<std::string_view> { "txtTempDB_C", "txtTempWB_C", "txtRH", "txtSky" }));
    }

} // namespace
} // namespace pyrelle
