#include "models/dew_point.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "models/messages.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "typed_reading.h"

namespace pyrelle {
namespace {

    // The model on readings as its boxes hold them, each read leniently.
    Outcome<DewPointWbgtResult> ComputeOnTexts(
        const char* dryBulbC, const char* dewPointC, const char* time, const char* sky)
    {
        return ComputeDewPointWbgt(
            ParseLenient(dryBulbC), ParseLenient(dewPointC), ParseLenient(time), ParseLenient(sky));
    }

    struct DewPointCase {
        const char* name;
        const char* dryBulbC;
        const char* dewPointC;
        const char* time;
        const char* sky;
        std::optional<double> wetBulbF; // TwF, where the example gives it
        std::optional<double> wbgtF; // WBGTf, where the example gives it
        const char* wetBulbC; // txtWB_C
        const char* wbgtC; // txtWBGT_C
    };

    class DewPointExample : public testing::TestWithParam<DewPointCase> { };

    TEST_P(DewPointExample, WritesTheseTexts)
    {
        const DewPointCase& c = GetParam();
        const auto result = ComputeOnTexts(c.dryBulbC, c.dewPointC, c.time, c.sky);
        ASSERT_TRUE(result) << result.Refusal();
        EXPECT_EQ(TextAmong(ShownTexts(*result), FieldResult::WetBulbC), c.wetBulbC);
        EXPECT_EQ(TextAmong(ShownTexts(*result), FieldResult::WbgtC), c.wbgtC);
        if (c.wetBulbF) {
            EXPECT_NEAR(result->wetBulbF, *c.wetBulbF, 5e-8);
        }
        if (c.wbgtF) {
            EXPECT_NEAR(result->wbgtF, *c.wbgtF, 5e-8);
        }
    }

    // Every row agrees with an independent evaluation of the formulas in models/dew_point.h
    // (Python: readings narrowed to singles as the model holds them, each rounding half to even).
    INSTANTIATE_TEST_SUITE_P(WorkedExamples, DewPointExample,
        testing::Values(DewPointCase { "OnePm_Sunny_30_20", "30", "20", "4", "2", 73.24259941,
                            85.62129971, "22.9", "29.8" },
            // Dew point at the air temperature: the wet bulb comes out 0.5718 °C above it.
            DewPointCase { "Noon_PartlyCloudy_25_25", "25", "25", "3.9", "0", 78.02924, 81.4146201,
                "25.6", "27.5" },
            DewPointCase { "NineAm_BrilliantSunshine_35_10", "35", "10", "3.1", "3", std::nullopt,
                87.35846471, "19.7", "30.8" },
            DewPointCase { "SevenAm_BlackOvercast_20_5", "20", "5", "0.1", "-3", std::nullopt,
                58.07441942, "12.2", "14.5" },
            // The "0" before the point is kept.
            DewPointCase {
                "Freezing_0_0", "0", "0", "0.1", "0", std::nullopt, std::nullopt, "0.6", "0.3" },
            DewPointCase { "BelowFreezing", "-5", "-10", "1.4", "-3", std::nullopt, std::nullopt,
                "-6.1", "-6.4" },
            DewPointCase { "DewPointAboveAirTemperature", "30", "35", "4", "2", std::nullopt,
                std::nullopt, "35.1", "35.9" }),
        CaseName<DewPointCase>);

    TEST(DewPoint, IntermediateValuesOfTheFirstExample)
    {
        const auto result = ComputeOnTexts("30", "20", "4", "2");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->dryBulbF, 86.0f);
        EXPECT_EQ(result->dewPointF, 68.0f);
        // TwC = 22.91255523 °C, so TwF = TwC × 1.8 + 32.
        EXPECT_NEAR((result->wetBulbF - 32) / 1.8, 22.91255523, 5e-9);
        EXPECT_EQ(result->wetBulbC, 22.9);
        EXPECT_EQ(result->wbgtC, 29.8);
    }

    TEST(DewPoint, CloudCoverAddsSixDegreesFahrenheitAcrossTheList)
    {
        const auto black = ComputeOnTexts("30", "20", "4", "-3");
        const auto brilliant = ComputeOnTexts("30", "20", "4", "3");
        ASSERT_TRUE(black && brilliant);
        EXPECT_NEAR(brilliant->wbgtF - black->wbgtF, 6.0, 1e-12);
        EXPECT_NEAR((brilliant->wbgtF - 32) / 1.8 - (black->wbgtF - 32) / 1.8, 3.333, 1e-3);
    }

    struct RefusalCase {
        const char* name;
        const char* dryBulbC;
        const char* dewPointC;
        const char* time;
        const char* sky;
        std::string_view message;
    };

    class DewPointRefusal : public testing::TestWithParam<RefusalCase> { };

    TEST_P(DewPointRefusal, RefusesWithAMessage)
    {
        const RefusalCase& c = GetParam();
        const auto result = ComputeOnTexts(c.dryBulbC, c.dewPointC, c.time, c.sky);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Refusal(), c.message);
    }

    constexpr const char* kBeyondSingle = "1000000000000000000000000000000000000000";

    INSTANTIATE_TEST_SUITE_P(OutsideTheDomain, DewPointRefusal,
        testing::Values(
            // Just below −237.3 the exponent of the vapour pressure overflows.
            RefusalCase { "DewPointJustBelowMinus237_3", "30", "-237.31", "4", "2",
                message::kDewPointOutOfRange },
            RefusalCase {
                "DewPointAtMinus237_3", "30", "-237.3", "4", "2", message::kDewPointOutOfRange },
            RefusalCase {
                "DryBulbBeyondSingle", kBeyondSingle, "20", "4", "2", message::kDryBulbOutOfRange },
            RefusalCase { "DewPointBeyondSingle", "30", kBeyondSingle, "4", "2",
                message::kDewPointOutOfRange },
            RefusalCase {
                "TimeBeyondSingle", "30", "20", kBeyondSingle, "2", message::kTimeOfDayOutOfRange },
            RefusalCase {
                "SkyBeyondSingle", "30", "20", "4", kBeyondSingle, message::kCloudCoverOutOfRange },
            // Each fits in a single; their sum does not.
            RefusalCase { "TimePlusSkyBeyondSingle", "30", "20",
                "300000000000000000000000000000000000000",
                "300000000000000000000000000000000000000", message::kReadingsOutOfRange }),
        CaseName<RefusalCase>);

    TEST(DewPoint, RequiredInputsInOrder)
    {
        const auto& inputs = DewPointWbgtRequiredInputs();
        ASSERT_EQ(inputs.size(), 4u);
        EXPECT_EQ(inputs[0].message, "Please Enter Dry Bulb Temp");
        EXPECT_EQ(inputs[0].input, FieldInput::DryBulbC);
        EXPECT_EQ(inputs[1].input, FieldInput::DewPointC);
        EXPECT_EQ(inputs[1].message, "Please Enter Dew Point Temp");
        EXPECT_EQ(inputs[2].message, "Please Enter Time of Day");
        EXPECT_EQ(inputs[2].input, FieldInput::Time);
        EXPECT_EQ(inputs[3].input, FieldInput::Sky);
        EXPECT_EQ(inputs[3].message, "Please Enter Sky Conditions");
    }

} // namespace
} // namespace pyrelle
