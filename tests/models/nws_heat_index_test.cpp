#include "models/nws_heat_index.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "models/messages.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "typed_reading.h"

namespace pyrelle {
namespace {

    // The model on readings as its boxes hold them, each read leniently.
    Outcome<NwsHeatIndexResult> ComputeOnTexts(const char* dryBulbC, const char* relHumidity)
    {
        return ComputeNwsHeatIndex(ParseLenient(dryBulbC), ParseLenient(relHumidity));
    }

    struct NwsCase {
        const char* name;
        const char* dryBulbC;
        const char* relHumidity;
        const char* heatIndexC;
    };

    class NwsHeatIndexExample : public testing::TestWithParam<NwsCase> { };

    TEST_P(NwsHeatIndexExample, WritesThisText)
    {
        const NwsCase& c = GetParam();
        const auto result = ComputeOnTexts(c.dryBulbC, c.relHumidity);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(TextAmong(ShownTexts(*result), FieldResult::HeatIndexC), c.heatIndexC);
    }

    // Every row agrees with an independent evaluation of the formulas in models/nws_heat_index.h
    // (Python: readings narrowed to singles as the model holds them, each rounding half to even).
    INSTANTIATE_TEST_SUITE_P(WorkedExamples, NwsHeatIndexExample,
        testing::Values(NwsCase { "WholeNumberHasNoPoint_30_50", "30", "50", " 31" },
            NwsCase { "Hot_35_40", "35", "40", " 37.2" },
            // 32.2 °C is held as the single nearest 89.96 °F.
            NwsCase { "SingleFahrenheit_32_2_65", "32.2", "65", " 39.2" },
            NwsCase { "NoUpperCap_40_80", "40", "80", " 82.5" },
            NwsCase { "NoLowerLimit_0_50", "0", "50", " 67.1" },
            NwsCase { "LenientReadings", "30.", "50-", " 31" }),
        CaseName<NwsCase>);

    TEST(NwsHeatIndex, RefusesReadingsBeyondASingle)
    {
        const auto hot = ComputeOnTexts("1000000000000000000000000000000000000000", "50");
        ASSERT_FALSE(hot);
        EXPECT_EQ(hot.Refusal(), message::kDryBulbOutOfRange);
        const auto wet = ComputeOnTexts("30", "1000000000000000000000000000000000000000");
        ASSERT_FALSE(wet);
        EXPECT_EQ(wet.Refusal(), message::kRelHumidityOutOfRange);
    }

    TEST(NwsHeatIndex, ExtremeReadingsGiveANumberInExponentForm)
    {
        // Meaningless but finite, so not refused: 10^30 °C gives about 1.7 × 10^59 °C.
        const auto result = ComputeOnTexts("1000000000000000000000000000000", "100");
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(TextAmong(ShownTexts(*result), FieldResult::HeatIndexC), " 1.73045111207781E+59");
    }

    TEST(NwsHeatIndex, RequiredInputsInOrder)
    {
        const auto& inputs = NwsHeatIndexRequiredInputs();
        ASSERT_EQ(inputs.size(), 2u);
        EXPECT_EQ(inputs[0].input, FieldInput::DryBulbC);
        EXPECT_EQ(inputs[0].message, "Please Enter Dry Bulb Temp");
        EXPECT_EQ(inputs[1].input, FieldInput::RelHumidity);
        EXPECT_EQ(inputs[1].message, "Please Enter Relative Humidity");
    }

} // namespace
} // namespace pyrelle
