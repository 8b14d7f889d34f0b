// One row of pyrelle-calc: the given texts checked, handed to the engine, and its written texts
// picked out under the result names.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model_table.h"

using namespace pyrelle::calc;

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

GivenInputs givenFrom(const Pairs& pairs)
{
    GivenInputs given;
    for (const auto& [name, text] : pairs)
        given.insert(QString::fromUtf8(name), QString::fromUtf8(text));
    return given;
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

Pairs with(Pairs pairs, const Pairs& changes)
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
    const ModelSpec* model = findModel(QString::fromUtf8(c.model));
    ASSERT_NE(model, nullptr);
    const GivenInputs given = givenFrom(c.given);
    const bool withSport = !given.value(QStringLiteral("sport")).isEmpty();
    const RowOutcome outcome = calculateRow(*model, given, withSport);
    ASSERT_TRUE(outcome.ok) << outcome.errorText().toStdString();

    const QStringList names = model->resultNames(withSport);
    ASSERT_EQ(outcome.values.size(), names.size());
    if (!c.partial) {
        ASSERT_EQ(c.expected.size(), static_cast<size_t>(names.size()))
            << "list every result of the model";
    }
    for (const auto& [name, text] : c.expected) {
        const qsizetype at = names.indexOf(QString::fromUtf8(name));
        ASSERT_GE(at, 0) << "no result " << name;
        EXPECT_EQ(outcome.values[at].toStdString(), text) << name;
    }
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
        // Tennis with a dry bulb just under 95 °F loads two documents; both are listed in order.
        ResultCase { "SlingTennisTwoDocuments", "sling",
            { { "dry-bulb", "34.9995" }, { "wet-bulb", "25" }, { "sky", "Brilliant Sunshine" },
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
            with(kLowestRisk,
                { { "wbgt", ">= 30°C" }, { "duration", ">120" },
                    { "intensity", "Sustained effort throughout" },
                    { "acclimatization", "Used to cool/cold conditions" },
                    { "ability", "Low fitness levels" }, { "age", "Over 40" }, { "drinks", ">45" },
                    { "time", "12 noon to 4 pm" }, { "surface", "Asphalt" },
                    { "venue", "Outdoors" } }),
            { { "total", "98" }, { "document", "Risk Score  75 recommendation.rtf" } }, true },
        ResultCase { "EventRiskAirTemperatureInPlaceOfWbgt", "event-risk",
            with(kLowestRisk, { { "wbgt", "" }, { "air-temp", ">= 33°C" } }),
            { { "wbgt-points", "" }, { "air-temp-points", "20" }, { "total", "36" } }, true },
        // A medical condition overrides the score: no total, the medical document.
        ResultCase { "EventRiskMedicalCondition", "event-risk",
            with(kLowestRisk, { { "medical", "Extreme: Flu,Diarrhea,Drugs,Alcohol, *" } }),
            { { "medical-points", "X" }, { "total", "" },
                { "document", "Medical Conditions.rtf" } },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    const char* model;
    Pairs given;
    const char* field;
    const char* message; // the message starts with this
};

class RowErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(RowErrors, NameTheFieldAndGiveNoResult)
{
    const ErrorCase& c = GetParam();
    const ModelSpec* model = findModel(QString::fromUtf8(c.model));
    ASSERT_NE(model, nullptr);
    const GivenInputs given = givenFrom(c.given);
    const RowOutcome outcome
        = calculateRow(*model, given, !given.value(QStringLiteral("sport")).isEmpty());
    ASSERT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.values.isEmpty());
    EXPECT_EQ(outcome.field.toStdString(), c.field);
    EXPECT_TRUE(outcome.message.startsWith(QString::fromUtf8(c.message)))
        << outcome.message.toStdString();
}

const Pairs kAirport { { "dry-bulb", "30" }, { "rh", "50" }, { "hour", "12 Noon" },
    { "sky", "Sunny" } };

INSTANTIATE_TEST_SUITE_P(Calc, RowErrors,
    ::testing::Values(
        // The screens would read these leniently (as 0, 1.2, 30 ...); a command line refuses them.
        ErrorCase { "Letters", "airport", with(kAirport, { { "dry-bulb", "abc" } }), "dry-bulb",
            "\"abc\" is not a number" },
        ErrorCase { "TwoPoints", "airport", with(kAirport, { { "rh", "1.2.3" } }), "rh",
            "\"1.2.3\" is not a number" },
        ErrorCase { "SignAlone", "airport", with(kAirport, { { "rh", "-" } }), "rh",
            "\"-\" is not a number" },
        ErrorCase { "BlankBetweenDigits", "airport", with(kAirport, { { "dry-bulb", "3 0" } }),
            "dry-bulb", "\"3 0\" is not a number" },
        ErrorCase { "DecimalComma", "airport", with(kAirport, { { "dry-bulb", "30,5" } }),
            "dry-bulb", "\"30,5\" is not a number" },
        ErrorCase { "NotANumberWord", "heat-index-wbgt",
            { { "heat-index", "nan" }, { "sky", "Sunny" } }, "heat-index",
            "\"nan\" is not a number" },
        ErrorCase { "HourInSmallLetters", "airport", with(kAirport, { { "hour", "12 noon" } }),
            "hour", "\"12 noon\" is not an hour; use one of: 7 am, 8 am," },
        ErrorCase { "HourAsItsValue", "dew-point",
            { { "dry-bulb", "30" }, { "dew-point", "20" }, { "hour", "3.9" }, { "sky", "Sunny" } },
            "hour", "\"3.9\" is not an hour" },
        ErrorCase { "CloudCoverPrompt", "sling",
            { { "dry-bulb", "30" }, { "wet-bulb", "22" }, { "sky", "Cloud Cover" } }, "sky",
            "\"Cloud Cover\" is not a cloud cover; use one of: Black Overcast," },
        ErrorCase { "UnknownSport", "airport", with(kAirport, { { "sport", "football" } }), "sport",
            "\"football\" is not a sport" },
        // Missing readings take the screens' messages, in the screens' order.
        ErrorCase {
            "NothingGiven", "airport", {}, "dry-bulb", "missing (Please Enter Dry Bulb Temp)" },
        ErrorCase { "NoHour", "airport", { { "dry-bulb", "30" }, { "rh", "50" } }, "hour",
            "missing (Please Enter Time of Day)" },
        ErrorCase { "DigitalNoHumidity", "digital",
            { { "dry-bulb", "30" }, { "wet-bulb", "25" }, { "sky", "Sunny" } }, "rh",
            "missing (Please Enter Relative Humidity)" },
        ErrorCase { "DewPointNoSky", "dew-point",
            { { "dry-bulb", "30" }, { "dew-point", "20" }, { "hour", "1 pm" } }, "sky",
            "missing (Please Enter Sky Conditions)" },
        ErrorCase { "HeatIndexNoSky", "heat-index-wbgt", { { "heat-index", "40" } }, "sky",
            "missing (Please Enter Cloud Cover)" },
        // Outside the model's domain: the engine refuses and the field is named.
        ErrorCase { "AirportHumidityZero", "airport", with(kAirport, { { "rh", "0" } }), "rh",
            "Relative Humidity must be greater than 0" },
        ErrorCase { "AirportHumidityNegative", "airport", with(kAirport, { { "rh", "-5" } }), "rh",
            "Relative Humidity must be greater than 0" },
        ErrorCase { "HeatIndexBeyondSingle", "heat-index-wbgt",
            { { "heat-index", "1e39" }, { "sky", "Sunny" } }, "heat-index",
            "Heat Index is outside the range" },
        ErrorCase { "EventRiskNoTemperature", "event-risk", with(kLowestRisk, { { "wbgt", "" } }),
            "wbgt, air-temp", "missing (Please add Temperature data.)" },
        ErrorCase { "EventRiskBothTemperatures", "event-risk",
            with(kLowestRisk, { { "air-temp", "<24°C" } }), "wbgt, air-temp",
            "give the WBGT or the air temperature, not both" },
        ErrorCase { "EventRiskNoVenue", "event-risk", with(kLowestRisk, { { "venue", "" } }),
            "venue", "missing (Please add Venue data.)" },
        ErrorCase { "EventRiskChoiceInSmallLetters", "event-risk",
            with(kLowestRisk, { { "surface", "grass" } }), "surface",
            "\"grass\" is not one of its choices; use one of: Water, Grass," }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcNumberText, AcceptsWhatAPersonTypes)
{
    for (const char* text : { "30", "-5", "+3", "22.5", ".5", "5.", " 7 ", "0", "1e3", "2.5E-1" })
        EXPECT_TRUE(isNumberText(QString::fromUtf8(text))) << text;
    for (const char* text : { "", " ", "-", ".", "+.", "abc", "1.2.3", "3 0", "30,5", "nan", "inf",
             "1e", "1e+", "--5", "5-", "0x10", "1d3", "٣" })
        EXPECT_FALSE(isNumberText(QString::fromUtf8(text))) << text;
}

TEST(CalcModelTable, ResultNamesAreUniqueAndDistinctFromInputs)
{
    for (const ModelSpec& model : modelSpecs()) {
        QStringList names = model.resultNames(model.takesSport());
        for (const InputSpec& input : model.inputs)
            names.append(input.name);
        names.append(QStringLiteral("error"));
        const qsizetype count = names.size();
        names.removeDuplicates();
        EXPECT_EQ(names.size(), count) << model.name.toStdString();
    }
}

} // namespace
