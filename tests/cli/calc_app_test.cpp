// pyrelle-calc's command line, run in-process: one reading, the batch, usage errors and the help.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc_app.h"
#include "calc_run.h"
#include "csv_reader.h"
#include "model_table.h"
#include "models/hazard.h"
#include "models/vocabulary.h"
#include "text.h"

using namespace pyrelle::calc;

namespace {

CalcRun Batch(
    const std::string& model, const std::string& csv, std::vector<std::string> options = {})
{
    options.insert(options.begin(), { model, "--csv", "-" });
    return RunCli(options, csv);
}

// The output CSV as rows of fields, the header first.
std::vector<std::vector<std::string>> RowsOf(const std::string& csv, char delimiter = ',')
{
    Input input = Input::FromMemory(csv, "output");
    CsvReader reader(input, delimiter);
    std::vector<std::vector<std::string>> rows;
    while (reader.Next()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < reader.Size(); ++i)
            rows.back().emplace_back(reader.Field(i));
    }
    EXPECT_EQ(reader.Fatal(), "");
    return rows;
}

std::string Cell(
    const std::vector<std::vector<std::string>>& rows, std::size_t row, const std::string& column)
{
    const auto& header = rows.at(0);
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (header[c] == column)
            return rows.at(row).at(c);
    }
    ADD_FAILURE() << "no column " << column;
    return {};
}

QJsonObject JsonObject(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const std::string kAirportHeader = "dry-bulb,rh,hour,sky,sport\n";
const std::string kGoodRow = "30,50,12 Noon,Sunny,Football\n";

// ---- one reading ------------------------------------------------------------------------------

// One reading's results are the texts the screens show; a batch's JSON lines give numbers.
TEST(CalcSingleReading, JsonHasModelInputsAsGivenAndResultsAsShown)
{
    const CalcRun r = RunCli({ "airport", "--dry-bulb", " 30", "--rh", "50", "--hour", "12 Noon",
        "--sky", "Sunny", "--sport", "Football", "--json" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.err, "");
    const QJsonObject object = JsonObject(r.out);
    EXPECT_EQ(object.value(QLatin1String("model")).toString().toStdString(), "airport");
    const QJsonObject inputs = object.value(QLatin1String("inputs")).toObject();
    EXPECT_EQ(inputs.size(), 5);
    EXPECT_EQ(inputs.value(QLatin1String("dry-bulb")).toString().toStdString(), " 30");
    const QJsonObject results = object.value(QLatin1String("results")).toObject();
    EXPECT_EQ(results.size(), 12);
    EXPECT_EQ(results.value(QLatin1String("wbgt-c")).toString().toStdString(), "29");
    EXPECT_EQ(results.value(QLatin1String("adj-dry-bulb-c")).toString().toStdString(), "32.1");
    EXPECT_EQ(results.value(QLatin1String("guidance")).toString().toStdString(),
        "FootballModeratelyHigh.rtf");
}

// The longest choice is wider than the value column: blanks still part it from its description.
TEST(CalcSingleReading, TableColumnsNeverRunTogether)
{
    const CalcRun r = RunCli({ "event-risk", "--wbgt", "<23°C", "--duration", "<30", "--intensity",
        "Easy pace throughout", "--acclimatization", "Used to hot weather conditions", "--ability",
        "Elite fitness levels", "--age", "18 to 30", "--drinks", "<15", "--time", "Before 9 am",
        "--surface", "Water", "--venue", "Indoor air conditioning", "--medical",
        "Extreme: Flu,Diarrhea,Drugs,Alcohol, *" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_TRUE(Contains(r.out, "Alcohol, *  11. Other risky")) << r.out;
    // Aligned by characters, not bytes: "°" is one.
    EXPECT_TRUE(Contains(r.out, "<23°C" + std::string(35, ' ') + "1. Wet bulb")) << r.out;
}

TEST(CalcSingleReading, TableShowsEachInputAndResultOnItsLine)
{
    const CalcRun r = RunCli({ "sling", "--dry-bulb", "30", "--wet-bulb", "22", "--sky", "Sunny" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_TRUE(Contains(r.out, "\n  sky               Sunny  cloud cover at the field\n"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "\n  wbgt-c            28.3   playing-field WBGT, °C\n")) << r.out;
    EXPECT_FALSE(Contains(r.out, "guidance"));
}

// A leading minus is a value, not an option.
TEST(CalcSingleReading, NegativeReadingsAreValues)
{
    const CalcRun r = RunCli({ "dew-point", "--dry-bulb", "-5", "--dew-point=-10", "--hour", "7 pm",
        "--sky", "Black Overcast", "--json" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    const QJsonObject results = JsonObject(r.out).value(QLatin1String("results")).toObject();
    EXPECT_EQ(results.value(QLatin1String("wet-bulb-c")).toString().toStdString(), "-6.1");
    EXPECT_EQ(results.value(QLatin1String("wbgt-c")).toString().toStdString(), "-6.4");
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

class RefusedReadings : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedReadings, PrintOnlyAMessageAndExitOne)
{
    const CalcRun r = RunCli(GetParam().arguments);
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("pyrelle-calc: ") + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Calc, RefusedReadings,
    ::testing::Values(RefusedCase { "OutsideTheModel",
                          { "airport", "--dry-bulb", "30", "--rh", "0", "--hour", "12 Noon",
                              "--sky", "Sunny", "--json" },
                          "--rh: Relative Humidity must be greater than 0 and at most 150 %" },
        // Once read as 1000 °C, giving a WBGT of 895.6 °C.
        RefusedCase { "Exponent",
            { "airport", "--dry-bulb", "1e3", "--rh", "50", "--hour", "12 Noon", "--sky", "Sunny" },
            "--dry-bulb: \"1e3\" is not a number (an optional minus, digits and an optional "
            "decimal point: 30, -5, 22.5)" },
        RefusedCase { "Missing", { "sling", "--dry-bulb", "30", "--sky", "Sunny" },
            "--wet-bulb: missing (Please Enter Wet Bulb Temp)" },
        RefusedCase { "BothTemperatures",
            { "event-risk", "--wbgt", "<23°C", "--air-temp", "<24°C" },
            "--wbgt, --air-temp: give the WBGT or the air temperature, not both" }),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks around a value are ignored here as they are in a CSV field.
TEST(CalcSingleReading, BlanksAroundValuesAreIgnored)
{
    const CalcRun r = RunCli({ "airport", "--dry-bulb", " 30 ", "--rh", "\t50", "--hour",
        " 12 Noon ", "--sky", "Sunny ", "--json" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(JsonObject(r.out)
                  .value(QLatin1String("results"))
                  .toObject()
                  .value(QLatin1String("wbgt-c"))
                  .toString()
                  .toStdString(),
        "29");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message; // part of the message
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> { };

TEST_P(UsageErrors, StopWithStatusTwoAndNoOutput)
{
    const UsageCase& c = GetParam();
    const CalcRun r = RunCli(c.arguments, kAirportHeader + kGoodRow);
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Calc, UsageErrors,
    ::testing::Values(UsageCase { "NoModel", {}, "no model given; use one of airport, sling," },
        UsageCase { "UnknownModel", { "wbgt" }, "unknown model \"wbgt\"" },
        UsageCase { "OptionOfAnotherModel", { "airport", "--wet-bulb", "22" },
            "airport takes no --wet-bulb; its options are --dry-bulb, --rh, --hour, --sky, "
            "--sport" },
        UsageCase {
            "UnknownOption", { "airport", "--humidity", "50" }, "unknown option \"--humidity\"" },
        UsageCase {
            "UnquotedHour", { "airport", "--hour", "12", "Noon" }, "unexpected argument \"Noon\"" },
        UsageCase { "OptionTwice", { "airport", "--rh", "50", "--rh", "60" },
            "--rh is given more than once" },
        UsageCase { "OptionWithoutValue", { "airport", "--rh" }, "--rh needs a value" },
        UsageCase { "ReadingWithCsv", { "airport", "--csv", "-", "--dry-bulb", "30" },
            "--dry-bulb cannot be combined with a batch" },
        UsageCase { "JsonWithCsv", { "airport", "--csv", "-", "--json" }, "--format jsonl" },
        UsageCase { "FormatWithOneReading", { "airport", "--dry-bulb", "30", "--format", "jsonl" },
            "--format applies to a batch" },
        UsageCase { "UnknownFormat", { "airport", "--csv", "-", "--format", "xml" },
            "--format \"xml\" is not csv, tsv or jsonl" },
        UsageCase { "LongDelimiter", { "airport", "--csv", "-", "--delimiter", ";;" },
            "--delimiter \";;\" is not one byte" },
        UsageCase {
            "QuoteDelimiter", { "airport", "--csv", "-", "--delimiter", "\"" }, "is not one byte" },
        UsageCase { "DelimiterOfTwoBytes", { "airport", "-d", "é", "-" },
            "--delimiter \"é\" is not one byte" },
        UsageCase { "OptionWithoutValueBeforeAnother", { "airport", "--dry-bulb", "--rh", "50" },
            "--dry-bulb needs a value (\"--rh\" is the next option)" },
        UsageCase { "ColumnOfNoInput", { "airport", "--column", "humidity=RH", "-" },
            "airport has no input \"humidity\"" },
        UsageCase { "ColumnWithoutName", { "airport", "--column", "rh", "-" },
            "--column \"rh\" is not INPUT=NAME" },
        UsageCase { "NoHeaderWithoutColumns", { "airport", "--no-header", "-" },
            "--no-header and --columns go together" },
        UsageCase { "MaxErrorsOfZero", { "airport", "--max-errors", "0", "-" },
            "--max-errors \"0\" is not a whole number from 1" },
        UsageCase { "BatchOptionWithOneReading", { "airport", "--rh", "50", "--quiet" },
            "apply to a batch" },
        UsageCase { "MissingFile", { "airport", "--csv", "/nonexistent/readings.csv" },
            "cannot read /nonexistent/readings.csv: No such file or directory" },
        UsageCase {
            "DirectoryForCsv", { "airport", "--csv", "/" }, "cannot read /: Is a directory" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- batches ----------------------------------------------------------------------------------

TEST(CalcBatch, BadRowLeavesTheOthersAndFailsTheRun)
{
    const CalcRun r = Batch("airport",
        kAirportHeader + kGoodRow
            + "30,abc,12 Noon,Sunny,Football\n20,80,7 am,Black Overcast,Soccer\n");
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(r.err,
        "pyrelle-calc: standard input: row 2 (line 3), rh: \"abc\" is not a number (an optional "
        "minus, digits and an optional decimal point: 30, -5, 22.5)\n"
        "pyrelle-calc: 1 of 3 rows refused\n");
    const auto rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].back(), "error");
    EXPECT_EQ(Cell(rows, 1, "wbgt-c"), "29");
    EXPECT_EQ(Cell(rows, 1, "guidance"), "FootballModeratelyHigh.rtf");
    EXPECT_EQ(Cell(rows, 1, "error"), "");
    EXPECT_EQ(Cell(rows, 2, "rh"), "abc");
    EXPECT_EQ(Cell(rows, 2, "wbgt-c"), "");
    EXPECT_EQ(Cell(rows, 2, "guidance"), "");
    EXPECT_EQ(Cell(rows, 2, "error").rfind("rh: \"abc\" is not a number", 0), 0u);
    EXPECT_EQ(Cell(rows, 3, "wbgt-c"), "17.4");
    EXPECT_EQ(Cell(rows, 3, "guidance"), "SoccerLow.rtf");
}

struct BadRowCase {
    const char* name;
    std::string row; // between two good rows
    int status;
    std::string error; // the bad row's error starts with this; empty: the row is calculated
    std::vector<std::string> echoed; // the bad row's input columns in the output
};

class BadRows : public ::testing::TestWithParam<BadRowCase> { };

TEST_P(BadRows, KeepTheGoodRowsAndEchoTheInput)
{
    const BadRowCase& c = GetParam();
    const CalcRun r = Batch("airport", kAirportHeader + kGoodRow + c.row + kGoodRow);
    EXPECT_EQ(r.status, c.status) << r.err;
    const auto rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 4u) << r.out;
    for (std::size_t row : { 1u, 3u }) {
        EXPECT_EQ(Cell(rows, row, "wbgt-c"), "29");
        EXPECT_EQ(Cell(rows, row, "error"), "");
    }
    EXPECT_EQ(std::vector<std::string>(rows[2].begin(), rows[2].begin() + 5), c.echoed);
    const std::string error = Cell(rows, 2, "error");
    if (c.error.empty()) {
        EXPECT_EQ(error, "");
        EXPECT_NE(Cell(rows, 2, "wbgt-c"), "");
        return;
    }
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(Cell(rows, 2, "wbgt-c"), "");
    // A message quotes at most a short part of a value.
    EXPECT_LT(error.size(), 400u);
    EXPECT_LT(r.err.size(), 500u);
    EXPECT_EQ(r.err.find('\0'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Calc, BadRows,
    ::testing::Values(
        BadRowCase { "ShortRow", "31,45\n", ExitRefused,
            "the row has 2 fields where the header has 5", { "31", "45", "", "", "" } },
        BadRowCase { "LongRow", "31,45,1 pm,Sunny,Soccer,extra\n", ExitRefused,
            "the row has 6 fields where the header has 5",
            { "31", "45", "1 pm", "Sunny", "Soccer" } },
        // Inside an unquoted field a quote is a character: the value is what it is.
        BadRowCase { "QuoteInsideUnquotedValue", "31,4\"5,1 pm,Sunny,Soccer\n", ExitRefused,
            "rh: \"4\\\"5\" is not a number", { "31", "4\"5", "1 pm", "Sunny", "Soccer" } },
        BadRowCase { "TextAfterClosingQuote", "\"31\"x,45,1 pm,Sunny,Soccer\n", ExitRefused,
            "dry-bulb: text after a closing quote", { "31x", "45", "1 pm", "Sunny", "Soccer" } },
        BadRowCase { "FieldOver64KiB", "31,45,1 pm," + std::string(70000, 'S') + ",Soccer\n",
            ExitRefused, "sky: a field longer than 64 KiB (70000 bytes)",
            { "31", "45", "1 pm", "", "Soccer" } },
        BadRowCase { "LongValueUnderTheLimit",
            "31," + std::string(60000, 'x') + ",1 pm,Sunny,Soccer\n", ExitRefused, "rh: \"xxxx",
            { "31", std::string(60000, 'x'), "1 pm", "Sunny", "Soccer" } },
        BadRowCase { "NulBytes",
            std::string("31,4\0"
                        "5,1 pm,Sunny,Soccer\n",
                25),
            ExitRefused, "rh: \"4\\05\" is not a number",
            { "31",
                std::string("4\0"
                            "5",
                    3),
                "1 pm", "Sunny", "Soccer" } },
        BadRowCase { "InvalidUtf8", "31,45,1 pm,Sunny\xff,Soccer\n", ExitRefused,
            "sky: \"Sunny\\xFF\" is not a cloud cover",
            { "31", "45", "1 pm", "Sunny\xff", "Soccer" } },
        BadRowCase { "Exponent", "3.1e1,45,1 pm,Sunny,Soccer\n", ExitRefused,
            "dry-bulb: \"3.1e1\" is not a number", { "3.1e1", "45", "1 pm", "Sunny", "Soccer" } },
        BadRowCase { "RawLineBreakInAQuotedValue", "31,\"4\n5\",1 pm,Sunny,Soccer\n", ExitRefused,
            "rh: \"4\\n5\" is not a number", { "31", "4\n5", "1 pm", "Sunny", "Soccer" } },
        // Blanks around numbers and names are ignored, and echoed as they were given.
        BadRowCase { "BlanksAroundValues", " 31 ,\t45, 1 pm ,Sunny , Soccer\n", ExitSuccess, "",
            { " 31 ", "\t45", " 1 pm ", "Sunny ", " Soccer" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcBatch, UnbalancedQuoteAtTheEndStopsAfterTheRowsBeforeIt)
{
    const CalcRun r = Batch(
        "airport", kAirportHeader + kGoodRow + kGoodRow + "31,\"45,1 pm,Sunny\n" + kGoodRow);
    EXPECT_EQ(r.status, ExitUsage);
    const auto rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(Cell(rows, 2, "wbgt-c"), "29");
    EXPECT_TRUE(Contains(
        r.err, "standard input: lines 4 to 5: the quoted field opened on line 4 is never closed"))
        << r.err;
}

// A row over the row limit is that row's error, however it ends.
TEST(CalcBatch, RowWithoutEndIsThatRowsError)
{
    const CalcRun r = Batch("airport", kAirportHeader + kGoodRow + std::string(1100 * 1024, '\0'));
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(RowsOf(r.out).size(), 3u);
    EXPECT_TRUE(Contains(r.err, "row 2 (line 3), a row longer than 1 MiB (1126400 bytes)"))
        << r.err;
}

struct HeaderCase {
    const char* name;
    std::string csv;
    const char* message; // part of the message
};

class BadHeaders : public ::testing::TestWithParam<HeaderCase> { };

TEST_P(BadHeaders, StopBeforeAnyOutput)
{
    const HeaderCase& c = GetParam();
    const CalcRun r = Batch("airport", c.csv);
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("pyrelle-calc: standard input: ", 0), 0u) << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Calc, BadHeaders,
    ::testing::Values(HeaderCase { "Empty", "", "no header row" },
        HeaderCase { "OnlyBlankLines", "\n \r\n", "no header row" },
        HeaderCase { "DataWhereTheHeaderShouldBe", "30,50,12 Noon,Sunny\n",
            "line 1: no column is an input of airport; its columns are dry-bulb, rh, hour, sky, "
            "sport (the first row must be a header naming the columns)" },
        HeaderCase { "MisspeltRequiredColumn", "dry-bulb,humidity,hour,sky\n30,50,12 Noon,Sunny\n",
            "line 1: no column rh; airport needs dry-bulb, rh, hour, sky" },
        HeaderCase { "RepeatedColumn", "dry-bulb,rh,rh,hour,sky\n30,50,60,1 pm,Sunny\n",
            "line 1: column \"rh\" appears twice" },
        HeaderCase { "RepeatedColumnWithBlanks", "dry-bulb,rh, rh ,hour,sky\n",
            "line 1: column \"rh\" appears twice" },
        HeaderCase { "TextAfterAQuotedName", "dry-bulb,\"rh\"x,hour,sky\n",
            "line 1: the header has text after a closing quote" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcBatch, OtherColumnsPassThroughWithOneWarning)
{
    const CalcRun r = Batch("airport",
        "id,dry-bulb,rh,hour,sky,notes\n7,30,50,12 Noon,Sunny,\"hot, dry\"\n8,30,50,12 "
        "Noon,Sunny,\n");
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.err,
        "pyrelle-calc: standard input: columns \"id\", \"notes\" are not inputs of airport; passed "
        "through unchanged\n");
    const auto rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 7),
        (std::vector<std::string> {
            "id", "dry-bulb", "rh", "hour", "sky", "notes", "wet-bulb-c" }));
    EXPECT_EQ(Cell(rows, 1, "id"), "7");
    EXPECT_EQ(Cell(rows, 1, "notes"), "hot, dry");
    EXPECT_EQ(Cell(rows, 1, "wbgt-c"), "29");
    EXPECT_EQ(Cell(rows, 2, "id"), "8");
}

// A sport column with an empty cell gives that row no guidance, and no error.
TEST(CalcBatch, EmptySportCellGivesEmptyGuidance)
{
    const CalcRun r = Batch("sling", "dry-bulb,wet-bulb,sky,sport\n30,22,Sunny,\n");
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.out,
        "dry-bulb,wet-bulb,sky,sport,rh,dry-bulb-plus-rh,wbgt-c,wbgt-f,dry-bulb-f,wet-bulb-f,"
        "wbgt-risk,wb-hazard,max-hazard,guidance,error\n30,22,Sunny,,50,80,28.3,83,86,71.6,1,1,1,,"
        "\n");
}

TEST(CalcBatch, JsonLinesHaveNumbersNullsAndErrors)
{
    const CalcRun r = Batch("airport",
        "id,dry-bulb,rh,hour,sky,sport\nA,30,50,12 Noon,Sunny,Football\nB,30,abc,12 Noon,Sunny,\n",
        { "--format", "jsonl" });
    EXPECT_EQ(r.status, ExitRefused);
    std::istringstream lines(r.out);
    std::vector<QJsonObject> objects;
    for (std::string line; std::getline(lines, line);)
        objects.push_back(JsonObject(line));
    ASSERT_EQ(objects.size(), 2u) << r.out;
    EXPECT_EQ(objects[0].value(QLatin1String("id")).toString().toStdString(), "A");
    EXPECT_EQ(objects[0].value(QLatin1String("dry-bulb")).toString().toStdString(), "30");
    EXPECT_EQ(objects[0].value(QLatin1String("wbgt-c")).toDouble(), 29);
    EXPECT_EQ(objects[0].value(QLatin1String("guidance")).toString().toStdString(),
        "FootballModeratelyHigh.rtf");
    EXPECT_TRUE(objects[0].value(QLatin1String("error")).isNull());
    EXPECT_EQ(objects[1].value(QLatin1String("rh")).toString().toStdString(), "abc");
    EXPECT_TRUE(objects[1].value(QLatin1String("wbgt-c")).isNull());
    EXPECT_TRUE(objects[1].value(QLatin1String("guidance")).isNull());
    EXPECT_TRUE(objects[1]
                    .value(QLatin1String("error"))
                    .toString()
                    .toStdString()
                    .rfind("rh: \"abc\" is not a number", 0)
        == 0);
}

// JSON numbers need the "0" that the screens leave out (".5"); an empty result is null.
TEST(CalcBatch, JsonLinesNumbersAreValidJson)
{
    const CalcRun r = Batch("dew-point", "dry-bulb,dew-point,hour,sky\n0,0,7 am,Partly Cloudy\n",
        { "--format", "jsonl" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.out,
        "{\"dry-bulb\":\"0\",\"dew-point\":\"0\",\"hour\":\"7 am\",\"sky\":\"Partly Cloudy\","
        "\"wet-bulb-c\":0.6,\"wbgt-c\":0.3,\"error\":null}\n");
    const CalcRun medical = Batch("event-risk",
        "wbgt,duration,intensity,acclimatization,ability,age,drinks,time,surface,venue,medical\n"
        "<23°C,<30,Easy pace throughout,Used to hot weather conditions,Elite fitness levels,18 to "
        "30,<15,Before 9 am,Water,Indoor air conditioning,\"High: Asthma, Diabetes, Pregnancy, "
        "*\"\n",
        { "--format", "jsonl" });
    ASSERT_EQ(medical.status, ExitSuccess) << medical.err;
    const QJsonObject object = JsonObject(medical.out);
    EXPECT_EQ(object.value(QLatin1String("wbgt-points")).toDouble(), 2);
    EXPECT_TRUE(object.value(QLatin1String("total")).isNull());
    EXPECT_EQ(object.value(QLatin1String("medical-points")).toString().toStdString(), "X");
}

// Semicolon exports (where the comma is the decimal separator) come back with semicolons.
TEST(CalcBatch, DelimiterServesInputAndOutput)
{
    const CalcRun r = Batch(
        "nws-heat-index", "dry-bulb;rh;note\n30;50;a,b\n30,5;50;\n", { "--delimiter", ";" });
    EXPECT_EQ(r.status, ExitRefused);
    const auto rows = RowsOf(r.out, ';');
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(Cell(rows, 1, "heat-index-c"), "31");
    EXPECT_EQ(Cell(rows, 1, "note"), "a,b");
    EXPECT_EQ(Cell(rows, 2, "dry-bulb"), "30,5");
    EXPECT_EQ(Cell(rows, 2, "error").rfind("dry-bulb: \"30,5\" is not a number", 0), 0u);
}

// Two guidance documents are joined by ";": with that delimiter the result is quoted.
TEST(CalcBatch, ResultHoldingTheDelimiterIsQuoted)
{
    const CalcRun r
        = Batch("sling", "dry-bulb;wet-bulb;sky;sport\n34.9995;21;Brilliant Sunshine;Tennis\n",
            { "--delimiter", ";" });
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_TRUE(Contains(r.out, ";\"TennisDangerous.rtf;TennisHighRisk.rtf\";")) << r.out;
    const auto rows = RowsOf(r.out, ';');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cell(rows, 1, "guidance"), "TennisDangerous.rtf;TennisHighRisk.rtf");
}

TEST(CalcBatch, HeaderOnlyWritesTheHeader)
{
    const CalcRun r = Batch("nws-heat-index", "dry-bulb,rh\n");
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.out, "dry-bulb,rh,heat-index-c,error\n");
}

TEST(CalcBatch, MessagesNameTheRowAndLine)
{
    const CalcRun r = Batch("nws-heat-index", "dry-bulb,rh\n\n30,\n");
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(r.err,
        "pyrelle-calc: standard input: row 1 (line 3), rh: missing (Please Enter Relative "
        "Humidity)\npyrelle-calc: 1 of 1 rows refused\n");
}

// ---- -o FILE ----------------------------------------------------------------------------------

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(CalcOutputFile, ReceivesTheResults)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("out.csv")).toStdString();
    const CalcRun r
        = RunCli({ "nws-heat-index", "--csv", "-", "-o", path }, "dry-bulb,rh\n30,50\n");
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(FileText(path), "dry-bulb,rh,heat-index-c,error\n30,50,31,\n");
}

// A run that writes nothing leaves what was in the file.
TEST(CalcOutputFile, IsLeftAsItWasWhenNothingIsWritten)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("out.csv")).toStdString();
    std::ofstream(path) << "precious\n";
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             { "nws-heat-index", "--csv", "-", "--output", path },
             { "nws-heat-index", "--dry-bulb", "30", "-o", path } }) {
        const CalcRun r = RunCli(arguments, "dry-bulb,humidity\n30,50\n");
        EXPECT_NE(r.status, ExitSuccess);
        EXPECT_EQ(FileText(path), "precious\n");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left";
}

// ---- help -------------------------------------------------------------------------------------

// The help is built from the engine's own lists, so every name a user may give is in it.
TEST(CalcHelp, ListsModelsInputsAndEveryValidName)
{
    const CalcRun r = RunCli({ "--help" });
    EXPECT_EQ(r.status, ExitSuccess);
    EXPECT_EQ(r.err, "");
    for (const ModelSpec& model : ModelSpecs()) {
        EXPECT_TRUE(Contains(r.out, "\n  " + std::string(model.name) + ' ')) << model.name;
        for (const InputSpec& input : model.inputs)
            EXPECT_TRUE(Contains(r.out, "--" + std::string(input.name))) << input.name;
    }
    std::vector<std::string_view> names;
    for (const auto& entry : pyrelle::kTimesOfDay)
        names.push_back(entry.name);
    for (const auto& entry : pyrelle::kSkyConditions)
        names.push_back(entry.name);
    for (const auto& entry : pyrelle::kSports)
        names.push_back(entry.caption);
    for (const InputSpec& input : FindModel("event-risk")->inputs) {
        for (const auto& choice : pyrelle::RiskChoices(input.factor))
            names.push_back(choice.text);
    }
    for (std::string_view name : names)
        EXPECT_TRUE(Contains(r.out, "\"" + std::string(name) + "\"")) << name;
}

// The commands beside the models are listed with the models, and each answers its own --help.
TEST(CalcHelp, ListsTheOtherCommands)
{
    const CalcRun r = RunCli({ "--help" });
    EXPECT_EQ(r.status, ExitSuccess);
    for (const std::string command : { "plan", "log" }) {
        EXPECT_TRUE(Contains(r.out, "\n       pyrelle-calc " + command + ' ')) << command;
        EXPECT_TRUE(Contains(r.out, "\n  " + command + "  ")) << command;
        const CalcRun own = RunCli({ command, "--help" });
        EXPECT_EQ(own.status, ExitSuccess) << command;
        EXPECT_TRUE(Contains(own.out, "Usage: pyrelle-calc " + command + ' ')) << own.out;
    }
    EXPECT_TRUE(Contains(r.out, "pyrelle-calc [MODEL|plan|log|forecast] --help")) << r.out;
    // A model's own help is about that model only.
    const CalcRun model = RunCli({ "sling", "--help" });
    EXPECT_FALSE(Contains(model.out, "pyrelle-calc plan")) << model.out;
    EXPECT_FALSE(Contains(model.out, "\n  log  ")) << model.out;
}

TEST(CalcHelp, StatesTheNumberGrammar)
{
    const CalcRun r = RunCli({ "--help" });
    EXPECT_TRUE(Contains(
        r.out, "A reading is an optional minus, then digits with at most one decimal point"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "(no\n  plus, no exponent, no nan or inf)")) << r.out;
}

TEST(CalcHelp, AfterAModelPrintsThatModelsPart)
{
    const CalcRun r = RunCli({ "heat-index-wbgt", "--help" });
    EXPECT_EQ(r.status, ExitSuccess);
    EXPECT_TRUE(Contains(r.out, "Usage: pyrelle-calc heat-index-wbgt ")) << r.out;
    EXPECT_TRUE(Contains(r.out, "--heat-index *")) << r.out;
    EXPECT_TRUE(Contains(r.out, "results: wbgt-f, wbgt-c")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\"Brilliant Sunshine\"")) << r.out;
    EXPECT_TRUE(Contains(r.out, "(heat-index,sky)")) << r.out;
    for (const char* other : { "--dry-bulb", "event-risk", "\"12 Noon\"", "\"Football\"" })
        EXPECT_FALSE(Contains(r.out, other)) << other;
}

TEST(CalcHelp, LinesFitOneHundredColumns)
{
    const CalcRun r = RunCli({ "--help" });
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(DisplayWidth(line), 100u) << line;
}

} // namespace
