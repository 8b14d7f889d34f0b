// Every calculator, fed the readings that break formulas, either refuses with a
// message or writes texts that are numbers: never "nan", "inf" or an empty box.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "models/dew_point.h"
#include "models/field_calculation.h"
#include "models/heat_index_wbgt.h"
#include "models/nws_heat_index.h"

namespace pyrelle {
namespace {

    // Texts a box can hold (the key filters pass digits, "-" and "."; the
    // command line passes anything), chosen at the edges of the formulas.
    const std::vector<std::string> kNastyTexts {
        "",
        "-",
        ".",
        "0",
        "-0",
        "30",
        "-237.3",
        "-237.29999",
        "-237.30001",
        "-273.15",
        "0.0000000000000000000000000000000000000000001",
        "340282350000000000000000000000000000000",
        "-340282350000000000000000000000000000000",
        "1000000000000000000000000000000000000000",
        "1e308",
        "-1e308",
        "1e-320",
        "1e400",
        "16.78",
        "--5",
    };

    // A written box text is a number as the formatters write it.
    void ExpectNumberText(std::string_view box, std::string_view text)
    {
        EXPECT_FALSE(text.empty()) << box;
        EXPECT_EQ(text.find_first_not_of(" -.0123456789E+"), std::string_view::npos)
            << box << " = \"" << text << '"';
    }

    TEST(Robustness, FieldCalculationsRefuseOrWriteNumbers)
    {
        for (const auto& source : kWeatherSources)
            for (const auto& a : kNastyTexts)
                for (const auto& b : kNastyTexts)
                    for (const auto& c : kNastyTexts)
                        for (const char* sky : { "-3", "3" }) {
                            const FieldReading reading { a, b, c, "3.9", sky, "Tennis" };
                            const auto calculation = CalculateField(source.source, reading);
                            if (!calculation) {
                                EXPECT_FALSE(calculation.refusal().empty());
                                continue;
                            }
                            for (const auto& written : calculation->written)
                                ExpectNumberText(written.box, written.text);
                            EXPECT_GE(calculation->maxHazard, 1);
                            EXPECT_LE(calculation->maxHazard, 5);
                        }
    }

    TEST(Robustness, OtherCalculatorsRefuseOrWriteNumbers)
    {
        for (const auto& a : kNastyTexts)
            for (const auto& b : kNastyTexts) {
                if (const auto hi = ComputeHeatIndexWbgt(a, b)) {
                    ExpectNumberText("txtWBGT", hi->WbgtFText);
                    ExpectNumberText("txtWBGT_C", hi->WbgtCText);
                } else {
                    EXPECT_FALSE(hi.refusal().empty());
                }
                if (const auto nws = ComputeNwsHeatIndex(a, b)) {
                    ExpectNumberText("txtHeatIndex_C", nws->HeatIndexCText);
                } else {
                    EXPECT_FALSE(nws.refusal().empty());
                }
                for (const auto& c : kNastyTexts) {
                    if (const auto dp = ComputeDewPointWbgt(a, b, c, "3")) {
                        ExpectNumberText("txtWB_C", dp->WetBulbCText);
                        ExpectNumberText("txtWBGT_C", dp->WbgtCText);
                    } else {
                        EXPECT_FALSE(dp.refusal().empty());
                    }
                }
            }
    }

} // namespace
} // namespace pyrelle
