// pyrelle-calc plan --forecast and pyrelle-calc forecast, run in-process; the fetch against a web
// server inside the test standing in for the forecast service.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../models/case_name.h"
#include "../records/forecast_answer.h"
#include "../records/local_http_server.h"
#include "calc_run.h"
#include "forecast_command.h"
#include "models/forecast.h"
#include "records/forecast_file.h"
#include "records/plan_files.h"

using namespace pyrelle;
using namespace pyrelle::calc;
using pyrelle::fixtures::AnswerShape;
using pyrelle::fixtures::LocalHttpServer;
using pyrelle::fixtures::MakeAnswer;

namespace {

const std::string kWeek = std::string(PYRELLE_CALC_FIXTURES) + "/forecast_week.json";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        char name[] = "/tmp/pyrelle-forecast-cli-XXXXXX";
        path_ = ::mkdtemp(name) ? name : "";
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// ---- plan --forecast --------------------------------------------------------------------------

TEST(ForecastPlanTest, EveryDayAsATableOrOneJsonObjectALine)
{
    const CalcRun table
        = RunCli({ "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours", "2" });
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("2026-07-09  Thu  Safest 2 hours: 7 am to 8 am, level 2 of 5"),
        std::string::npos)
        << table.out;

    const CalcRun json
        = RunCli({ "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours", "2", "--json" });
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Lines(json.out), 7u);
    EXPECT_EQ(json.out.rfind("{\"date\": \"2026-07-06\"", 0), 0u) << json.out;
}

// The day the command line plans is the day the Day Plan plans from the same cells.
TEST(ForecastPlanTest, OneDayMatchesTheDayPlanOfItsCells)
{
    const CalcRun run = RunCli({ "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours", "3",
        "--date", "2026-07-10", "--json" });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), 1u);
    const records::ForecastRead read = records::ReadForecastFile(kWeek);
    ASSERT_TRUE(read.forecast);
    const std::vector<ForecastDay> days = ForecastDays(*read.forecast);
    ASSERT_GE(days.size(), 5u);
    const ForecastDay& friday = days[4];
    const DayPlan plan = PlanDay(friday.cells, TemperatureUnit::Celsius, "Soccer", 3);
    ASSERT_TRUE(plan.window);
    EXPECT_NE(run.out.find("\"first-hour\": \"" + std::string(HourName(plan.window->first))),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(PlanWindowText(plan)), std::string::npos);
}

TEST(ForecastPlanTest, TheDayAsATableWithTheStationModelBeside)
{
    const CalcRun airport = RunCli({ "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours",
        "2", "--date", "2026-07-09" });
    EXPECT_EQ(airport.status, 0) << airport.err;
    EXPECT_NE(airport.out.find("Thursday 9 July 2026"), std::string::npos);
    EXPECT_NE(airport.out.find("station-wbgt-c"), std::string::npos);
    EXPECT_NE(airport.out.find("(airport model)"), std::string::npos);
    const CalcRun station = RunCli({ "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours",
        "2", "--date", "2026-07-09", "--model", "station" });
    EXPECT_EQ(station.status, 0) << station.err;
    EXPECT_NE(station.out.find("(station model)"), std::string::npos);
}

TEST(ForecastPlanTest, MissingHoursAreNamedAndExitOne)
{
    TemporaryFolder folder;
    nlohmann::json answer = pyrelle::fixtures::MakeAnswerJson({});
    answer["hourly"]["temperature_2m"][24 + 13] = nullptr; // Tuesday 1 pm
    const std::string path = folder.File("gap.json");
    std::ofstream(path) << answer.dump();
    const CalcRun run = RunCli({ "plan", "--forecast", path, "--sport", "Soccer", "--hours", "2" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("2026-07-07: no forecast for 1 pm"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("2026-07-07  Tue  Safest 2 hours"), std::string::npos) << run.out;
}

struct RefusedLine {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

class ForecastPlanRefusedTest : public testing::TestWithParam<RefusedLine> { };

TEST_P(ForecastPlanRefusedTest, ExitsTwoWithTheReason)
{
    const CalcRun run = RunCli(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ForecastPlanRefusedTest,
    testing::Values(RefusedLine { "DateOutsideTheForecast",
                        { "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours", "2",
                            "--date", "2026-08-01" },
                        "the forecast has no 2026-08-01; it runs from 2026-07-06 to 2026-07-12" },
        RefusedLine { "NoSuchModel",
            { "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours", "2", "--model",
                "guess" },
            "--model \"guess\" is neither airport nor station" },
        RefusedLine { "CsvBesideForecast",
            { "plan", "--forecast", kWeek, "--csv", "x.csv", "--sport", "Soccer", "--hours", "2" },
            "plan --forecast takes no \"--csv\"" },
        RefusedLine { "NotAForecast",
            { "plan", "--forecast", std::string(PYRELLE_CALC_FIXTURES) + "/plan_day.csv", "--sport",
                "Soccer", "--hours", "2" },
            "plan_day.csv: the forecast is not valid JSON (at byte 1)" },
        RefusedLine { "SevenHours",
            { "plan", "--forecast", kWeek, "--sport", "Soccer", "--hours", "7" },
            "--hours \"7\" is not a whole number from 1 to 6" }),
    CaseName<RefusedLine>);

// ---- forecast: the fetch ----------------------------------------------------------------------

class ForecastFetchTest : public testing::Test {
protected:
    void TearDown() override { ::unsetenv("PYRELLE_FORECAST_URL"); }

    CalcRun Fetch(
        const std::string& base, std::vector<std::string> extra = {}, long timeoutMs = 10000)
    {
        ::setenv("PYRELLE_FORECAST_URL", base.c_str(), 1);
        std::vector<std::string> arguments
            = { "pyrelle-calc", "forecast", "--latitude", "-33.87", "--longitude", "151.21" };
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        Output out;
        Output err;
        CalcRun run;
        run.status = RunForecastCommand(arguments, out, err, timeoutMs);
        run.out = out.Text();
        run.err = err.Text();
        return run;
    }
};

TEST_F(ForecastFetchTest, SavesTheAnswerAsItCameAndSendsOnlyTheCoordinates)
{
    AnswerShape southern;
    southern.latitude = -33.87;
    southern.longitude = 151.21;
    const std::string body = MakeAnswer(southern);
    LocalHttpServer server([&](const std::string&) {
        return LocalHttpServer::Reply { 200, body };
    });
    TemporaryFolder folder;
    const CalcRun run = Fetch(server.Base(), { "-o", folder.File("saved.json") });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(folder.File("saved.json")), body);
    ASSERT_EQ(server.Targets().size(), 1u);
    EXPECT_EQ(server.Targets()[0],
        "/v1/forecast?latitude=-33.8700&longitude=151.2100&hourly=temperature_2m,"
        "relative_humidity_2m,cloud_cover,wind_speed_10m,shortwave_radiation,surface_pressure"
        "&wind_speed_unit=ms&timezone=auto&forecast_days=7");
    // The saved file plans.
    const CalcRun plan = RunCli(
        { "plan", "--forecast", folder.File("saved.json"), "--sport", "Soccer", "--hours", "2" });
    EXPECT_EQ(plan.status, 0) << plan.err;
}

struct FailedFetch {
    const char* name;
    LocalHttpServer::Reply reply;
    std::string message;
};

class ForecastFetchFailedTest : public ForecastFetchTest,
                                public testing::WithParamInterface<FailedFetch> { };

TEST_P(ForecastFetchFailedTest, SaysWhatFailedAndSavesNothing)
{
    LocalHttpServer server([](const std::string&) { return GetParam().reply; });
    TemporaryFolder folder;
    const CalcRun run = Fetch(server.Base(), { "-o", folder.File("saved.json") }, 500);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream(folder.File("saved.json")).good());
}

AnswerShape Fahrenheit()
{
    AnswerShape shape;
    shape.temperatureUnit = "°F";
    return shape;
}

INSTANTIATE_TEST_SUITE_P(Answers, ForecastFetchFailedTest,
    testing::Values(FailedFetch { "ServerError", { 500, "{\"error\": true}" },
                        "answered with an error (HTTP 500); try again later." },
        FailedFetch { "NoAnswerInTime", { 200, MakeAnswer(), 3000 },
            "No answer from the forecast "
            "service at 127.0.0.1:" },
        FailedFetch { "Malformed", { 200, "{\"latitude\": 1, " },
            "The forecast service's answer cannot be used: the forecast is not valid JSON" },
        FailedFetch { "OtherUnits", { 200, MakeAnswer(Fahrenheit()) },
            "cannot be used: temperature_2m is in \"°F\"; the forecast must give °C." }),
    CaseName<FailedFetch>);

TEST_F(ForecastFetchTest, NothingListeningIsARefusedConnection)
{
    // A port just given up by a socket of this test: nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    const CalcRun run
        = Fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/v1/forecast");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("The connection was refused by the forecast service at 127.0.0.1:"),
        std::string::npos)
        << run.err;
}

TEST_F(ForecastFetchTest, RefusesBadCoordinatesAndAddressesBeforeSendingAnything)
{
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Reply { 200, "" }; });
    ::setenv("PYRELLE_FORECAST_URL", server.Base().c_str(), 1);
    const CalcRun north = RunCli({ "forecast", "--latitude", "90.5", "--longitude", "0" });
    EXPECT_EQ(north.status, 2);
    EXPECT_NE(north.err.find("the latitude must be from -90 to 90"), std::string::npos);
    const CalcRun text = RunCli({ "forecast", "--latitude", "north", "--longitude", "0" });
    EXPECT_NE(text.err.find("--latitude \"north\" is not a number"), std::string::npos);
    const CalcRun file = Fetch("file:///etc/passwd");
    EXPECT_EQ(file.status, 2);
    EXPECT_NE(file.err.find("is not an http or https address"), std::string::npos);
    EXPECT_TRUE(server.Targets().empty());
}

} // namespace
