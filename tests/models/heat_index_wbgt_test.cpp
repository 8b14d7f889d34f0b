#include "models/heat_index_wbgt.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "models/messages.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "typed_reading.h"

namespace pyrelle {
namespace {

    // The model on readings as a box holds them, each read leniently.
    Outcome<HeatIndexWbgtResult> ComputeOnTexts(const char* heatIndexC, const char* sky)
    {
        return ComputeHeatIndexWbgt(ParseLenient(heatIndexC), ParseLenient(sky));
    }

    struct HeatIndexWbgtCase {
        const char* name;
        const char* heatIndexC;
        const char* sky;
        const char* wbgtF; // hidden txtWBGT
        const char* wbgtC; // txtWBGT_C
    };

    class HeatIndexWbgtExample : public testing::TestWithParam<HeatIndexWbgtCase> { };

    TEST_P(HeatIndexWbgtExample, WritesTheseTexts)
    {
        const HeatIndexWbgtCase& c = GetParam();
        const auto result = ComputeOnTexts(c.heatIndexC, c.sky);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(TextAmong(ShownTexts(*result), FieldResult::WbgtF), c.wbgtF);
        EXPECT_EQ(TextAmong(ShownTexts(*result), FieldResult::WbgtC), c.wbgtC);
    }

    // Every row agrees with an independent evaluation of the formulas in models/heat_index_wbgt.h
    // (Python: readings narrowed to singles as the model holds them, each rounding half to even).
    INSTANTIATE_TEST_SUITE_P(WorkedExamples, HeatIndexWbgtExample,
        testing::Values(HeatIndexWbgtCase { "PartlyCloudy_40", "40", "0", " 90.7", "32.6" },
            HeatIndexWbgtCase { "BrilliantSunshine_35", "35", "3", " 89.3", "31.8" },
            HeatIndexWbgtCase { "BlackOvercast_30", "30", "-3", " 78.9", "26.1" },
            // A whole number: no point, and no leading blank in the shown box.
            HeatIndexWbgtCase { "WholeNumberShownPlain", "34.6", "0", " 86", "30" },
            HeatIndexWbgtCase { "LowValuesAreNotRefused", "-5", "0", " 51.2", "10.7" },
            // A box holding only "-" counts as a heat index of 0 °C.
            HeatIndexWbgtCase { "MinusAloneReadsAsZero", "-", "0", " 55.6", "13.1" },
            // Below 0 °C the shown WBGT gets its minus sign and keeps the 0.
            HeatIndexWbgtCase { "NegativeCelsius", "-40", "-3", " 17.5", "-8.1" }),
        CaseName<HeatIndexWbgtCase>);

    TEST(HeatIndexWbgt, SkyAddsUnscaledDegreesFahrenheit)
    {
        const auto black = ComputeOnTexts("33.3", "-3");
        const auto brilliant = ComputeOnTexts("33.3", "3");
        ASSERT_TRUE(black && brilliant);
        EXPECT_NEAR(brilliant->wbgtF - black->wbgtF, 6.0f, 0.11f);
    }

    TEST(HeatIndexWbgt, ValuesAreSinglesRoundedInSingle)
    {
        const auto result = ComputeOnTexts("40", "0");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->wbgtF, 90.7f);
        EXPECT_EQ(result->wbgtC, 32.6f);
    }

    TEST(HeatIndexWbgt, RefusesReadingsBeyondASingle)
    {
        const auto hot = ComputeOnTexts("1000000000000000000000000000000000000000", "0");
        ASSERT_FALSE(hot);
        EXPECT_EQ(hot.Refusal(), message::kHeatIndexOutOfRange);
        const auto sky = ComputeOnTexts("30", "9e99");
        ASSERT_FALSE(sky);
        EXPECT_EQ(sky.Refusal(), message::kCloudCoverOutOfRange);
        // Each fits in a single, but their WBGT does not.
        const auto sum = ComputeOnTexts(
            "100000000000000000000000000000000000000", "300000000000000000000000000000000000000");
        ASSERT_FALSE(sum);
        EXPECT_EQ(sum.Refusal(), message::kReadingsOutOfRange);
    }

    TEST(HeatIndexWbgt, RequiredInputsInOrder)
    {
        const auto& inputs = HeatIndexWbgtRequiredInputs();
        ASSERT_EQ(inputs.size(), 2u);
        EXPECT_EQ(inputs[0].input, FieldInput::HeatIndexC);
        EXPECT_EQ(inputs[0].message, "Please Enter Heat Index");
        EXPECT_EQ(inputs[1].input, FieldInput::Sky);
        EXPECT_EQ(inputs[1].message, "Please Enter Cloud Cover");
    }

} // namespace
} // namespace pyrelle
