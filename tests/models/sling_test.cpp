#include "models/sling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case_name.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {
namespace {

    struct SlingCase {
        const char* name;
        double dryBulbC;
        double wetBulbC;
        double skyValue;
        const char* relHumidity;
        const char* dryBulbPlusRh;
        const char* wbgtC;
        const char* wbgtF;
        double wbgtExactF; // to the digits the example gives
        double wbgtExactTolerance;
        const char* dryBulbF;
    };

    class SlingWorkedExample : public testing::TestWithParam<SlingCase> { };

    TEST_P(SlingWorkedExample, ShowsTheseTexts)
    {
        const SlingCase& c = GetParam();
        const auto result = ComputeSlingWbgt(c.dryBulbC, c.wetBulbC, c.skyValue);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(FormatSignPadded(result->relHumidity), c.relHumidity);
        EXPECT_EQ(FormatSignPadded(result->dryBulbPlusRh), c.dryBulbPlusRh);
        EXPECT_EQ(FormatSignPadded(result->wbgtC), c.wbgtC);
        EXPECT_EQ(FormatSignPadded(result->wbgtF), c.wbgtF);
        EXPECT_NEAR(result->wbgtExactF, c.wbgtExactF, c.wbgtExactTolerance);
        EXPECT_EQ(FormatSignPadded(result->dryBulbF), c.dryBulbF);
    }

    // Every row agrees with an independent double-precision evaluation of the formulas in
    // models/sling.h (Python, each rounding half to even).
    INSTANTIATE_TEST_SUITE_P(WorkedExamples, SlingWorkedExample,
        testing::Values(SlingCase { "Sunny_30_22", 30, 22, 2, " 50", " 80", " 28.3", " 83",
                            82.95618, 5e-6, " 86" },
            // Equal bulbs: 100.04 %, shown 100.
            SlingCase { "PartlyCloudy_25_25", 25, 25, 0, " 100", " 125", " 26.2", " 79.1", 79.1074,
                5e-5, " 77" },
            SlingCase { "BrilliantSunshine_35_25", 35, 25, 3, " 44.8", " 79.8", " 33", " 91.4",
                91.3513, 5e-5, " 95" },
            SlingCase { "Cloudy_15_10", 15, 10, -1, " 52.8", " 67.8", " 12.8", " 55", 54.99765,
                5e-6, " 59" },
            // A wet bulb above the dry bulb is reported as computed, above 100 %.
            SlingCase { "BlackOvercast_WetAboveDry", 20, 25, -3, " 149.7", " 169.7", " 21.9",
                " 71.5", 71.48545, 5e-6, " 68" }),
        CaseName<SlingCase>);

    TEST(Sling, EqualBulbsGiveJustOver100Percent)
    {
        const auto result = ComputeSlingWbgt(25, 25, 0);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->relHumidity, 100.0);
        EXPECT_NEAR(result->dryBulbPlusRh - 25, 100.04, 0.05);
    }

    TEST(Sling, CelsiusWbgtComesFromTheRoundedFahrenheit)
    {
        // 71.8635 °F is shown 71.9 and converted from that: 22.2, not 22.1.
        const auto result = ComputeSlingWbgt(20.1, 19.9, 2);
        ASSERT_TRUE(result);
        EXPECT_NEAR(result->wbgtExactF, 71.8635, 5e-5);
        EXPECT_EQ(FormatSignPadded(result->wbgtF), " 71.9");
        EXPECT_EQ(FormatSignPadded(result->wbgtC), " 22.2");
        // The hidden dry bulb is written unrounded, to 15 digits.
        EXPECT_EQ(FormatSignPadded(result->dryBulbF), " 68.18");
    }

    struct RefusalCase {
        const char* name;
        double dryBulbC;
        double wetBulbC;
        double skyValue;
        std::string_view message;
    };

    class SlingRefusal : public testing::TestWithParam<RefusalCase> { };

    TEST_P(SlingRefusal, RefusesWithAMessage)
    {
        const RefusalCase& c = GetParam();
        const auto result = ComputeSlingWbgt(c.dryBulbC, c.wetBulbC, c.skyValue);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Refusal(), c.message);
    }

    INSTANTIATE_TEST_SUITE_P(OutsideTheDomain, SlingRefusal,
        testing::Values(
            RefusalCase { "DryBulbAtMinus237_3", -237.3, 10, 2, message::kDryBulbOutOfRange },
            RefusalCase { "WetBulbAtMinus237_3", 10, -237.3, 2, message::kWetBulbOutOfRange },
            // es(Tdb) underflows to zero and would divide the humidity.
            RefusalCase {
                "DryBulbJustAboveMinus237_3", -237.2999, 10, 2, message::kDryBulbOutOfRange },
            RefusalCase {
                "WetBulbJustBelowMinus237_3", 10, -237.31, 2, message::kWetBulbOutOfRange },
            RefusalCase { "InfiniteDryBulb", -HUGE_VAL, 10, 2, message::kDryBulbOutOfRange },
            RefusalCase {
                "WetBulbOverflowsFahrenheit", 10, 1.5e308, 2, message::kWetBulbOutOfRange },
            RefusalCase { "InfiniteSky", 30, 22, HUGE_VAL, message::kCloudCoverOutOfRange }),
        CaseName<RefusalCase>);

} // namespace
} // namespace pyrelle
