#include "models/mannix.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "models/messages.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"

namespace pyrelle {
namespace {

    // The model on readings as a box holds them, each read leniently.
    Outcome<MannixWbgtResult> ComputeOnTexts(
        const char* dryBulbC, const char* wetBulbC, const char* relHumidity, const char* sky)
    {
        return ComputeMannixWbgt(ParseLenient(dryBulbC), ParseLenient(wetBulbC),
            ParseLenient(relHumidity), ParseLenient(sky));
    }

    struct MannixCase {
        const char* name;
        const char* dryBulbC;
        const char* wetBulbC;
        const char* relHumidity;
        const char* sky;
        const char* dryBulbF; // txtTempDB
        const char* wetBulbF; // txtTempWB
        const char* adjRelHumidity; // txtAdjRH
        const char* adjDryBulbPlusRh; // txtAdjDBplusRH_C
        const char* wbgtF; // txtWBGT
        const char* wbgtC; // txtWBGT_C
    };

    class MannixWorkedExample : public testing::TestWithParam<MannixCase> { };

    TEST_P(MannixWorkedExample, WritesTheseTexts)
    {
        const MannixCase& c = GetParam();
        const auto result = ComputeOnTexts(c.dryBulbC, c.wetBulbC, c.relHumidity, c.sky);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(ShownTextOf(*result, FieldResult::DryBulbF), c.dryBulbF);
        EXPECT_EQ(ShownTextOf(*result, FieldResult::WetBulbF), c.wetBulbF);
        EXPECT_EQ(ShownTextOf(*result, FieldResult::AdjRelHumidity), c.adjRelHumidity);
        EXPECT_EQ(ShownTextOf(*result, FieldResult::AdjDryBulbPlusRh), c.adjDryBulbPlusRh);
        EXPECT_EQ(ShownTextOf(*result, FieldResult::WbgtF), c.wbgtF);
        EXPECT_EQ(ShownTextOf(*result, FieldResult::WbgtC), c.wbgtC);
    }

    // Every row agrees with an independent evaluation of the formulas in models/mannix.h
    // (Python: readings narrowed to singles, sums in double, each rounding half to even).
    INSTANTIATE_TEST_SUITE_P(WorkedExamples, MannixWorkedExample,
        testing::Values(MannixCase { "PartlyCloudy_30_25_50", "30", "25", "50", "0", " 86", " 77",
                            " 55.771", " 84.7", " 81.23555", " 27.4" },
            // The wet bulb is the single nearest 82.4 °F, which carries into the WBGT.
            MannixCase { "BrilliantSunshine_35_28_40", "35", "28", "40", "3", " 95", " 82.4",
                " 48.435", " 81.1", " 88.6023507488251", " 31.4" },
            // The humidity is held as a single; the adjusted value is shown unrounded.
            MannixCase { "HumidityHeldAsSingle", "30", "25", "45.3", "0", " 86", " 77",
                " 52.3230794403076", " 81.3", " 81.23555", " 27.4" },
            MannixCase { "ZeroHumidity", "30", "25", "0", "0", " 86", " 77", " 19.091", " 48.4",
                " 81.23555", " 27.4" },
            MannixCase { "FullHumidity", "30", "25", "100", "0", " 86", " 77", " 92.451", " 121",
                " 81.23555", " 27.4" },
            // A dry bulb °F that is not a whole number shows its 7 single digits.
            MannixCase { "DryBulbWrittenToSevenDigits", "30.1", "25", "50", "0", " 86.18", " 77",
                " 55.771", " 84.8", " 81.323885149765", " 27.4" },
            // Typed text the key filter lets through is read leniently.
            MannixCase { "LenientReadings", "30-", "25..", "50", "-", " 86", " 77", " 55.771",
                " 84.7", " 81.23555", " 27.4" }),
        CaseName<MannixCase>);

    TEST(Mannix, NumbersMatchTheirTexts)
    {
        const auto result = ComputeOnTexts("35", "28", "40", "3");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->wetBulbF, 82.4f);
        EXPECT_EQ(result->dryBulbF, 95.0f);
        EXPECT_EQ(result->wbgtC, 31.4);
        EXPECT_EQ(result->adjDryBulbPlusRh, 81.1);
    }

    TEST(Mannix, CloudCoverMovesTheWbgtByAtMostPointThreeEitherWay)
    {
        const auto black = ComputeOnTexts("30", "25", "50", "-3");
        const auto brilliant = ComputeOnTexts("30", "25", "50", "3");
        ASSERT_TRUE(black && brilliant);
        EXPECT_NEAR(brilliant->wbgtF - black->wbgtF, 0.6, 1e-12);
    }

    struct RefusalCase {
        const char* name;
        const char* dryBulbC;
        const char* wetBulbC;
        const char* relHumidity;
        const char* sky;
        std::string_view message;
    };

    class MannixRefusal : public testing::TestWithParam<RefusalCase> { };

    TEST_P(MannixRefusal, RefusesWithAMessage)
    {
        const RefusalCase& c = GetParam();
        const auto result = ComputeOnTexts(c.dryBulbC, c.wetBulbC, c.relHumidity, c.sky);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Refusal(), c.message);
    }

    // Forty digits: more than a single can hold.
    constexpr const char* kBeyondSingle = "1000000000000000000000000000000000000000";

    INSTANTIATE_TEST_SUITE_P(BeyondASingle, MannixRefusal,
        testing::Values(
            RefusalCase { "DryBulb", kBeyondSingle, "25", "50", "0", message::kDryBulbOutOfRange },
            // 2e38 °C fits in a single, but its Fahrenheit value does not.
            RefusalCase { "DryBulbFahrenheit", "200000000000000000000000000000000000000", "25",
                "50", "0", message::kDryBulbOutOfRange },
            RefusalCase { "WetBulb", "30", kBeyondSingle, "50", "0", message::kWetBulbOutOfRange },
            RefusalCase {
                "Humidity", "30", "25", kBeyondSingle, "0", message::kRelHumidityOutOfRange },
            RefusalCase { "Sky", "30", "25", "50", kBeyondSingle, message::kCloudCoverOutOfRange }),
        CaseName<RefusalCase>);

} // namespace
} // namespace pyrelle
