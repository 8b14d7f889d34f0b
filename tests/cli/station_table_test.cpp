// pyrelle-calc station on the inputs of the station model's reference table: each row's printed
// figures agree with the reference's, and its blanks and refusals name the columns at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model_table.h"

using namespace pyrelle::calc;

namespace {

std::vector<std::string> SplitCommas(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    return fields;
}

int IndexOf(const std::vector<std::string>& names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(StationBatch, ReproducesTheReferenceTable)
{
    const ModelSpec* model = FindModel("station");
    ASSERT_NE(model, nullptr);
    RowCalculator calculator(*model, false);
    std::vector<std::string> resultNames;
    for (const ResultSpec& result : calculator.Results())
        resultNames.push_back(result.name);

    std::ifstream file(PYRELLE_STATION_REFERENCE);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    const std::vector<std::string> header = SplitCommas(line);
    // The table's inputs are named as the model's columns.
    std::vector<int> inputColumn;
    for (const InputSpec& input : model->inputs)
        inputColumn.push_back(IndexOf(header, input.name));
    ASSERT_GE(inputColumn[0], 0);

    const std::string_view compared[]
        = { "globe-c", "natural-wet-bulb-c", "psychrometric-wet-bulb-c", "wbgt-c" };
    int rows = 0;
    double largest = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = SplitCommas(line);
        std::vector<std::string_view> given(model->inputs.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (inputColumn[i] >= 0)
                given[i] = fields[static_cast<std::size_t>(inputColumn[i])];
        }
        ASSERT_TRUE(calculator.Calculate(given.data())) << line << ": " << calculator.ErrorText();
        for (std::string_view name : compared) {
            const int reference = IndexOf(header, "reference-" + std::string(name));
            ASSERT_GE(reference, 0) << name;
            const double printed = std::stod(std::string(
                calculator.Values()[static_cast<std::size_t>(IndexOf(resultNames, name))]));
            const double expected = std::stod(fields[static_cast<std::size_t>(reference)]);
            // The reference's own tolerance, and the last printed digit's rounding.
            EXPECT_NEAR(printed, expected, 0.05 + 0.005) << line << " " << name;
            largest = std::max(largest, std::fabs(printed - expected));
        }
        ++rows;
    }
    EXPECT_GE(rows, 1000);
    RecordProperty("largest_difference_c", std::to_string(largest));
}

TEST(StationBatch, RefusalsNameTheirColumn)
{
    const ModelSpec* model = FindModel("station");
    ASSERT_NE(model, nullptr);
    RowCalculator calculator(*model, false);
    struct Case {
        const char* input;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        { "time", "2023-02-29T12:00",
            "time: \"2023-02-29T12:00\" is not a date and time (YYYY-MM-DDTHH:MM, the venue's "
            "clock: 2024-07-15T14:30)" },
        { "time", "", "time: missing (Please Enter Date and Time)" },
        { "latitude", "-91", "latitude: Latitude is outside the range this calculator can handle" },
        { "wind", "25", "wind: Wind Speed is outside the range this calculator can handle" },
        { "wind-height", "0.5",
            "wind-height: Wind Height is outside the range this calculator can handle" },
        { "pressure", "400", "pressure: Pressure is outside the range this calculator can handle" },
        { "dry-bulb", "55",
            "dry-bulb: Dry Bulb Temp is outside the range this calculator can handle" },
        { "urban", "yes", "urban: \"yes\" is not 0 or 1" },
        { "solar", "", "solar: missing (Please Enter Solar Radiation)" },
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> given(model->inputs.size());
        const auto set = [&](std::string_view name, std::string_view text) {
            given[static_cast<std::size_t>(model->InputIndex(name))] = text;
        };
        set("time", "2023-06-21T12:00");
        set("utc-offset", "-5");
        set("latitude", "40");
        set("longitude", "-75");
        set("dry-bulb", "30");
        set("rh", "50");
        set("wind", "2");
        set("solar", "800");
        set(c.input, c.text);
        EXPECT_FALSE(calculator.Calculate(given.data())) << c.input;
        EXPECT_EQ(calculator.ErrorText(), c.error);
    }
}

} // namespace
