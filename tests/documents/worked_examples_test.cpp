// The worked examples the documents give are what the program's own models compute for the same
// readings, rounded as the screens round them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "generator_plain_texts.h"
#include "models/airport.h"
#include "models/dew_point.h"
#include "models/heat_index_wbgt.h"
#include "models/mannix.h"
#include "models/sling.h"
#include "models/vocabulary.h"
#include "tests/models/case_name.h"

using namespace pyrelle;

namespace {

// "29.0 °C (84.3 °F)": a WBGT as the examples write it, each scale to one decimal.
std::string BothScales(double celsius, double fahrenheit)
{
    char text[64];
    std::snprintf(
        text, sizeof text, "%.1f °C (%.1f °F)", RoundHalfEven(celsius), RoundHalfEven(fahrenheit));
    return text;
}

const double kSky = LookUpSkyValue("Sunny").value_or(-99);
const double kNoon = LookUpTimeValue("12 Noon").value_or(-99);

// The noon, sunny afternoon of the examples: air 30 °C at 50 %, wet bulb 22 °C, dew point 18.4 °C,
// heat index 31 °C. An empty text means the model refused the readings.
std::string Airport()
{
    const auto r = ComputeAirportWbgt(30, 50, kNoon, LookUpSkyValue("Sunny").value_or(-99));
    return r.Ok() ? BothScales(r.Value().wbgtC, r.Value().wbgtF) : "";
}

std::string Sling()
{
    const auto r = ComputeSlingWbgt(30, 22, LookUpSkyValue("Sunny").value_or(-99));
    return r.Ok() ? BothScales(r.Value().wbgtC, r.Value().wbgtF) : "";
}

std::string Mannix()
{
    const auto r = ComputeMannixWbgt(30, 22, 50, kSky);
    return r.Ok() ? BothScales(r.Value().wbgtC, r.Value().wbgtF) : "";
}

std::string DewPoint()
{
    const auto r = ComputeDewPointWbgt(30, 18.4, kNoon, kSky);
    return r.Ok() ? BothScales(r.Value().wbgtC, r.Value().wbgtF) : "";
}

std::string HeatIndex()
{
    const auto r = ComputeHeatIndexWbgt(31, kSky);
    return r.Ok() ? BothScales(r.Value().wbgtC, r.Value().wbgtF) : "";
}

struct ExampleCase {
    std::string name;
    std::string document; // file name
    std::string before; // what the document writes just before the WBGT
    std::function<std::string()> wbgt;
};

void PrintTo(const ExampleCase& c, std::ostream* out) { *out << c.name; }

class WorkedExample : public testing::TestWithParam<ExampleCase> { };

TEST_P(WorkedExample, GivesTheModelsWbgt)
{
    static const std::map<std::string, std::string> kPlain = doctests::GeneratorPlainTexts();
    const ExampleCase& c = GetParam();
    ASSERT_FALSE(kPlain.empty()) << "make-documents --plain-all failed";
    const auto page = kPlain.find(c.document);
    ASSERT_NE(page, kPlain.end());
    const std::string wbgt = c.wbgt();
    ASSERT_FALSE(wbgt.empty()) << "the model refused the example's readings";
    const size_t at = page->second.find(c.before);
    ASSERT_NE(at, std::string::npos) << "no example \"" << c.before << "\"";
    EXPECT_EQ(page->second.substr(at + c.before.size(), wbgt.size()), wbgt);
}

const std::string kVariations = "WBGT variations.rtf";

INSTANTIATE_TEST_SUITE_P(Documents, WorkedExample,
    testing::Values(ExampleCase { "VariationsAirport", kVariations,
                        "Airport Data (30 °C (86 °F), 50 %): WBGT ", Airport },
        ExampleCase { "VariationsSling", kVariations,
            "Sling Psychrometer (30 °C (86 °F), 22 °C (71.6 °F)): WBGT ", Sling },
        ExampleCase { "VariationsMannix", kVariations,
            "Mannix Digital Psychrometer (30 °C (86 °F), 22 °C (71.6 °F), 50 %): WBGT ", Mannix },
        ExampleCase { "VariationsDewPoint", kVariations,
            "Dew Point to WBGT (30 °C (86 °F), 18.4 °C (65.1 °F)): WBGT ", DewPoint },
        ExampleCase { "VariationsHeatIndex", kVariations,
            "Heat Index to WBGT (31 °C (87.8 °F)): WBGT ", HeatIndex },
        ExampleCase { "DefinitionsAirport", "Temperature Definitions.rtf",
            "Pyrelle's Airport Data calculator estimates a WBGT of ", Airport }),
    CaseName<ExampleCase>);

} // namespace
