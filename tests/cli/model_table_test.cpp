// One row of pyrelle-calc: the given texts checked, handed to the engine, and its written texts
// picked out under the result names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model_table.h"

using namespace pyrelle::calc;

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// One row through the calculator: its values by result name, or its error text.
struct Row {
    bool ok = false;
    std::vector<ResultSpec> results;
    std::vector<std::string> values;
    std::string error;

    std::string value(std::string_view name) const
    {
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].name == name)
                return values[i];
        }
        ADD_FAILURE() << "no result " << name;
        return {};
    }
};

Row Calculate(const char* modelName, const Pairs& given)
{
    const ModelSpec* model = FindModel(modelName);
    EXPECT_NE(model, nullptr) << modelName;
    std::vector<std::string_view> texts(model->inputs.size());
    bool withSport = false;
    for (const auto& [name, text] : given) {
        const int index = model->InputIndex(name);
        EXPECT_GE(index, 0) << "no input " << name;
        texts[static_cast<std::size_t>(index)] = text;
        withSport = withSport || (std::string_view(name) == "sport" && *text != '\0');
    }
    RowCalculator calculator(*model, withSport);
    Row row;
    row.ok = calculator.Calculate(texts.data());
    row.results = calculator.Results();
    row.values.assign(calculator.Values().begin(), calculator.Values().end());
    row.error = calculator.ErrorText();
    return row;
}

const Pairs kLowestRisk {
    { "wbgt", "<23°C" },
    { "duration", "<30" },
    { "intensity", "Easy pace throughout" },
    { "acclimatization", "Used to hot weather conditions" },
    { "ability", "Elite fitness levels" },
    { "age", "18 to 30" },
    { "drinks", "<15" },
    { "time", "Before 9 am" },
    { "surface", "Water" },
    { "venue", "Indoor air conditioning" },
    { "medical", "None" },
};

Pairs With(Pairs pairs, const Pairs& changes)
{
    for (const auto& [name, text] : changes) {
        bool replaced = false;
        for (auto& pair : pairs) {
            if (std::string_view(pair.first) == name) {
                pair.second = text;
                replaced = true;
            }
        }
        if (!replaced)
            pairs.emplace_back(name, text);
    }
    return pairs;
}

struct ResultCase {
    const char* name;
    const char* model;
    Pairs given;
    Pairs expected; // result name → shown text; every result listed unless `partial`
    bool partial = false;
};

class RowResults : public ::testing::TestWithParam<ResultCase> { };

TEST_P(RowResults, ShowTheScreensTexts)
{
    const ResultCase& c = GetParam();
    const Row row = Calculate(c.model, c.given);
    ASSERT_TRUE(row.ok) << row.error;
    ASSERT_EQ(row.values.size(), row.results.size());
    if (!c.partial) {
        ASSERT_EQ(c.expected.size(), row.results.size()) << "list every result of the model";
    }
    for (const auto& [name, text] : c.expected)
        EXPECT_EQ(row.value(name), text) << name;
}

INSTANTIATE_TEST_SUITE_P(Calc, RowResults,
    ::testing::Values(
        ResultCase { "AirportWorkedExampleWithFootball", "airport",
            { { "dry-bulb", "30" }, { "rh", "50" }, { "hour", "12 Noon" }, { "sky", "Sunny" },
                { "sport", "Football" } },
            { { "wet-bulb-c", "21.5" }, { "adj-wet-bulb-c", "22.7" }, { "adj-dry-bulb-c", "32.1" },
                { "wbgt-c", "29" }, { "wet-bulb-f", "70.7" }, { "adj-wet-bulb-f", "72.9" },
                { "adj-dry-bulb-f", "89.8" }, { "wbgt-f", "84.3" }, { "wbgt-risk", "2" },
                { "wb-hazard", "1" }, { "max-hazard", "2" },
                { "guidance", "FootballModeratelyHigh.rtf" } } },
        // Without a sport there is no guidance column at all.
        ResultCase { "AirportEarlyAndOvercastWithoutSport", "airport",
            { { "dry-bulb", "20" }, { "rh", "80" }, { "hour", "7 am" },
                { "sky", "Black Overcast" } },
            { { "wet-bulb-c", "18" }, { "adj-wet-bulb-c", "19.1" }, { "adj-dry-bulb-c", "20.3" },
                { "wbgt-c", "17.4" }, { "wet-bulb-f", "64.5" }, { "adj-wet-bulb-f", "66.3" },
                { "adj-dry-bulb-f", "68.6" }, { "wbgt-f", "63.3" }, { "wbgt-risk", "1" },
                { "wb-hazard", "1" }, { "max-hazard", "1" } } },
        // The adjusted dry bulb in °C comes from the rounded °F value: -3.2, not -3.1.
        ResultCase { "AirportFreezingAdjustedDryBulb", "airport",
            { { "dry-bulb", "0" }, { "rh", "50" }, { "hour", "7 am" }, { "sky", "Partly Cloudy" } },
            { { "adj-dry-bulb-f", "26.3" }, { "adj-dry-bulb-c", "-3.2" } }, true },
        ResultCase { "SlingWorkedExample", "sling",
            { { "dry-bulb", "30" }, { "wet-bulb", "22" }, { "sky", "Sunny" } },
            { { "rh", "50" }, { "dry-bulb-plus-rh", "80" }, { "wbgt-c", "28.3" },
                { "wbgt-f", "83" }, { "dry-bulb-f", "86" }, { "wet-bulb-f", "71.6" },
                { "wbgt-risk", "1" }, { "wb-hazard", "1" }, { "max-hazard", "1" } } },
        // Tennis with a dry bulb just under 95 °F loads two documents; both are listed in order
        // (a max hazard under 4: at 4 the top document stands alone).
        ResultCase { "SlingTennisTwoDocuments", "sling",
            { { "dry-bulb", "34.9995" }, { "wet-bulb", "21" }, { "sky", "Brilliant Sunshine" },
                { "sport", "Tennis" } },
            { { "dry-bulb-f", "94.9991" },
                { "guidance", "TennisDangerous.rtf;TennisHighRisk.rtf" } },
            true },
        ResultCase { "DigitalWorkedExample", "digital",
            { { "dry-bulb", "30" }, { "wet-bulb", "25" }, { "rh", "50" },
                { "sky", "Partly Cloudy" } },
            { { "dry-bulb-f", "86" }, { "wet-bulb-f", "77" }, { "adj-rh", "55.771" },
                { "adj-dry-bulb-plus-rh", "84.7" }, { "wbgt-f", "81.23555" }, { "wbgt-c", "27.4" },
                { "wbgt-risk", "1" }, { "wb-hazard", "3" }, { "max-hazard", "3" } } },
        // The single-precision wet bulb carries into the unrounded WBGT text.
        ResultCase { "DigitalHotWithFootball", "digital",
            { { "dry-bulb", "35" }, { "wet-bulb", "28" }, { "rh", "40" },
                { "sky", "Brilliant Sunshine" }, { "sport", "Football" } },
            { { "wet-bulb-f", "82.4" }, { "adj-rh", "48.435" }, { "adj-dry-bulb-plus-rh", "81.1" },
                { "wbgt-f", "88.6023507488251" }, { "wbgt-c", "31.4" }, { "wbgt-risk", "4" },
                { "wb-hazard", "5" }, { "max-hazard", "5" },
                { "guidance", "FootballDangerous.rtf" } },
            true },
        ResultCase { "HeatIndexWbgtWorkedExample", "heat-index-wbgt",
            { { "heat-index", "40" }, { "sky", "Partly Cloudy" } },
            { { "wbgt-f", "90.7" }, { "wbgt-c", "32.6" } } },
        ResultCase { "HeatIndexWbgtWholeNumber", "heat-index-wbgt",
            { { "heat-index", "34.6" }, { "sky", "Partly Cloudy" } },
            { { "wbgt-f", "86" }, { "wbgt-c", "30" } } },
        ResultCase { "NwsWorkedExample", "nws-heat-index", { { "dry-bulb", "30" }, { "rh", "50" } },
            { { "heat-index-c", "31" } } },
        ResultCase { "NwsNoUpperCap", "nws-heat-index", { { "dry-bulb", "40" }, { "rh", "80" } },
            { { "heat-index-c", "82.5" } } },
        ResultCase { "DewPointWorkedExample", "dew-point",
            { { "dry-bulb", "30" }, { "dew-point", "20" }, { "hour", "1 pm" }, { "sky", "Sunny" } },
            { { "wet-bulb-c", "22.9" }, { "wbgt-c", "29.8" } } },
        // The dew-point screen writes its results plainly: "0.6", with the 0 before the point.
        ResultCase { "DewPointFreezingKeepsLeadingZero", "dew-point",
            { { "dry-bulb", "0" }, { "dew-point", "0" }, { "hour", "7 am" },
                { "sky", "Partly Cloudy" } },
            { { "wet-bulb-c", "0.6" }, { "wbgt-c", "0.3" } } },
        ResultCase { "DewPointBelowZero", "dew-point",
            { { "dry-bulb", "-5" }, { "dew-point", "-10" }, { "hour", "7 pm" },
                { "sky", "Black Overcast" } },
            { { "wet-bulb-c", "-6.1" }, { "wbgt-c", "-6.4" } } },
        ResultCase { "EventRiskLowestChoices", "event-risk", kLowestRisk,
            { { "wbgt-points", "2" }, { "air-temp-points", "" }, { "duration-points", "2" },
                { "intensity-points", "2" }, { "acclimatization-points", "2" },
                { "ability-points", "2" }, { "age-points", "2" }, { "drinks-points", "2" },
                { "time-points", "2" }, { "surface-points", "1" }, { "venue-points", "1" },
                { "medical-points", "0" }, { "total", "18" },
                { "document", "Risk Score 55 and below recommendation.rtf" } } },
        // The document name keeps its two inner blanks.
        ResultCase { "EventRiskHighestChoices", "event-risk",
            With(kLowestRisk,
                { { "wbgt", ">= 30°C" }, { "duration", ">120" },
                    { "intensity", "Sustained effort throughout" },
                    { "acclimatization", "Used to cool/cold conditions" },
                    { "ability", "Low fitness levels" }, { "age", "Over 40" }, { "drinks", ">45" },
                    { "time", "12 noon to 4 pm" }, { "surface", "Asphalt" },
                    { "venue", "Outdoors" } }),
            { { "total", "98" }, { "document", "Risk Score  75 recommendation.rtf" } }, true },
        ResultCase { "EventRiskAirTemperatureInPlaceOfWbgt", "event-risk",
            With(kLowestRisk, { { "wbgt", "" }, { "air-temp", ">= 33°C" } }),
            { { "wbgt-points", "" }, { "air-temp-points", "20" }, { "total", "36" } }, true },
        // A medical condition overrides the score: no total, the medical document.
        ResultCase { "EventRiskMedicalCondition", "event-risk",
            With(kLowestRisk, { { "medical", "Extreme: Flu,Diarrhea,Drugs,Alcohol, *" } }),
            { { "medical-points", "X" }, { "total", "" },
                { "document", "Medical Conditions.rtf" } },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    const char* model;
    Pairs given;
    const char* error; // the error text starts with this: the inputs at fault, then the message
};

class RowErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(RowErrors, NameTheInputAndGiveNoResult)
{
    const ErrorCase& c = GetParam();
    const Row row = Calculate(c.model, c.given);
    ASSERT_FALSE(row.ok);
    EXPECT_EQ(row.error.rfind(c.error, 0), 0u) << row.error;
}

const Pairs kAirport { { "dry-bulb", "30" }, { "rh", "50" }, { "hour", "12 Noon" },
    { "sky", "Sunny" } };

INSTANTIATE_TEST_SUITE_P(Calc, RowErrors,
    ::testing::Values(
        // The screens would read these leniently (as 0, 1.2, 30 ...); a command line refuses them.
        ErrorCase { "Letters", "airport", With(kAirport, { { "dry-bulb", "abc" } }),
            "dry-bulb: \"abc\" is not a number" },
        ErrorCase { "TwoPoints", "airport", With(kAirport, { { "rh", "1.2.3" } }),
            "rh: \"1.2.3\" is not a number" },
        ErrorCase { "SignAlone", "airport", With(kAirport, { { "rh", "-" } }),
            "rh: \"-\" is not a number" },
        ErrorCase { "BlankBetweenDigits", "airport", With(kAirport, { { "dry-bulb", "3 0" } }),
            "dry-bulb: \"3 0\" is not a number" },
        ErrorCase { "DecimalComma", "airport", With(kAirport, { { "dry-bulb", "30,5" } }),
            "dry-bulb: \"30,5\" is not a number" },
        ErrorCase { "NotANumberWord", "heat-index-wbgt",
            { { "heat-index", "nan" }, { "sky", "Sunny" } },
            "heat-index: \"nan\" is not a number" },
        ErrorCase { "HourInSmallLetters", "airport", With(kAirport, { { "hour", "12 noon" } }),
            "hour: \"12 noon\" is not an hour; use one of: 7 am, 8 am," },
        ErrorCase { "HourAsItsValue", "dew-point",
            { { "dry-bulb", "30" }, { "dew-point", "20" }, { "hour", "3.9" }, { "sky", "Sunny" } },
            "hour: \"3.9\" is not an hour" },
        ErrorCase { "CloudCoverPrompt", "sling",
            { { "dry-bulb", "30" }, { "wet-bulb", "22" }, { "sky", "Cloud Cover" } },
            "sky: \"Cloud Cover\" is not a cloud cover; use one of: Black Overcast," },
        ErrorCase { "UnknownSport", "airport", With(kAirport, { { "sport", "football" } }),
            "sport: \"football\" is not a sport" },
        // Missing readings take the screens' messages, in the screens' order.
        ErrorCase {
            "NothingGiven", "airport", {}, "dry-bulb: missing (Please Enter Dry Bulb Temp)" },
        ErrorCase { "NoHour", "airport", { { "dry-bulb", "30" }, { "rh", "50" } },
            "hour: missing (Please Enter Time of Day)" },
        ErrorCase { "DigitalNoHumidity", "digital",
            { { "dry-bulb", "30" }, { "wet-bulb", "25" }, { "sky", "Sunny" } },
            "rh: missing (Please Enter Relative Humidity)" },
        ErrorCase { "DewPointNoSky", "dew-point",
            { { "dry-bulb", "30" }, { "dew-point", "20" }, { "hour", "1 pm" } },
            "sky: missing (Please Enter Sky Conditions)" },
        ErrorCase { "HeatIndexNoSky", "heat-index-wbgt", { { "heat-index", "40" } },
            "sky: missing (Please Enter Cloud Cover)" },
        // Outside the model's domain: the engine refuses and the field is named.
        ErrorCase { "AirportHumidityZero", "airport", With(kAirport, { { "rh", "0" } }),
            "rh: Relative Humidity must be greater than 0" },
        ErrorCase { "AirportHumidityNegative", "airport", With(kAirport, { { "rh", "-5" } }),
            "rh: Relative Humidity must be greater than 0" },
        // No exponents: "1e3" is not a thousand, and no "+" either.
        ErrorCase { "Exponent", "airport", With(kAirport, { { "dry-bulb", "1e3" } }),
            "dry-bulb: \"1e3\" is not a number" },
        ErrorCase { "PlusSign", "airport", With(kAirport, { { "rh", "+50" } }),
            "rh: \"+50\" is not a number" },
        ErrorCase { "Infinity", "sling",
            { { "dry-bulb", "inf" }, { "wet-bulb", "22" }, { "sky", "Sunny" } },
            "dry-bulb: \"inf\" is not a number" },
        // Written out in digits, a reading can still be far outside its physical range; its
        // refusal names the reading it is about, and the range.
        ErrorCase { "HeatIndexBeyondSingle", "heat-index-wbgt",
            { { "heat-index", "1000000000000000000000000000000000000000" }, { "sky", "Sunny" } },
            "heat-index: Heat Index must be from -90 to 100 °C" },
        ErrorCase { "DigitalWetBulbBeyondSingle", "digital",
            { { "dry-bulb", "30" }, { "wet-bulb", "1000000000000000000000000000000000000000" },
                { "rh", "50" }, { "sky", "Sunny" } },
            "wet-bulb: Wet Bulb Temp must be from -90 to 60 °C" },
        ErrorCase { "NwsDryBulbBeyondSingle", "nws-heat-index",
            { { "dry-bulb", "-1000000000000000000000000000000000000000" }, { "rh", "50" } },
            "dry-bulb: Dry Bulb Temp must be from -90 to 60 °C" },
        ErrorCase { "DewPointBeyondSingle", "dew-point",
            { { "dry-bulb", "30" }, { "dew-point", "1000000000000000000000000000000000000000" },
                { "hour", "1 pm" }, { "sky", "Sunny" } },
            "dew-point: Dew Point Temp must be from -90 to 60 °C" },
        ErrorCase { "EventRiskNoTemperature", "event-risk", With(kLowestRisk, { { "wbgt", "" } }),
            "wbgt, air-temp: missing (Please add Temperature data.)" },
        ErrorCase { "EventRiskBothTemperatures", "event-risk",
            With(kLowestRisk, { { "air-temp", "<24°C" } }),
            "wbgt, air-temp: give the WBGT or the air temperature, not both" },
        ErrorCase { "EventRiskNoVenue", "event-risk", With(kLowestRisk, { { "venue", "" } }),
            "venue: missing (Please add Venue data.)" },
        ErrorCase { "EventRiskChoiceInSmallLetters", "event-risk",
            With(kLowestRisk, { { "surface", "grass" } }),
            "surface: \"grass\" is not one of its choices; use one of: Water, Grass," }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcModelTable, ResultNamesAreUniqueAndDistinctFromInputs)
{
    for (const ModelSpec& model : ModelSpecs()) {
        std::vector<std::string> names;
        for (const ResultSpec& result : model.Results(model.TakesSport()))
            names.push_back(result.name);
        // A °F input may share the name of a result (sling's wet-bulb-f): a batch refuses such a
        // header and says how to rename the column.
        for (const InputSpec& input : model.inputs) {
            if (!input.fahrenheit)
                names.emplace_back(input.name);
        }
        names.emplace_back("error");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << model.name;
    }
}

} // namespace
