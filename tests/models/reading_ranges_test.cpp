// Every calculator that takes a typed reading refuses a reading outside its physical range, with
// the range in the message and the reading blamed, at the range's edges and far beyond them
// (-273.16 °C, 100 000 °C, 20 digits); it calculates at the edges themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "models/dew_point.h"
#include "models/field_calculation.h"
#include "models/heat_index_wbgt.h"
#include "models/messages.h"
#include "models/nws_heat_index.h"
#include "models/reading_ranges.h"

namespace pyrelle {
namespace {

    // What a calculator made of a reading: nothing when it calculated, else its refusal.
    struct Refusal {
        std::string message;
        RefusedReading blamed;
    };
    using Calculate = std::function<std::optional<Refusal>(const FieldReading&)>;

    template <typename T> std::optional<Refusal> RefusalOf(const Outcome<T>& outcome)
    {
        if (outcome)
            return std::nullopt;
        return Refusal { outcome.Refusal(), outcome.Blamed() };
    }

    struct Calculator {
        const char* name;
        Calculate calculate;
        FieldReading reading; // every input in range
        std::vector<FieldInput> ranged; // the inputs with a range
    };

    FieldReading Reading(std::optional<double> dryBulb, std::optional<double> wetBulb,
        std::optional<double> rh, std::optional<double> heatIndex, std::optional<double> dewPoint)
    {
        FieldReading reading;
        reading.dryBulbC = dryBulb;
        reading.wetBulbC = wetBulb;
        reading.relHumidity = rh;
        reading.heatIndexC = heatIndex;
        reading.dewPointC = dewPoint;
        reading.time = TimeOfDay::Noon;
        reading.sky = SkyCondition::Sunny;
        reading.sport = Sport::Soccer;
        return reading;
    }

    Calculate Field(WeatherSource source)
    {
        return [source](const FieldReading& r) { return RefusalOf(CalculateField(source, r)); };
    }

    const std::vector<Calculator>& Calculators()
    {
        static const std::vector<Calculator> kCalculators {
            { "airport", Field(WeatherSource::AirportData), Reading(30, {}, 50, {}, {}),
                { FieldInput::DryBulbC, FieldInput::RelHumidity } },
            { "sling", Field(WeatherSource::SlingPsychrometer), Reading(30, 22, {}, {}, {}),
                { FieldInput::DryBulbC, FieldInput::WetBulbC } },
            { "digital", Field(WeatherSource::MannixDigitalPsychrometer),
                Reading(30, 25, 50, {}, {}),
                { FieldInput::DryBulbC, FieldInput::WetBulbC, FieldInput::RelHumidity } },
            { "dew_point",
                [](const FieldReading& r) { return RefusalOf(CalculateDewPointWbgt(r)); },
                Reading(30, {}, {}, {}, 20), { FieldInput::DryBulbC, FieldInput::DewPointC } },
            { "heat_index_wbgt",
                [](const FieldReading& r) { return RefusalOf(CalculateHeatIndexWbgt(r)); },
                Reading({}, {}, {}, 40, {}), { FieldInput::HeatIndexC } },
            { "nws_heat_index",
                [](const FieldReading& r) { return RefusalOf(CalculateNwsHeatIndex(r)); },
                Reading(30, {}, 50, {}, {}), { FieldInput::DryBulbC, FieldInput::RelHumidity } },
        };
        return kCalculators;
    }

    std::optional<double>& ValueOf(FieldReading& reading, FieldInput input)
    {
        switch (input) {
        case FieldInput::DryBulbC:
            return reading.dryBulbC;
        case FieldInput::WetBulbC:
            return reading.wetBulbC;
        case FieldInput::RelHumidity:
            return reading.relHumidity;
        case FieldInput::HeatIndexC:
            return reading.heatIndexC;
        case FieldInput::DewPointC:
            break;
        case FieldInput::Time:
        case FieldInput::Sky:
            ADD_FAILURE() << "not a number input";
        }
        return reading.dewPointC;
    }

    // The ranges and their messages, as the messages say them.
    struct RangeCase {
        const char* name;
        FieldInput input;
        double low;
        double high;
        bool lowIncluded;
        std::string_view message;
    };

    class ReadingRangeTest : public testing::TestWithParam<RangeCase> { };

    TEST_P(ReadingRangeTest, RefusedOutsideWithTheRangeCalculatedAtTheEdges)
    {
        const RangeCase& c = GetParam();
        const std::optional<ReadingRange> range = RangeOf(c.input);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(range->low, c.low);
        EXPECT_EQ(range->high, c.high);
        EXPECT_EQ(range->lowIncluded, c.lowIncluded);
        EXPECT_EQ(range->message, c.message);
        bool used = false;
        for (const Calculator& calculator : Calculators()) {
            if (std::find(calculator.ranged.begin(), calculator.ranged.end(), c.input)
                == calculator.ranged.end())
                continue;
            used = true;
            SCOPED_TRACE(calculator.name);
            ASSERT_FALSE(calculator.calculate(calculator.reading)) << "the base reading";
            std::vector<double> outsides { c.low - 0.01, c.high + 0.01, -273.16, 100000.0,
                12345678901234567890.0 };
            if (!c.lowIncluded)
                outsides.push_back(c.low);
            for (double outside : outsides) {
                SCOPED_TRACE(outside);
                FieldReading reading = calculator.reading;
                ValueOf(reading, c.input) = outside;
                const std::optional<Refusal> refusal = calculator.calculate(reading);
                ASSERT_TRUE(refusal.has_value());
                EXPECT_EQ(refusal->message, c.message);
                EXPECT_EQ(refusal->blamed, BlamedReadingOf(c.input));
            }
            for (double edge : { c.lowIncluded ? c.low : c.low + 0.01, c.high }) {
                SCOPED_TRACE(edge);
                FieldReading reading = calculator.reading;
                ValueOf(reading, c.input) = edge;
                const std::optional<Refusal> refusal = calculator.calculate(reading);
                EXPECT_FALSE(refusal.has_value()) << refusal->message;
            }
        }
        EXPECT_TRUE(used) << "no calculator takes this input";
    }

    INSTANTIATE_TEST_SUITE_P(Ranges, ReadingRangeTest,
        testing::Values(RangeCase { "DryBulb", FieldInput::DryBulbC, -90, 60, true,
                            "Dry Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)" },
            RangeCase { "WetBulb", FieldInput::WetBulbC, -90, 60, true,
                "Wet Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)" },
            RangeCase { "DewPoint", FieldInput::DewPointC, -90, 60, true,
                "Dew Point Temp must be from -90 to 60 °C (-130 to 140 °F)" },
            RangeCase { "HeatIndex", FieldInput::HeatIndexC, -90, 100, true,
                "Heat Index must be from -90 to 100 °C (-130 to 212 °F)" },
            RangeCase { "RelHumidity", FieldInput::RelHumidity, 0, 150, false,
                "Relative Humidity must be greater than 0 and at most 150 %" }),
        CaseName<RangeCase>);

    // The first input out of range in the calculator's order is the one blamed; a missing input
    // is still told first.
    TEST(ReadingRanges, TheFirstInputOutOfRangeIsBlamedAfterAnyMissingOne)
    {
        FieldReading reading = Reading(100, 100, 50, {}, {});
        const Outcome<FieldCalculation> both
            = CalculateField(WeatherSource::SlingPsychrometer, reading);
        ASSERT_FALSE(both);
        EXPECT_EQ(both.Blamed(), RefusedReading::DryBulb);
        reading.sky.reset();
        const Outcome<FieldCalculation> missing
            = CalculateField(WeatherSource::SlingPsychrometer, reading);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.Refusal(), message::kEnterCloudCover);
    }

} // namespace
} // namespace pyrelle
