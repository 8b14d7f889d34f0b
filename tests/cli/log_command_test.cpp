// pyrelle-calc log: the log found where the program keeps it, written as CSV or JSON lines with the
// screen export's columns and filters, and every file that is no readable log refused with status
// 2 and a message.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "batch.h"
#include "log_command.h"

namespace pyrelle::calc {
namespace {

    namespace fs = std::filesystem;

    // The log's schema as the program writes it (platform/readings_log.cpp), and its first one.
    const char* const kCurrentSchema
        = "CREATE TABLE entries (id INTEGER PRIMARY KEY, time TEXT NOT NULL, venue TEXT NOT NULL,"
          " recorder TEXT NOT NULL, screen TEXT NOT NULL, model TEXT NOT NULL, sport TEXT NOT "
          "NULL, inputs TEXT NOT NULL, results TEXT NOT NULL, level TEXT NOT NULL, documents TEXT "
          "NOT NULL, day TEXT NOT NULL DEFAULT '', wbgt TEXT NOT NULL DEFAULT '', note TEXT NOT "
          "NULL DEFAULT '');"
          "PRAGMA application_id=1350136369; PRAGMA user_version=2;";
    const char* const kFirstSchema
        = "CREATE TABLE entries (id INTEGER PRIMARY KEY, time TEXT NOT NULL, venue TEXT NOT NULL,"
          " recorder TEXT NOT NULL, screen TEXT NOT NULL, model TEXT NOT NULL, sport TEXT NOT "
          "NULL, inputs TEXT NOT NULL, results TEXT NOT NULL, level TEXT NOT NULL, documents TEXT "
          "NOT NULL);"
          "PRAGMA application_id=1350136369; PRAGMA user_version=1;";

    struct LogRun {
        int status = -1;
        std::string out;
        std::string err;
    };

    class LogCommand : public ::testing::Test {
    protected:
        void SetUp() override
        {
            folder_ = fs::temp_directory_path()
                / ("pyrelle-log-test-" + std::to_string(::getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::remove_all(folder_);
            fs::create_directories(folder_ / "Pyrelle");
            ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        }
        void TearDown() override
        {
            ::unsetenv("XDG_DATA_HOME");
            fs::remove_all(folder_);
        }

        fs::path LogPath() const { return folder_ / "Pyrelle" / "readings.sqlite"; }

        void Sql(const std::string& statements)
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(LogPath().c_str(), &db), SQLITE_OK);
            char* error = nullptr;
            const int status = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
            const std::string message = error != nullptr ? error : "";
            sqlite3_free(error);
            sqlite3_close(db);
            ASSERT_EQ(status, SQLITE_OK) << message;
        }

        void ThreeEntries()
        {
            Sql(std::string(kCurrentSchema)
                + "INSERT INTO entries (time, day, venue, recorder, screen, model, sport, inputs, "
                  "results, level, documents, wbgt, note) VALUES "
                  "('2026-07-04T09:00:00-04:00', '2026-07-04', 'North Field', 'Sam', 'Sling', "
                  "'sling', 'Soccer', '{\"dry-bulb\":\"31\",\"wet-bulb\":\"25\"}', "
                  "'{\"wbgt-c\":\" 27.4\",\"max-hazard\":\" 3\",\"guidance\":\"SoccerHigh.rtf\"}', "
                  "'3', '[]', '27.4', 'moved indoors at 3 pm, \"shade\"'),"
                  "('2026-07-04T15:00:00-04:00', '2026-07-04', 'Gym', 'Sam', 'NWS', "
                  "'nws-heat-index', '', '{\"dry-bulb\":\"33\",\"rh\":\"50\"}', "
                  "'{\"heat-index-c\":\" 35.1\"}', '', '[]', '', ''),"
                  "('2026-07-05T08:30:00-04:00', '2026-07-05', 'North Field', 'Kim', 'Dew', "
                  "'dew-point', '', '{\"dry-bulb\":\"30\"}', '{\"wbgt-c\":\"26.9\"}', '', '[]', "
                  "'26.9', '');");
        }

        static LogRun Log(std::vector<std::string> options)
        {
            std::vector<std::string> arguments { "pyrelle-calc", "log" };
            arguments.insert(arguments.end(), options.begin(), options.end());
            Output out;
            Output err;
            LogRun run;
            run.status = RunLog(arguments, out, err);
            run.out = out.Text();
            run.err = err.Text();
            return run;
        }

        static std::vector<std::string> Lines(const std::string& text)
        {
            std::vector<std::string> lines;
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1)
                lines.push_back(text.substr(start, end - start));
            EXPECT_EQ(start, text.size()) << "the output ends inside a line";
            return lines;
        }

        static std::vector<std::string> Fields(const std::string& line)
        {
            // Plain fields only: the tests split lines up to their first quote.
            std::vector<std::string> fields;
            std::size_t start = 0;
            for (std::size_t end; (end = line.find(',', start)) != std::string::npos;
                 start = end + 1)
                fields.push_back(line.substr(start, end - start));
            fields.push_back(line.substr(start));
            return fields;
        }

        fs::path folder_;
    };

    TEST_F(LogCommand, CsvHasTheExportColumnsAndTheValuesWithoutTheScreensBlank)
    {
        ThreeEntries();
        const LogRun run = Log({});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 4u);
        const std::vector<std::string> header = Fields(lines[0]);
        const std::vector<std::string> leading { "time", "venue", "recorder", "model", "sport",
            "dry-bulb", "wet-bulb", "rh" };
        EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 8), leading);
        EXPECT_EQ(header.back(), "note");
        EXPECT_EQ(header[header.size() - 2], "level");
        auto column = [&header](const std::string& name) {
            return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
        };
        const std::vector<std::string> first = Fields(lines[1].substr(0, lines[1].find('"')));
        EXPECT_EQ(first[column("time")], "2026-07-04T09:00:00-04:00");
        EXPECT_EQ(first[column("wbgt-c")], "27.4");
        EXPECT_EQ(first[column("max-hazard")], "3");
        EXPECT_EQ(first[column("guidance")], "SoccerHigh.rtf");
        EXPECT_EQ(first[column("level")], "3");
        EXPECT_NE(lines[1].find(",\"moved indoors at 3 pm, \"\"shade\"\"\""), std::string::npos);
        const std::vector<std::string> second = Fields(lines[2]);
        EXPECT_EQ(second[column("heat-index-c")], "35.1");
        EXPECT_EQ(second[column("rh")], "50");
        EXPECT_EQ(second[column("wbgt-c")], "");
    }

    // A spreadsheet runs a cell that begins with =, +, -, @, a tab or a carriage return: such
    // texts go out with a leading apostrophe; numbers, negative ones too, as they are.
    TEST_F(LogCommand, FormulaCellsAreWrittenAsText)
    {
        Sql(std::string(kCurrentSchema)
            + "INSERT INTO entries (time, day, venue, recorder, screen, model, sport, inputs, "
              "results, level, documents, wbgt, note) VALUES "
              "('2026-07-04T09:00:00-04:00', '2026-07-04', '@SUM(A1)', '+Sam', 'Sling', "
              "'sling', char(9) || 'Soccer', '{\"dry-bulb\":\"-3.5\",\"rh\":\"-x\"}', "
              "'{\"wbgt-c\":\"-1\"}', '3', '[]', '-1', '=HYPERLINK(\"x\")');");
        const LogRun run = Log({});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].rfind(
                      "2026-07-04T09:00:00-04:00,'@SUM(A1),'+Sam,sling,'\tSoccer,-3.5,,'-x,", 0),
            0u)
            << lines[1];
        EXPECT_NE(lines[1].find(",-1,"), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find(",3,\"'=HYPERLINK(\"\"x\"\")\""), std::string::npos) << lines[1];
        // JSON lines are no spreadsheet: the texts stay as they are.
        const LogRun json = Log({ "--format", "jsonl" });
        EXPECT_NE(json.out.find("\"note\":\"=HYPERLINK(\\\"x\\\")\""), std::string::npos)
            << json.out;
    }

    // Readings and results are JSON numbers, as `pyrelle-calc --json` writes them; names, the
    // entry's own fields and texts that are no plain number stay strings.
    TEST_F(LogCommand, JsonLinesCarryNumbersAsNumbers)
    {
        Sql(std::string(kCurrentSchema)
            + "INSERT INTO entries (time, day, venue, recorder, screen, model, sport, inputs, "
              "results, level, documents, wbgt, note) VALUES "
              "('2026-07-04T14:00:00-04:00', '2026-07-04', 'North Field', 'Sam', 'Airport Data', "
              "'airport', 'Baseball', "
              "'{\"dry-bulb\":\"31\",\"rh\":\"95\",\"hour\":\"2 pm\",\"sky\":\"Sunny\"}', "
              "'{\"wbgt-c\":\"34.1\",\"wbgt-f\":\"93.3\",\"max-hazard\":\"5\","
              "\"adj-rh\":\"07\",\"guidance\":\"BaseballHigh.rtf\"}', "
              "'Level 2 of 2: High', '[]', '34.1', '42');");
        const LogRun run = Log({ "--format", "jsonl" });
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* member : { "\"dry-bulb\":31,", "\"rh\":95,", "\"hour\":\"2 pm\"",
                 "\"sky\":\"Sunny\"", "\"wbgt-c\":34.1,", "\"max-hazard\":5,", "\"adj-rh\":\"07\"",
                 "\"guidance\":\"BaseballHigh.rtf\"", "\"level\":\"Level 2 of 2: High\"",
                 "\"note\":\"42\"" })
            EXPECT_NE(run.out.find(member), std::string::npos) << member << '\n' << run.out;
    }

    // One entry whose values are not readable (edited by hand, a bad disk block) is named on
    // the error output and left out; the entries around it are written and the exit is 1.
    TEST_F(LogCommand, ADamagedEntryIsThatRowsErrorAndTheExportGoesOn)
    {
        ThreeEntries();
        Sql("UPDATE entries SET results = '{\"wbgt-c\": 2' WHERE id = 2;");
        for (const char* format : { "csv", "jsonl" }) {
            const LogRun run = Log({ "--format", format });
            EXPECT_EQ(run.status, 1) << format;
            const std::vector<std::string> lines = Lines(run.out);
            EXPECT_EQ(lines.size(), std::string(format) == "csv" ? 3u : 2u) << run.out;
            EXPECT_NE(run.err.find("entry 2 (2026-07-04T15:00:00-04:00): its results cannot be "
                                   "read; left out"),
                std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find("1 of 3 entries could not be read"), std::string::npos)
                << run.err;
            EXPECT_NE(run.out.find("2026-07-05T08:30"), std::string::npos);
        }
    }

    // A log the user may read but not write (a read-only folder, a read-only disk) is exported
    // all the same, and left as it was.
    TEST_F(LogCommand, ALogInAReadOnlyFolderIsExported)
    {
        const fs::path data = folder_ / "Pyrelle";
        // Root writes through permissions: a read-only file system stands in for them.
        const bool mounted
            = ::geteuid() == 0 && ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=1m") == 0;
        ThreeEntries();
        // As the program leaves it: in WAL mode, its write-ahead and index files gone.
        Sql("PRAGMA journal_mode=WAL;");
        if (mounted)
            ASSERT_EQ(
                ::mount("tmpfs", data.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
        else
            ::chmod(data.c_str(), 0555);
        const LogRun run = Log({ "--format", "jsonl" });
        if (mounted)
            ::umount2(data.c_str(), MNT_DETACH);
        else
            ::chmod(data.c_str(), 0755);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out).size(), 3u) << run.out;
    }

    struct FilterCase {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> times; // the entries written, by their time's first 16 characters
    };

    void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

    class LogFilters : public LogCommand, public ::testing::WithParamInterface<FilterCase> { };

    TEST_P(LogFilters, KeepTheirEntriesOldestFirst)
    {
        ThreeEntries();
        std::vector<std::string> options = GetParam().options;
        options.insert(options.end(), { "--format", "jsonl" });
        const LogRun run = Log(options);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> times;
        for (const std::string& line : Lines(run.out)) {
            ASSERT_EQ(line.rfind("{\"time\":\"", 0), 0u) << line;
            times.push_back(line.substr(9, 16));
        }
        EXPECT_EQ(times, GetParam().times);
    }

    INSTANTIATE_TEST_SUITE_P(Log, LogFilters,
        ::testing::Values(FilterCase { "all", {},
                              { "2026-07-04T09:00", "2026-07-04T15:00", "2026-07-05T08:30" } },
            FilterCase { "from", { "--from", "2026-07-05" }, { "2026-07-05T08:30" } },
            FilterCase {
                "to", { "--to", "2026-07-04" }, { "2026-07-04T09:00", "2026-07-04T15:00" } },
            FilterCase {
                "venue", { "--venue", "North Field" }, { "2026-07-04T09:00", "2026-07-05T08:30" } },
            FilterCase { "all_three",
                { "--from", "2026-07-04", "--to", "2026-07-04", "--venue", "Gym" },
                { "2026-07-04T15:00" } },
            FilterCase { "none_left", { "--from", "2027-01-01" }, {} }),
        [](const auto& info) { return std::string(info.param.name); });

    TEST_F(LogCommand, JsonLinesCarryOnlyTheValuesAnEntryHas)
    {
        ThreeEntries();
        const LogRun run = Log({ "--format", "jsonl", "--venue", "Gym" });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
            "{\"time\":\"2026-07-04T15:00:00-04:00\",\"venue\":\"Gym\",\"recorder\":\"Sam\","
            "\"model\":\"nws-heat-index\",\"sport\":\"\",\"dry-bulb\":33,\"rh\":50,"
            "\"heat-index-c\":35.1,\"level\":\"\",\"note\":\"\"}\n");
    }

    TEST_F(LogCommand, ALogOfTheFirstSchemaIsReadWithoutChangingIt)
    {
        Sql(std::string(kFirstSchema)
            + "INSERT INTO entries VALUES (1, '2026-07-04T09:00:00+10:00', 'Oval', 'Jo', 'Sling', "
              "'sling', 'Cricket', '{}', '{\"wbgt-c\":\"25\"}', '2', '[]');");
        const auto before = fs::last_write_time(LogPath());
        const LogRun run = Log({ "--format", "jsonl", "--from", "2026-07-04", "-o",
            (folder_ / "out.jsonl").string() });
        ASSERT_EQ(run.status, 0) << run.err;
        std::ifstream written(folder_ / "out.jsonl");
        std::string line;
        ASSERT_TRUE(std::getline(written, line));
        EXPECT_NE(line.find("\"wbgt-c\":25,"), std::string::npos) << line;
        EXPECT_EQ(fs::last_write_time(LogPath()), before);
    }

    // The log named on the command line is read in place of the program's own, and "-o -" is
    // standard output, as in a batch.
    TEST_F(LogCommand, ReadsTheLogNamedAndWritesToStandardOutputForADash)
    {
        ThreeEntries();
        const fs::path elsewhere = folder_ / "copy.sqlite";
        fs::rename(LogPath(), elsewhere);
        const LogRun fromDefault = Log({});
        EXPECT_EQ(fromDefault.status, 2);
        EXPECT_NE(fromDefault.err.find("no readings log at "), std::string::npos);

        const LogRun run = Log({ elsewhere.string(), "--venue", "Gym", "-o", "-" });
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out).size(), 2u) << run.out; // the header and the one entry
        EXPECT_FALSE(fs::exists("-"));
        const LogRun jsonLines = Log({ "--output=-", "--format=jsonl", "--", elsewhere.string() });
        ASSERT_EQ(jsonLines.status, 0) << jsonLines.err;
        EXPECT_EQ(Lines(jsonLines.out).size(), 3u);
        EXPECT_EQ(jsonLines.out.front(), '{');
    }

    struct Refusal {
        const char* name;
        std::string fileContent; // "" with sql set: a database made by the statements
        std::string sql;
        std::vector<std::string> options;
        std::string message;
    };

    void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

    class LogRefusals : public LogCommand, public ::testing::WithParamInterface<Refusal> { };

    TEST_P(LogRefusals, ExitTwoWithAMessageAndNoOutput)
    {
        const Refusal& refusal = GetParam();
        if (!refusal.sql.empty())
            Sql(refusal.sql);
        else if (!refusal.fileContent.empty())
            std::ofstream(LogPath(), std::ios::binary) << refusal.fileContent;
        const LogRun run = Log(refusal.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    }

    INSTANTIATE_TEST_SUITE_P(Log, LogRefusals,
        ::testing::Values(Refusal { "no_log", "", "", {}, "no readings log at " },
            Refusal { "garbage", std::string(4096, 'g'), "", {}, "cannot read the readings log" },
            Refusal {
                "foreign", "", "CREATE TABLE photos (name TEXT);", {}, "is not a readings log" },
            Refusal { "newer", "", std::string(kCurrentSchema) + "PRAGMA user_version=4;", {},
                "schema version 4" },
            Refusal { "bad_date", "", kCurrentSchema, { "--from", "2026-13-01" },
                "--from takes a date as YYYY-MM-DD" },
            Refusal { "bad_format", "", kCurrentSchema, { "--format", "xml" },
                "--format is csv or jsonl" },
            Refusal { "unknown_option", "", kCurrentSchema, { "--model", "sling" },
                "unknown option \"--model\"" },
            Refusal { "standard_input", "", kCurrentSchema, { "-" },
                "the readings log is a database, read where it lies" },
            Refusal { "two_logs", "", kCurrentSchema, { "a.sqlite", "b.sqlite" },
                "log reads one readings log" },
            Refusal { "format_twice", "", kCurrentSchema, { "--format", "csv", "--format=jsonl" },
                "--format is given twice" },
            Refusal {
                "missing_value", "", kCurrentSchema, { "--venue" }, "--venue needs a value" }),
        [](const auto& info) { return std::string(info.param.name); });

    struct PathCase {
        const char* name;
        const char* xdgDataHome; // null: unset
        const char* home;
        std::string expected;
    };

    void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

    class LogPaths : public ::testing::TestWithParam<PathCase> { };

    TEST_P(LogPaths, FollowTheProgramsDataFolderRule)
    {
        static const PathCase* current = nullptr;
        current = &GetParam();
        const auto getenv = [](const char* name) -> const char* {
            if (std::string(name) == "XDG_DATA_HOME")
                return current->xdgDataHome;
            if (std::string(name) == "HOME")
                return current->home;
            return nullptr;
        };
        EXPECT_EQ(DefaultLogPath(getenv), GetParam().expected);
    }

    INSTANTIATE_TEST_SUITE_P(Log, LogPaths,
        ::testing::Values(PathCase { "xdg", "/data", "/home/sam", "/data/Pyrelle/readings.sqlite" },
            PathCase { "xdg_with_slash", "/data/", "/home/sam", "/data/Pyrelle/readings.sqlite" },
            PathCase {
                "xdg_empty", "", "/home/sam", "/home/sam/.local/share/Pyrelle/readings.sqlite" },
            PathCase { "xdg_unset", nullptr, "/home/sam",
                "/home/sam/.local/share/Pyrelle/readings.sqlite" },
            PathCase { "no_home", nullptr, nullptr, "/.local/share/Pyrelle/readings.sqlite" }),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pyrelle::calc
