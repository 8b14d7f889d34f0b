// A batch as data people feed it: bad rows amid good ones, exports in °F with their own column
// names, files without a header, several files, other output formats, and output files that are
// only replaced by a whole run.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "calc_app.h"
#include "calc_run.h"
#include "csv_reader.h"

using namespace pyrelle::calc;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows RowsOf(const std::string& text, char delimiter = ',')
{
    Input input = Input::FromMemory(text, "output");
    CsvReader reader(input, delimiter, { 64 * 1024 * 1024, 64 * 1024 * 1024 });
    Rows rows;
    while (reader.Next()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < reader.Size(); ++i)
            rows.back().emplace_back(reader.Field(i));
    }
    return rows;
}

std::string Cell(const Rows& rows, std::size_t row, const std::string& column)
{
    for (std::size_t c = 0; c < rows.front().size(); ++c) {
        if (rows.front()[c] == column)
            return c < rows.at(row).size() ? rows[row][c] : "(no cell)";
    }
    return "(no column " + column + ")";
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// ---- a bad row between good ones -----------------------------------------------------------

const std::string kHeader = "id,dry-bulb,rh,hour,sky\n";
const std::string kGoodRow = "good,30,50,12 Noon,Sunny\n"; // WBGT 29 °C

struct BadRowCase {
    const char* name;
    std::string rows; // between a good row before and one after
    // The error of each row it makes: empty for a calculated row (WBGT 29 °C, as these are
    // written), otherwise a part of the message.
    std::vector<std::string> errors;
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }

class BadRowsAmidGood : public ::testing::TestWithParam<BadRowCase> { };

TEST_P(BadRowsAmidGood, KeepTheGoodRowsOnBothSides)
{
    const BadRowCase& c = GetParam();
    const CalcRun r = RunCli({ "airport", "-" }, kHeader + kGoodRow + c.rows + kGoodRow);
    bool anyRefused = false;
    for (const std::string& error : c.errors)
        anyRefused = anyRefused || !error.empty();
    EXPECT_EQ(r.status, anyRefused ? ExitRefused : ExitSuccess) << r.err;

    const Rows rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), c.errors.size() + 3) << r.err;
    for (std::size_t row : { std::size_t { 1 }, rows.size() - 1 }) {
        EXPECT_EQ(Cell(rows, row, "id"), "good");
        EXPECT_EQ(Cell(rows, row, "wbgt-c"), "29");
        EXPECT_EQ(Cell(rows, row, "error"), "");
    }
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
        const std::string error = Cell(rows, i + 2, "error");
        if (c.errors[i].empty()) {
            EXPECT_EQ(error, "") << "row " << i + 2;
            EXPECT_EQ(Cell(rows, i + 2, "wbgt-c"), "29") << "row " << i + 2;
        } else {
            EXPECT_TRUE(Contains(error, c.errors[i])) << "row " << i + 2 << ": " << error;
            EXPECT_EQ(Cell(rows, i + 2, "wbgt-c"), "") << "row " << i + 2;
        }
    }
    if (anyRefused) {
        EXPECT_TRUE(Contains(r.err, " of " + std::to_string(c.errors.size() + 2) + " rows refused"))
            << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Calc, BadRowsAmidGood,
    ::testing::Values(BadRowCase { "UnquotedRowOverOneMiB",
                          "long," + std::string(1100 * 1024, '7') + ",50,12 Noon,Sunny\n",
                          { "a row longer than 1 MiB (1126422 bytes)" } },
        BadRowCase { "QuotedRowOverOneMiBWithLineBreaks",
            "\"" + std::string(600 * 1024, 'a') + "\n" + std::string(600 * 1024, 'b')
                + "\",30,50,12 Noon,Sunny\n",
            { "a row longer than 1 MiB" } },
        BadRowCase { "RowOfNothingButBytesOverOneMiB", std::string(1100 * 1024, '\0') + "\n",
            { "a row longer than 1 MiB" } },
        BadRowCase { "PassThroughFieldOver64KiB",
            "good,30,50,12 Noon,Sunny\n" + std::string("\"") + std::string(200 * 1024, 'n')
                + "\",30,50,12 Noon,Sunny\n",
            { "", "" } },
        BadRowCase { "InputFieldOver64KiB", "x,30," + std::string(70 * 1024, '5') + ",1 pm,Sunny\n",
            { "rh: a field longer than 64 KiB (71680 bytes)" } },
        BadRowCase { "LinesEndingInCarriageReturnAlone",
            "good,30,50,12 Noon,Sunny\rgood,30,50,12 Noon,Sunny\r\rgood,30,50,12 Noon,Sunny\r\n",
            { "", "", "" } },
        BadRowCase { "BadValueBetweenCarriageReturns", "x,30,abc,12 Noon,Sunny\r",
            { "rh: \"abc\" is not a number" } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- inputs refused at their start ------------------------------------------------------------

struct RefusedInputCase {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    std::string message;
    const char* model = "airport";
};

void PrintTo(const RefusedInputCase& c, std::ostream* os) { *os << c.name; }

class InputsRefusedAtTheStart : public ::testing::TestWithParam<RefusedInputCase> { };

TEST_P(InputsRefusedAtTheStart, StopWithAMessageThatNamesTheCauseAndWriteNothing)
{
    const RefusedInputCase& c = GetParam();
    std::vector<std::string> arguments { c.model };
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CalcRun r = RunCli(arguments, c.input);
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Calc, InputsRefusedAtTheStart,
    ::testing::Values(RefusedInputCase { "Utf16LittleEndian", {},
                          std::string("\xFF\xFE"
                                      "d\0r\0y\0",
                              8),
                          "standard input: the input is UTF-16 (little-endian" },
        RefusedInputCase { "Utf16BigEndian", {},
            std::string("\xFE\xFF"
                        "\0d\0r\0y",
                8),
            "the input is UTF-16 (big-endian" },
        RefusedInputCase { "DoubledByteOrderMark", {}, "\xEF\xBB\xBF\xEF\xBB\xBF" + kHeader,
            "two UTF-8 byte-order marks" },
        RefusedInputCase { "MappedColumnMissing", { "--column", "dry-bulb=Temp" }, kHeader,
            "no column dry-bulb (named \"Temp\" by --column)" },
        // A °F column named and not there: the °C column of the input's own name is not read in
        // its place.
        RefusedInputCase { "MappedFahrenheitColumnMissing", { "--column", "dry-bulb-f=Temp" },
            kHeader + "x,86,50,12 Noon,Sunny\n",
            "no column dry-bulb-f (named \"Temp\" by --column)" },
        RefusedInputCase { "TwoInputsFromOneColumn",
            { "--column", "dry-bulb=T", "--column", "dry-bulb-f= t " },
            "T,rh,hour,sky\n86,50,12 Noon,Sunny\n",
            "--column dry-bulb=\"T\" and --column dry-bulb-f=\" t \" name one column for two "
            "inputs" },
        RefusedInputCase { "OneInputFromTwoColumns",
            { "--column", "dry-bulb=A", "--column", "dry-bulb=B" },
            "A,B,rh,hour,sky\n30,86,50,12 Noon,Sunny\n", "--column names dry-bulb more than once" },
        RefusedInputCase { "MappedNameTwiceInTheHeader", { "--column", "dry-bulb=Temp" },
            "Temp,rh,hour,sky,TEMP\n30,50,12 Noon,Sunny,86\n",
            "line 1: column \"TEMP\" appears twice" },
        RefusedInputCase { "ColumnsNamingNoInput", { "--no-header", "--columns", "a,b" }, "30,50\n",
            "--columns: no column is an input of airport" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- °F and the file's own column names --------------------------------------------------------

// °C readings in tenths and the same readings in °F, written exactly (c × 1.8 + 32 in decimal).
std::string Tenths(int value)
{
    const int whole = value / 10;
    const int tenth = std::abs(value % 10);
    return (value < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "."
        + std::to_string(tenth);
}

std::string FahrenheitOfTenths(int celsiusTenths)
{
    const int hundredths = celsiusTenths * 18 + 3200;
    const int whole = hundredths / 100;
    const int rest = std::abs(hundredths % 100);
    return (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "."
        + (rest < 10 ? "0" : "") + std::to_string(rest);
}

struct TwinCase {
    const char* name;
    const char* model;
    std::vector<std::string> celsiusColumns; // the readings in °C, then the others
    std::vector<std::string> fahrenheitColumns; // the same columns, readings in °F
    std::size_t readings; // how many of the columns are readings
    std::string others; // the other fields of every row
    std::vector<std::string> options = {};
};

void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

class FahrenheitTwins : public ::testing::TestWithParam<TwinCase> { };

double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Every result of a row in °F is the result of the same row in °C, whatever the °F columns are
// called: by their own names (which sling and digital also give results), or as --column maps
// them. A result left out of the °F output is the °F column itself, as given.
TEST_P(FahrenheitTwins, GiveTheResultsOfTheirCelsiusRows)
{
    const TwinCase& c = GetParam();
    const auto join = [](const std::vector<std::string>& names) {
        std::string line;
        for (const std::string& name : names)
            line += (line.empty() ? "" : ",") + name;
        return line + "\n";
    };
    std::string celsius = join(c.celsiusColumns);
    std::string fahrenheit = join(c.fahrenheitColumns);
    int step = 0;
    for (int t = -100; t <= 480; t += 7, ++step) {
        std::string celsiusRow;
        std::string fahrenheitRow;
        for (std::size_t r = 0; r < c.readings; ++r) {
            // The second reading (a wet bulb or dew point) below the first.
            const int value = t - static_cast<int>(r) * (20 + step % 60);
            celsiusRow += Tenths(value) + ",";
            fahrenheitRow += FahrenheitOfTenths(value) + ",";
        }
        celsius += celsiusRow + c.others + "\n";
        fahrenheit += fahrenheitRow + c.others + "\n";
    }
    const CalcRun inCelsius = RunCli({ c.model, "-" }, celsius);
    std::vector<std::string> arguments { c.model, "-" };
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CalcRun inFahrenheit = RunCli(arguments, fahrenheit);
    ASSERT_EQ(inFahrenheit.status, inCelsius.status) << inFahrenheit.err;
    const Rows celsiusRows = RowsOf(inCelsius.out);
    const Rows fahrenheitRows = RowsOf(inFahrenheit.out);
    ASSERT_EQ(fahrenheitRows.size(), celsiusRows.size());
    ASSERT_GT(celsiusRows.size(), 50U);
    const std::vector<std::string>& header = celsiusRows.front();
    const std::vector<std::string>& fahrenheitHeader = fahrenheitRows.front();
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
            [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return text;
    };
    // Where each result of the °C output is in the °F output: among its results, or, left out,
    // the °F input column of its name.
    std::vector<std::size_t> place;
    std::vector<bool> leftOut;
    for (std::size_t column = c.celsiusColumns.size(); column < header.size(); ++column) {
        const auto begin = fahrenheitHeader.begin();
        auto at = std::find(begin + static_cast<long>(c.fahrenheitColumns.size()),
            fahrenheitHeader.end(), header[column]);
        leftOut.push_back(at == fahrenheitHeader.end());
        if (leftOut.back()) {
            at = std::find_if(begin, begin + static_cast<long>(c.fahrenheitColumns.size()),
                [&](const std::string& name) { return lower(name) == header[column]; });
        }
        ASSERT_NE(at, fahrenheitHeader.end()) << header[column] << " is missing";
        place.push_back(static_cast<std::size_t>(at - begin));
    }
    std::size_t calculated = 0;
    for (std::size_t row = 1; row < celsiusRows.size(); ++row) {
        const bool ok = celsiusRows[row].back().empty();
        for (std::size_t r = 0; r < place.size(); ++r) {
            const std::string& expected = celsiusRows[row][c.celsiusColumns.size() + r];
            const std::string& got = fahrenheitRows[row][place[r]];
            if (!leftOut[r]) {
                EXPECT_EQ(got, expected) << "row " << row << ", " << fahrenheitHeader[place[r]];
            } else if (ok) {
                EXPECT_NEAR(NumberOf(got), NumberOf(expected), 1e-3) << "row " << row;
            }
        }
        calculated += celsiusRows[row].back().empty() ? 1 : 0;
    }
    EXPECT_GT(calculated, celsiusRows.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Calc, FahrenheitTwins,
    ::testing::Values(
        TwinCase { "Airport", "airport", { "dry-bulb", "rh", "hour", "sky", "sport" },
            { "dry-bulb-f", "rh", "hour", "sky", "sport" }, 1, "55,1 pm,Sunny,Football" },
        // A °F export whose column keeps the °C name: the mapping outranks the name.
        TwinCase { "AirportMappedOverTheCelsiusName", "airport",
            { "dry-bulb", "rh", "hour", "sky", "sport" },
            { "dry-bulb", "rh", "hour", "sky", "sport" }, 1, "55,1 pm,Sunny,Football",
            { "--column", "dry-bulb-f=dry-bulb" } },
        TwinCase { "Sling", "sling", { "dry-bulb", "wet-bulb", "sky", "sport" },
            { "dry-bulb-f", "wet-bulb-f", "sky", "sport" }, 2, "Cloudy,Soccer" },
        TwinCase { "SlingMapped", "sling", { "dry-bulb", "wet-bulb", "sky", "sport" },
            { "Dry F", "Wet F", "sky", "sport" }, 2, "Cloudy,Soccer",
            { "--column", "dry-bulb-f=dry f", "--column", "wet-bulb-f=wet f" } },
        TwinCase { "Digital", "digital", { "dry-bulb", "wet-bulb", "rh", "sky" },
            { "DRY-BULB-F", "wet-bulb-f", "rh", "sky" }, 2, "60,Mostly Sunny" },
        TwinCase { "DigitalMappedOverTheCelsiusNames", "digital",
            { "dry-bulb", "wet-bulb", "rh", "sky" }, { "dry-bulb", "wet-bulb", "rh", "sky" }, 2,
            "60,Mostly Sunny",
            { "--column", "dry-bulb-f=dry-bulb", "--column", "wet-bulb-f=wet-bulb" } },
        TwinCase { "DewPoint", "dew-point", { "dry-bulb", "dew-point", "hour", "sky" },
            { "dry-bulb-f", "dew-point-f", "hour", "sky" }, 2, "11 am,Partly Cloudy" },
        TwinCase { "NwsHeatIndex", "nws-heat-index", { "dry-bulb", "rh" }, { "dry-bulb-f", "rh" },
            1, "65" },
        TwinCase { "HeatIndexWbgt", "heat-index-wbgt", { "heat-index", "sky" },
            { "heat-index-f", "sky" }, 1, "Sunny" },
        TwinCase { "HeatIndexWbgtMapped", "heat-index-wbgt", { "heat-index", "sky" },
            { "HI", "sky" }, 1, "Sunny", { "--column", "heat-index-f=hi" } }),
    [](const auto& info) { return std::string(info.param.name); });

// A US airport export as it comes: its own names, any case, °F.
TEST(CalcColumns, UsExportRunsWithColumnMappings)
{
    const std::string usExport = "Station, TEMP (F) ,Humidity,Hour,Sky\n"
                                 "KPHX,86,50,12 Noon,Sunny\n"
                                 "KPHX,86.9,50,12 Noon,Sunny\n";
    const CalcRun r = RunCli(
        { "airport", "--column", "dry-bulb-f=temp (f)", "--column", "rh=HUMIDITY", "-" }, usExport);
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    const CalcRun twin = RunCli(
        { "airport", "-" }, "dry-bulb,rh,hour,sky\n30,50,12 Noon,Sunny\n30.5,50,12 Noon,Sunny\n");
    const Rows rows = RowsOf(r.out);
    const Rows twinRows = RowsOf(twin.out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0][1], " TEMP (F) "); // echoed as written
    for (std::size_t row : { 1U, 2U }) {
        for (const char* result : { "wbgt-c", "wbgt-f", "wet-bulb-c", "max-hazard" })
            EXPECT_EQ(Cell(rows, row, result), Cell(twinRows, row, result)) << result;
    }
    EXPECT_EQ(Cell(rows, 1, "wbgt-c"), "29");
}

// A row may give a reading in both scales when they agree to the °F's last digit (the readings
// log's export carries both); when they differ, neither is taken for the other.
TEST(CalcColumns, BothTwinsInOneRowMustAgree)
{
    const CalcRun r = RunCli({ "airport", "-" },
        "dry-bulb,dry-bulb-f,rh,hour,sky\n30,,50,12 Noon,Sunny\n30,86,50,12 Noon,Sunny\n"
        ",86,50,12 Noon,Sunny\n30,90,50,12 Noon,Sunny\n30.26,86.5,50,12 Noon,Sunny\n"
        "30.3,86.6,50,12 Noon,Sunny\n");
    EXPECT_EQ(r.status, ExitRefused);
    const Rows rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 7U);
    for (std::size_t row : { 1U, 2U, 3U })
        EXPECT_EQ(Cell(rows, row, "wbgt-c"), "29") << "row " << row;
    EXPECT_EQ(Cell(rows, 4, "error"),
        "dry-bulb, dry-bulb-f: give dry-bulb or dry-bulb-f, or both alike: 30 °C is 86 °F, not 90");
    EXPECT_EQ(Cell(rows, 5, "error"), "") << "30.26 °C is 86.468 °F: 86.5 to the tenth";
    EXPECT_EQ(Cell(rows, 6, "error"),
        "dry-bulb, dry-bulb-f: give dry-bulb or dry-bulb-f, or both alike: 30.3 °C is 86.5 °F, "
        "not 86.6")
        << "30.3 °C is 86.54 °F";
}

TEST(CalcColumns, OneReadingTakesFahrenheitOptions)
{
    const CalcRun r = RunCli({ "dew-point", "--dry-bulb-f", "86", "--dew-point-f", "68", "--hour",
        "1 pm", "--sky", "Sunny", "--json" });
    ASSERT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_TRUE(Contains(r.out, "\"wbgt-c\": \"29.8\"")) << r.out;
    const CalcRun refused = RunCli({ "nws-heat-index", "--dry-bulb-f", "abc", "--rh", "50" });
    EXPECT_EQ(refused.status, ExitRefused);
    EXPECT_TRUE(Contains(refused.err, "--dry-bulb-f: \"abc\" is not a number")) << refused.err;
}

TEST(CalcColumns, FilesWithoutHeaderNamedByColumns)
{
    const CalcRun r = RunCli({ "airport", "--no-header", "--columns", "Temp,rh,hour,sky",
                                 "--column", "dry-bulb=temp", "-" },
        "30,50,12 Noon,Sunny\n31,abc,1 pm,Sunny\n");
    EXPECT_EQ(r.status, ExitRefused);
    const Rows rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0][0], "Temp");
    EXPECT_EQ(Cell(rows, 1, "wbgt-c"), "29");
    EXPECT_TRUE(Contains(r.err, "row 2 (line 2), rh: \"abc\"")) << r.err;
}

// ---- files and streams -------------------------------------------------------------------------

class Files : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    int FileCount() const
    {
        return static_cast<int>(QDir(dir_.path()).entryList(QDir::Files).size());
    }

    QTemporaryDir dir_;
};

TEST_F(Files, SeveralAreReadInTurnUnderOneHeader)
{
    const std::string a = Write("a.csv", "dry-bulb,rh\n30,50\n");
    const std::string b = Write("b.csv", "dry-bulb,rh\n31,abc\n");
    const CalcRun r = RunCli({ "nws-heat-index", a, "-", b }, "dry-bulb,rh\n32,60\n");
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(r.out,
        "dry-bulb,rh,heat-index-c,error\n30,50,31,\n32,60,37.1,\n31,abc,,"
        "\"rh: \"\"abc\"\" is not a number (an optional minus, digits and an optional decimal "
        "point: 30, -5, 22.5)\"\n");
    EXPECT_TRUE(Contains(r.err, b + ": row 1 (line 2), rh:")) << r.err;
    EXPECT_TRUE(Contains(r.err, "1 of 3 rows refused")) << r.err;
}

TEST_F(Files, HeaderThatDiffersStopsAfterTheRowsBefore)
{
    const std::string a = Write("a.csv", "dry-bulb,rh\n30,50\n");
    const std::string b = Write("b.csv", "dry-bulb,RH\n31,50\n");
    const CalcRun r = RunCli({ "nws-heat-index", a, b });
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_EQ(r.out, "dry-bulb,rh,heat-index-c,error\n30,50,31,\n");
    EXPECT_TRUE(Contains(r.err,
        b + ": line 1: the header differs from " + a
            + "'s (column 2 is \"RH\" here, \"rh\" in the first)"))
        << r.err;
}

TEST_F(Files, OutputFileIsReplacedOnlyByAWholeRun)
{
    const std::string target = Write("out.csv", "precious\n");
    // A batch cut short by a quote never closed.
    CalcRun r = RunCli({ "nws-heat-index", "-", "-o", target }, "dry-bulb,rh\n30,50\n31,\"50\n");
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_EQ(Read(target), "precious\n");
    // A batch that refused a row is whole.
    r = RunCli({ "nws-heat-index", "-", "-o", target }, "dry-bulb,rh\n30,50\n31,x\n");
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(RowsOf(Read(target)).size(), 3U);
    EXPECT_EQ(FileCount(), 1) << "a temporary file was left";
}

TEST_F(Files, ReadOnlyOutputFileIsKept)
{
    const std::string target = Write("out.csv", "precious\n");
    QFile::setPermissions(QString::fromStdString(target), QFileDevice::ReadOwner);
    const CalcRun r = RunCli({ "nws-heat-index", "-", "-o", target }, "dry-bulb,rh\n30,50\n");
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_TRUE(Contains(r.err, "cannot write " + target + ": Permission denied")) << r.err;
    EXPECT_EQ(Read(target), "precious\n");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(Files, DashAsOutputIsStandardOutput)
{
    const CalcRun r = RunCli({ "nws-heat-index", "-o", "-", "-" }, "dry-bulb,rh\n30,50\n");
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.out, "dry-bulb,rh,heat-index-c,error\n30,50,31,\n");
    EXPECT_EQ(FileCount(), 0);
}

// Rows piped in with no reading on the command line are a batch.
TEST(CalcStreams, PipedRowsWithoutOptionsAreABatch)
{
    const CalcRun r = RunCli({ "nws-heat-index" }, "dry-bulb,rh\n30,50\n");
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.out, "dry-bulb,rh,heat-index-c,error\n30,50,31,\n");
}

// ---- what is written, and how much is said ----------------------------------------------------

struct FormatCase {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    std::string output;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class OutputFormats : public ::testing::TestWithParam<FormatCase> { };

TEST_P(OutputFormats, WriteEveryFieldSo)
{
    const FormatCase& c = GetParam();
    std::vector<std::string> arguments { "nws-heat-index" };
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.emplace_back("-");
    const CalcRun r = RunCli(arguments, c.input);
    EXPECT_EQ(r.out, c.output) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Calc, OutputFormats,
    ::testing::Values(
        FormatCase { "TsvEscapesTabsBreaksAndBackslashes", { "--format", "tsv" },
            "note,dry-bulb,rh\n\"a\tb\nc\\\\d\",30,50\n",
            "note\tdry-bulb\trh\theat-index-c\terror\na\\tb\\nc\\\\\\\\d\t30\t50\t31\t\n" },
        FormatCase { "OutputDelimiterQuotesWhatHoldsIt", { "--output-delimiter", ";" },
            "note,dry-bulb,rh\na;b,30,50\nplain,30,50\n",
            "note;dry-bulb;rh;heat-index-c;error\n\"a;b\";30;50;31;\nplain;30;50;31;\n" },
        FormatCase { "InputDelimiterByShortOption", { "-d", "tab" }, "dry-bulb\trh\n30\t50\n",
            "dry-bulb\trh\theat-index-c\terror\n30\t50\t31\t\n" },
        FormatCase { "HeaderInAnyCaseAndBlanks", {}, " Dry-Bulb ,RH\n30,50\n",
            " Dry-Bulb ,RH,heat-index-c,error\n30,50,31,\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcMessages, QuietSaysOnlyTheCount)
{
    const CalcRun r
        = RunCli({ "nws-heat-index", "--quiet", "-" }, "id,dry-bulb,rh\n1,30,x\n2,30,50\n3,y,50\n");
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(r.err, "pyrelle-calc: 2 of 3 rows refused\n");
    EXPECT_EQ(RowsOf(r.out).size(), 4U);
}

TEST(CalcMessages, MaxErrorsStopsAfterTheRowsBefore)
{
    std::string rows = "dry-bulb,rh\n";
    for (int i = 0; i < 5000; ++i)
        rows += i % 10 == 9 ? "30,x\n" : "30,50\n";
    const CalcRun r = RunCli({ "nws-heat-index", "--max-errors", "3", "--quiet", "-" }, rows);
    EXPECT_EQ(r.status, ExitUsage); // cut short
    EXPECT_EQ(RowsOf(r.out).size(), 31U); // the header, and rows 1 to 30
    EXPECT_EQ(r.err,
        "pyrelle-calc: standard input: stopped at the refused row number 3 (--max-errors); the "
        "rows after it are not read\npyrelle-calc: 3 of 30 rows refused\n");
}

// ---- no two output columns of one name ---------------------------------------------------------

struct OutputNameCase {
    const char* name;
    const char* model;
    std::vector<std::string> options;
    std::string input; // a header and one row
    std::string header; // the output's header line
    std::string warning; // part of the error output; empty: no renaming is said
};

void PrintTo(const OutputNameCase& c, std::ostream* os) { *os << c.name; }

class OutputColumnNames : public ::testing::TestWithParam<OutputNameCase> { };

// The CSV header is as expected, and a JSON line has the same keys, none twice whatever its case.
TEST_P(OutputColumnNames, AreUniqueAndSaid)
{
    const OutputNameCase& c = GetParam();
    std::vector<std::string> arguments { c.model, "-" };
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CalcRun csv = RunCli(arguments, c.input);
    ASSERT_NE(csv.status, ExitUsage) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), c.header);
    if (c.warning.empty())
        EXPECT_FALSE(Contains(csv.err, "share a name")) << csv.err;
    else
        EXPECT_TRUE(Contains(csv.err, c.warning)) << csv.err;

    arguments.insert(arguments.end(), { "--format", "jsonl" });
    const CalcRun json = RunCli(arguments, c.input);
    ASSERT_EQ(json.status, csv.status) << json.err;
    std::vector<std::string> keys;
    for (std::size_t at = 0; (at = json.out.find("\":", at)) != std::string::npos; ++at) {
        const std::size_t open = json.out.rfind('"', at - 1);
        std::string key = json.out.substr(open + 1, at - open - 1);
        std::transform(key.begin(), key.end(), key.begin(),
            [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key << " twice: " << json.out;
        keys.push_back(key);
    }
    std::string expectedKeys = c.header;
    std::transform(expectedKeys.begin(), expectedKeys.end(), expectedKeys.begin(),
        [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    std::string gotKeys;
    for (const std::string& key : keys)
        gotKeys += (gotKeys.empty() ? "" : ",") + key;
    EXPECT_EQ(gotKeys, expectedKeys);
}

INSTANTIATE_TEST_SUITE_P(Calc, OutputColumnNames,
    ::testing::Values(
        // The °F readings by the names that are also sling's results: read as inputs, and the
        // results of those names left out (the columns hold the readings).
        OutputNameCase { "SlingFahrenheitColumnsHoldTheirReadings", "sling", {},
            "dry-bulb-f,wet-bulb-f,sky\n86,71.6,Sunny\n",
            "dry-bulb-f,wet-bulb-f,sky,rh,dry-bulb-plus-rh,wbgt-c,wbgt-f,wbgt-risk,wb-hazard,"
            "max-hazard,error",
            "" },
        OutputNameCase { "PassedThroughResultNameGetsIn", "airport", {},
            "dry-bulb,rh,hour,sky,WBGT-C\n30,50,12 Noon,Sunny,29\n",
            "dry-bulb,rh,hour,sky,WBGT-C-in,wet-bulb-c,adj-wet-bulb-c,adj-dry-bulb-c,wbgt-c,"
            "wet-bulb-f,adj-wet-bulb-f,adj-dry-bulb-f,wbgt-f,wbgt-risk,wb-hazard,max-hazard,error",
            "no two output columns share a name: written \"WBGT-C\" as \"WBGT-C-in\"" },
        OutputNameCase { "ColumnNamedErrorAndTwoNotes", "nws-heat-index", {},
            "error,note,dry-bulb,rh, Note \nx,a,30,50,b\n",
            "error-in,note,dry-bulb,rh,Note-2,heat-index-c,error",
            "written \"error\" as \"error-in\", \" Note \" as \"Note-2\"" },
        OutputNameCase { "RenamedColumnMeetsOneOfItsNewName", "nws-heat-index", {},
            "heat-index-c-in,dry-bulb,rh,heat-index-c\nx,30,50,y\n",
            "heat-index-c-in,dry-bulb,rh,heat-index-c-in-2,heat-index-c,error",
            "\"heat-index-c\" as \"heat-index-c-in-2\"" },
        // An input mapped from a column named like a result keeps its value and loses the name.
        OutputNameCase { "InputMappedFromAResultName", "nws-heat-index",
            { "--column", "dry-bulb=heat-index-c" }, "heat-index-c,rh\n30,50\n",
            "heat-index-c-in,rh,heat-index-c,error", "\"heat-index-c\" as \"heat-index-c-in\"" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- quotes as data people's files hold them ---------------------------------------------------

TEST(CalcQuotes, QuoteInsideAnUnquotedNoteKeepsTheRowAndIsWrittenQuoted)
{
    const CalcRun r
        = RunCli({ "airport", "-" }, kHeader + "5\" screen,30,50,12 Noon,Sunny\n" + kGoodRow);
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    const Rows rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(Cell(rows, 1, "id"), "5\" screen");
    EXPECT_EQ(Cell(rows, 1, "wbgt-c"), "29");
    EXPECT_TRUE(Contains(r.out, "\n\"5\"\" screen\",30,")) << r.out;
}

// A quote that opens a field by mistake takes the lines up to the next quote: the message names
// them, and the rows after the span are read as usual.
TEST(CalcQuotes, QuoteThatSwallowsLinesNamesThem)
{
    const CalcRun r = RunCli({ "airport", "-" },
        kHeader + kGoodRow + "bad,\"30,50,12 Noon,Sunny\n" + kGoodRow + "x,30,50\",12 Noon,Sunny\n"
            + kGoodRow);
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_TRUE(Contains(r.err,
        "row 2 (lines 3 to 5, one quoted field running over them), the row has 4 fields where "
        "the header has 5"))
        << r.err;
    const Rows rows = RowsOf(r.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(Cell(rows, 3, "wbgt-c"), "29");
}

// ---- how much is said --------------------------------------------------------------------------

std::string ManyBadRows(int count)
{
    std::string rows = "id,dry-bulb,rh\n";
    for (int i = 1; i <= count; ++i)
        rows += std::to_string(i) + ",30,x\n" + std::to_string(i) + ",30,50\n";
    return rows;
}

long CountOf(const std::string& text, const std::string& part)
{
    long count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

TEST(CalcMessages, RowMessagesStopAtAHundredAndTheSummaryCountsTheRest)
{
    const CalcRun r = RunCli({ "nws-heat-index", "-" }, ManyBadRows(250));
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(CountOf(r.err, "is not a number"), 100);
    EXPECT_TRUE(Contains(r.err, "row 199 (line 200), rh:")) << "the 100th";
    EXPECT_EQ(CountOf(r.err, "is not an input"), 1) << "the pass-through warning once";
    EXPECT_TRUE(Contains(r.err,
        "\npyrelle-calc: … and 150 more refused rows (--all-errors names every one)\n"
        "pyrelle-calc: 250 of 500 rows refused\n"))
        << r.err;
    EXPECT_EQ(RowsOf(r.out).size(), 501U) << "every row is written all the same";
}

TEST(CalcMessages, AllErrorsNamesEveryRow)
{
    const CalcRun r = RunCli({ "nws-heat-index", "--all-errors", "-" }, ManyBadRows(250));
    EXPECT_EQ(r.status, ExitRefused);
    EXPECT_EQ(CountOf(r.err, "is not a number"), 250);
    EXPECT_FALSE(Contains(r.err, "more refused rows")) << r.err;
    EXPECT_TRUE(Contains(r.err, "pyrelle-calc: 250 of 500 rows refused\n")) << r.err;
}

TEST_F(Files, PassThroughWarningIsSaidOnceForSeveralFiles)
{
    const std::string a = Write("a.csv", "id,dry-bulb,rh\n1,30,50\n");
    const std::string b = Write("b.csv", "id,dry-bulb,rh\n2,31,50\n");
    const CalcRun r = RunCli({ "nws-heat-index", a, b });
    EXPECT_EQ(r.status, ExitSuccess) << r.err;
    EXPECT_EQ(r.err,
        "pyrelle-calc: " + a
            + ": column \"id\" is not an input of nws-heat-index; passed "
              "through unchanged\n");
}

TEST(CalcMessages, QuietAndAllErrorsAreRefusedTogether)
{
    const CalcRun r = RunCli({ "nws-heat-index", "--quiet", "--all-errors", "-" }, ManyBadRows(1));
    EXPECT_EQ(r.status, ExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Contains(r.err, "--quiet and --all-errors")) << r.err;
}

} // namespace
