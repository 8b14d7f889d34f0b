#include "models/airport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case_name.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {
namespace {

    // Worked examples, as the screen shows them.
    struct AirportCase {
        const char* name;
        double dryBulbC;
        double relHumidity;
        double timeValue;
        double skyValue;
        const char* wetBulbC;
        const char* adjWetBulbC;
        const char* adjDryBulbC;
        const char* wbgtC;
        const char* wetBulbF;
        const char* adjWetBulbF;
        const char* adjDryBulbF;
        const char* wbgtF;
    };

    class AirportWorkedExample : public testing::TestWithParam<AirportCase> { };

    TEST_P(AirportWorkedExample, ShowsTheseTexts)
    {
        const AirportCase& c = GetParam();
        const auto result = ComputeAirportWbgt(c.dryBulbC, c.relHumidity, c.timeValue, c.skyValue);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(FormatSignPadded(result->wetBulbC), c.wetBulbC);
        EXPECT_EQ(FormatSignPadded(result->adjWetBulbC), c.adjWetBulbC);
        EXPECT_EQ(FormatSignPadded(result->adjDryBulbC), c.adjDryBulbC);
        EXPECT_EQ(FormatSignPadded(result->wbgtC), c.wbgtC);
        EXPECT_EQ(FormatSignPadded(result->wetBulbF), c.wetBulbF);
        EXPECT_EQ(FormatSignPadded(result->adjWetBulbF), c.adjWetBulbF);
        EXPECT_EQ(FormatSignPadded(result->adjDryBulbF), c.adjDryBulbF);
        EXPECT_EQ(FormatSignPadded(result->wbgtF), c.wbgtF);
    }

    // Every row agrees with an independent double-precision evaluation of the formulas in
    // models/airport.h (Python, each rounding half to even).
    INSTANTIATE_TEST_SUITE_P(WorkedExamples, AirportWorkedExample,
        testing::Values(AirportCase { "Noon_Sunny_30C_50pc", 30, 50, 3.9, 2, " 21.5", " 22.7",
                            " 32.1", " 29", " 70.7", " 72.9", " 89.8", " 84.3" },
            AirportCase { "SevenAm_BlackOvercast_20C_80pc", 20, 80, 0.1, -3, " 18", " 19.1",
                " 20.3", " 17.4", " 64.5", " 66.3", " 68.6", " 63.3" },
            AirportCase { "TwoPm_BrilliantSunshine_35C_40pc", 35, 40, 3.5, 3, " 23.1", " 24.4",
                " 38", " 32.7", " 73.6", " 75.9", " 100.4", " 90.8" },
            // At 100 % the humidity correction is positive: wet bulb above dry bulb.
            AirportCase { "OnePm_PartlyCloudy_25C_100pc", 25, 100, 4, 0, " 25.8", " 26.8", " 26.2",
                " 27.6", " 78.5", " 80.2", " 79.2", " 81.7" }),
        CaseName<AirportCase>);

    TEST(Airport, AdjustedDryBulbCelsiusComesFromTheRoundedFahrenheit)
    {
        // 0 °C gives 26.3328 °F, shown 26.3; converting the unrounded value would show −3.1.
        const auto result = ComputeAirportWbgt(0, 50, 3.9, 2);
        ASSERT_TRUE(result);
        EXPECT_EQ(FormatSignPadded(result->adjDryBulbF), " 26.3");
        EXPECT_EQ(FormatSignPadded(result->adjDryBulbC), "-3.2");
    }

    TEST(Airport, WorksOnTheCelsiusRecomputedFromFahrenheit)
    {
        // Every result is rounded to one decimal: no field carries stray digits.
        const auto result = ComputeAirportWbgt(21.7, 63, 3.3, 1);
        ASSERT_TRUE(result);
        for (double value :
            { result->wetBulbF, result->wetBulbC, result->adjWetBulbF, result->adjWetBulbC,
                result->adjDryBulbF, result->adjDryBulbC, result->wbgtF, result->wbgtC })
            EXPECT_EQ(value, RoundHalfEven(value, 1));
    }

    struct RefusalCase {
        const char* name;
        double dryBulbC;
        double relHumidity;
        double timeValue;
        double skyValue;
        std::string_view message;
    };

    class AirportRefusal : public testing::TestWithParam<RefusalCase> { };

    TEST_P(AirportRefusal, RefusesWithAMessage)
    {
        const RefusalCase& c = GetParam();
        const auto result = ComputeAirportWbgt(c.dryBulbC, c.relHumidity, c.timeValue, c.skyValue);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Refusal(), c.message);
    }

    INSTANTIATE_TEST_SUITE_P(OutsideTheDomain, AirportRefusal,
        testing::Values(
            RefusalCase { "ZeroHumidity", 30, 0, 3.9, 2, message::kRelHumidityNotPositive },
            RefusalCase { "NegativeHumidity", 30, -5, 3.9, 2, message::kRelHumidityNotPositive },
            RefusalCase {
                "NegativeZeroHumidity", 30, -0.0, 3.9, 2, message::kRelHumidityNotPositive },
            RefusalCase {
                "InfiniteHumidity", 30, HUGE_VAL, 3.9, 2, message::kRelHumidityOutOfRange },
            // (17.27 Tc) / (Tc + 237.3) divides by zero or near it.
            RefusalCase { "DryBulbAtMinus237_3", -237.3, 50, 3.9, 2, message::kDryBulbOutOfRange },
            RefusalCase { "DryBulbJustAboveMinus237_3", -237.29999999, 50, 3.9, 2,
                message::kDryBulbOutOfRange },
            RefusalCase { "DryBulbOverflowsExp", -237.4, 50, 3.9, 2, message::kDryBulbOutOfRange },
            RefusalCase { "InfiniteDryBulb", HUGE_VAL, 50, 3.9, 2, message::kDryBulbOutOfRange },
            RefusalCase {
                "DryBulbOverflowsFahrenheit", 1.7e308, 50, 3.9, 2, message::kDryBulbOutOfRange },
            // Neither reading alone is out of range; together the vapour pressure overflows.
            RefusalCase {
                "VapourPressureOverflows", 1000, 1.7e308, 3.9, 2, message::kReadingsOutOfRange },
            RefusalCase { "InfiniteTime", 30, 50, HUGE_VAL, 2, message::kTimeOfDayOutOfRange },
            RefusalCase { "InfiniteSky", 30, 50, 3.9, -HUGE_VAL, message::kCloudCoverOutOfRange },
            RefusalCase {
                "SkyTooLargeToRound", 30, 50, 3.9, 1.7e308, message::kReadingsOutOfRange }),
        CaseName<RefusalCase>);

    TEST(Airport, TinyPositiveHumidityIsNotRefusedIfComputable)
    {
        const auto result = ComputeAirportWbgt(30, 0.5, 3.9, 2);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_LT(result->wetBulbC, 30);
    }

} // namespace
} // namespace pyrelle
