// The readings log's CSV export read back by the batch: entries logged as the program logs them
// (an Assessment's inputs and results under the command line's names), exported by `pyrelle-calc
// log --format csv`, fed to `pyrelle-calc MODEL` as they are. Every row is calculated, and every
// result it gives is the one the log holds, in the column the batch renames it to (wbgt-c-in).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "calc_run.h"
#include "csv_reader.h"
#include "log_command.h"
#include "models/assessment.h"
#include "models/field_calculation.h"
#include "models/hazard.h"
#include "models/vocabulary.h"
#include "records/log_store.h"
#include "text.h"

namespace pyrelle::calc {
namespace {

    namespace fs = std::filesystem;

    using Rows = std::vector<std::vector<std::string>>;

    Rows RowsOf(const std::string& text)
    {
        Input input = Input::FromMemory(text, "output");
        CsvReader reader(input, ',');
        Rows rows;
        while (reader.Next()) {
            rows.emplace_back();
            for (std::size_t i = 0; i < reader.Size(); ++i)
                rows.back().emplace_back(reader.Field(i));
        }
        return rows;
    }

    std::string JsonString(const std::string& text)
    {
        std::string json = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                json += '\\';
            json += c;
        }
        return json + "\"";
    }

    // The values as the log keeps them: one flat JSON object of texts.
    std::string JsonOf(const std::vector<NamedValue>& values)
    {
        std::string json;
        for (const NamedValue& value : values)
            json += (json.empty() ? "{" : ",") + JsonString(value.name) + ":"
                + JsonString(value.text);
        return json.empty() ? "{}" : json + "}";
    }

    // One reading as a calculator screen takes it.
    struct Reading {
        std::optional<double> dryBulbC;
        std::optional<double> wetBulbC;
        std::optional<double> relHumidity;
        std::optional<TimeOfDay> hour;
        SkyCondition sky = SkyCondition::Sunny;
        std::optional<Sport> sport;
    };

    // The log entry the program makes of the reading's Calculate.
    records::LogRow EntryOf(WeatherSource source, const Reading& given)
    {
        FieldReading reading;
        reading.dryBulbC = given.dryBulbC;
        reading.wetBulbC = given.wetBulbC;
        reading.relHumidity = given.relHumidity;
        reading.time = given.hour;
        reading.sky = given.sky;
        reading.sport = given.sport;
        const Outcome<FieldCalculation> calculation = CalculateField(source, reading);
        EXPECT_TRUE(calculation) << calculation.Refusal();
        const Assessment assessment = AssessField(*calculation, reading);
        std::vector<NamedValue> results = assessment.Results();
        std::string guidance;
        for (const std::string& document : assessment.guidance)
            guidance += (guidance.empty() ? "" : ";") + std::string(DocumentName(document));
        if (!guidance.empty())
            results.push_back({ "guidance", guidance, false });

        const CalculatorEntry& calculator = CalculatorInfo(assessment.calculator);
        records::LogRow row;
        row.time = "2026-07-04T15:00:00-04:00";
        row.day = "2026-07-04";
        row.venue = "North Field";
        row.recorder = "Sam";
        row.screen = std::string(calculator.caption);
        row.model = std::string(calculator.model);
        row.sport = given.sport ? std::string(SportCaption(*given.sport)) : "";
        row.inputs = JsonOf(assessment.Inputs());
        row.results = JsonOf(results);
        row.wbgt = assessment.TextOf(FieldResult::WbgtC).value_or("");
        row.level = assessment.LevelLine();
        row.documents = "[]";
        return row;
    }

    struct RoundTripCase {
        const char* name;
        const char* model;
        WeatherSource source;
        std::vector<Reading> readings;
    };

    void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

    class LogExportReadBack : public ::testing::TestWithParam<RoundTripCase> {
    protected:
        void SetUp() override
        {
            folder_ = fs::temp_directory_path()
                / ("pyrelle-round-trip-" + std::to_string(::getpid()) + "-" + GetParam().name);
            fs::remove_all(folder_);
            ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        }
        void TearDown() override
        {
            ::unsetenv("XDG_DATA_HOME");
            fs::remove_all(folder_);
        }

        fs::path folder_;
    };

    TEST_P(LogExportReadBack, GivesTheResultsTheLogHolds)
    {
        const RoundTripCase& c = GetParam();
        {
            records::LogStore store;
            const auto status = store.OpenForWriting(
                (folder_ / "Pyrelle" / "readings.sqlite").string(), std::chrono::seconds(5));
            ASSERT_EQ(status.outcome, records::LogStore::Outcome::Open) << status.cause;
            for (const Reading& reading : c.readings)
                ASSERT_TRUE(store.Insert(EntryOf(c.source, reading)));
        }
        Output exportOut;
        Output exportErr;
        ASSERT_EQ(RunLog({ "pyrelle-calc", "log", "--format", "csv" }, exportOut, exportErr), 0)
            << exportErr.Text();
        const std::string exported = exportOut.Text();

        const CalcRun batch = RunCli({ c.model, "-" }, exported);
        ASSERT_EQ(batch.status, 0) << batch.err;
        const Rows rows = RowsOf(batch.out);
        ASSERT_EQ(rows.size(), c.readings.size() + 1);
        const std::vector<std::string>& header = rows.front();
        for (std::size_t row = 1; row < rows.size(); ++row) {
            std::size_t compared = 0;
            for (std::size_t column = 0; column < header.size(); ++column) {
                const std::string& name = header[column];
                if (name.size() < 4 || name.compare(name.size() - 3, 3, "-in") != 0)
                    continue;
                // A logged value of a result the batch gives again, side by side.
                const std::string result = name.substr(0, name.size() - 3);
                const auto at = std::find(header.begin(), header.end(), result);
                if (at == header.end() || rows[row][column].empty())
                    continue;
                EXPECT_EQ(
                    rows[row][static_cast<std::size_t>(at - header.begin())], rows[row][column])
                    << "row " << row << ", " << result;
                ++compared;
            }
            // Every field model gives seven results or more (sling and digital leave dry-bulb-f
            // and wet-bulb-f out: their logged columns are read as readings that agree).
            EXPECT_GE(compared, 7U) << "row " << row << "\n" << batch.out;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Calc, LogExportReadBack,
        ::testing::Values(
            RoundTripCase { "Airport", "airport", WeatherSource::AirportData,
                { { 30, {}, 50, TimeOfDay::Noon, SkyCondition::Sunny, Sport::Football },
                    { 33.4, {}, 61.5, TimeOfDay::ThreePm, SkyCondition::PartlyCloudy,
                        Sport::Baseball },
                    { 18.2, {}, 90, TimeOfDay::EightAm, SkyCondition::Overcast, {} } } },
            RoundTripCase { "Sling", "sling", WeatherSource::SlingPsychrometer,
                { { 30, 22, {}, {}, SkyCondition::Sunny, Sport::Soccer },
                    { 33.7, 27.9, {}, {}, SkyCondition::Cloudy, Sport::Tennis },
                    { 25.35, 19.6, {}, {}, SkyCondition::MostlySunny, {} } } },
            RoundTripCase { "Digital", "digital", WeatherSource::MannixDigitalPsychrometer,
                { { 30, 25, 50, {}, SkyCondition::PartlyCloudy, {} },
                    { 34.6, 28.1, 62, {}, SkyCondition::Sunny, Sport::DistanceRunning },
                    { 27.3, 21.7, 48.5, {}, SkyCondition::Overcast, Sport::Football } } }),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pyrelle::calc
