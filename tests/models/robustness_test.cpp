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
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "typed_reading.h"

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

    // A shown text is a number as the formatters write it.
    void ExpectNumberText(const ShownText& shown)
    {
        const std::string_view text = shown.text;
        const int result = static_cast<int>(shown.result);
        EXPECT_FALSE(text.empty()) << "result " << result;
        EXPECT_EQ(text.find_first_not_of(" -.0123456789E+"), std::string_view::npos)
            << "result " << result << " = \"" << text << '"';
    }

    TEST(Robustness, FieldCalculationsRefuseOrWriteNumbers)
    {
        for (const auto& source : kWeatherSources)
            for (const auto& a : kNastyTexts)
                for (const auto& b : kNastyTexts)
                    for (const auto& c : kNastyTexts)
                        for (const char* sky : { "-3", "3" }) {
                            const FieldReading reading
                                = ReadingOfTexts("Tennis", a, b, c, "3.9", sky);
                            const auto calculation = CalculateField(source.source, reading);
                            if (!calculation) {
                                EXPECT_FALSE(calculation.Refusal().empty());
                                continue;
                            }
                            for (const ShownText& shown : ShownTexts(*calculation))
                                ExpectNumberText(shown);
                            EXPECT_GE(calculation->maxHazard, 1);
                            EXPECT_LE(calculation->maxHazard, 5);
                        }
    }

    TEST(Robustness, OtherCalculatorsRefuseOrWriteNumbers)
    {
        for (const auto& a : kNastyTexts)
            for (const auto& b : kNastyTexts) {
                if (const auto hi = ComputeHeatIndexWbgt(ParseLenient(a), ParseLenient(b))) {
                    for (const ShownText& shown : ShownTexts(*hi))
                        ExpectNumberText(shown);
                } else {
                    EXPECT_FALSE(hi.Refusal().empty());
                }
                if (const auto nws = ComputeNwsHeatIndex(ParseLenient(a), ParseLenient(b))) {
                    for (const ShownText& shown : ShownTexts(*nws))
                        ExpectNumberText(shown);
                } else {
                    EXPECT_FALSE(nws.Refusal().empty());
                }
                for (const auto& c : kNastyTexts) {
                    if (const auto dp = ComputeDewPointWbgt(
                            ParseLenient(a), ParseLenient(b), ParseLenient(c), 3)) {
                        for (const ShownText& shown : ShownTexts(*dp))
                            ExpectNumberText(shown);
                    } else {
                        EXPECT_FALSE(dp.Refusal().empty());
                    }
                }
            }
    }

} // namespace
} // namespace pyrelle
