// pyrelle-calc plan, run in-process: the plan against the airport batch row by row, the import's
// faults, the command line's refusals, and the SVG and CSV it writes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <string>
#include <vector>

#include "calc_app.h"
#include "calc_run.h"
#include "csv_reader.h"
#include "plan_command.h"

using namespace pyrelle;
using namespace pyrelle::calc;

namespace {

std::vector<std::vector<std::string>> RowsOf(const std::string& csv)
{
    Input input = Input::FromMemory(csv, "output");
    CsvReader reader(input, ',');
    std::vector<std::vector<std::string>> rows;
    while (reader.Next()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < reader.Size(); ++i)
            rows.back().emplace_back(reader.Field(i));
    }
    return rows;
}

QJsonObject JsonOf(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// A hot day, every hour filled, with readings that cross the bands of both ratings.
const char* const kDay = "hour,dry-bulb,rh,sky,sport\n"
                         "7 am,22,70,Sunny,Football\n"
                         "8 am,24.5,68,Sunny,Football\n"
                         "9 am,26,66,Brilliant Sunshine,Football\n"
                         "10 am,28,60,Brilliant Sunshine,Football\n"
                         "11 am,29.5,58,Sunny,Football\n"
                         "12 Noon,31,55,Sunny,Football\n"
                         "1 pm,33,50,Brilliant Sunshine,Football\n"
                         "2 pm,34.2,47,Sunny,Football\n"
                         "3 pm,33,48,Mostly Sunny,Football\n"
                         "4 pm,31.5,52,Partly Cloudy,Football\n"
                         "5 pm,29,60,Cloudy,Football\n"
                         "6 pm,27,66,Overcast,Football\n"
                         "7 pm,25,72,Black Overcast,Football\n";

TEST(PlanCommand, EveryHourAsTheAirportBatchComputesIt)
{
    const CalcRun plan
        = RunCli({ "plan", "--csv", "-", "--sport", "Football", "--hours", "3", "--json" }, kDay);
    ASSERT_EQ(plan.status, 0) << plan.err;
    const CalcRun batch = RunCli({ "airport", "--csv", "-" }, kDay);
    ASSERT_EQ(batch.status, 0) << batch.err;

    const auto rows = RowsOf(batch.out);
    const std::vector<std::string>& header = rows.front();
    const auto at = [&](const char* name) {
        return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const QJsonArray hours = JsonOf(plan.out)[QStringLiteral("hours")].toArray();
    ASSERT_EQ(hours.size(), 13);
    ASSERT_EQ(rows.size(), 14U);
    int lowestLevel = 6;
    for (int i = 0; i < 13; ++i) {
        const std::vector<std::string>& row = rows[std::size_t(i) + 1];
        const QJsonObject hour = hours[i].toObject();
        SCOPED_TRACE(row[at("hour")]);
        EXPECT_EQ(hour[QStringLiteral("hour")].toString().toStdString(), row[at("hour")]);
        EXPECT_EQ(hour[QStringLiteral("wbgt-c")].toDouble(), std::stod(row[at("wbgt-c")]));
        EXPECT_EQ(hour[QStringLiteral("wbgt-f")].toDouble(), std::stod(row[at("wbgt-f")]));
        EXPECT_EQ(hour[QStringLiteral("max-hazard")].toInt(), std::stoi(row[at("max-hazard")]));
        // Football's level is its max hazard.
        EXPECT_EQ(hour[QStringLiteral("level")].toInt(), std::stoi(row[at("max-hazard")]));
        EXPECT_EQ(hour[QStringLiteral("guidance")].toString().toStdString(), row[at("guidance")]);
        lowestLevel = std::min(lowestLevel, std::stoi(row[at("max-hazard")]));
    }
    // The day spans several levels, so the window has something to choose.
    const QJsonObject object = JsonOf(plan.out);
    EXPECT_EQ(lowestLevel, 1);
    EXPECT_EQ(object[QStringLiteral("first-hour")].toString(), QStringLiteral("7 am"));
    EXPECT_EQ(object[QStringLiteral("last-hour")].toString(), QStringLiteral("9 am"));
    EXPECT_EQ(object[QStringLiteral("max-hazard")].toInt(), 1);
    EXPECT_EQ(object[QStringLiteral("peak-wbgt-f")].toDouble(),
        hours[2].toObject()[QStringLiteral("wbgt-f")].toDouble());
}

TEST(PlanCommand, FahrenheitColumnPlansTheSameReadings)
{
    const std::string celsius = "hour,dry-bulb,rh,sky\n7 am,30,50,Sunny\n8 am,25,60,Cloudy\n";
    const std::string fahrenheit = "hour,dry-bulb-f,rh,sky\n7 am,86,50,Sunny\n8 am,77,60,Cloudy\n";
    const std::vector<std::string> options { "plan", "--csv", "-", "--sport", "Soccer", "--hours",
        "2", "--json" };
    const CalcRun c = RunCli(options, celsius);
    const CalcRun f = RunCli(options, fahrenheit);
    ASSERT_EQ(c.status, 0) << c.err; // hours without a reading are no fault
    EXPECT_EQ(JsonOf(c.out)[QStringLiteral("hours")], JsonOf(f.out)[QStringLiteral("hours")]);
    EXPECT_EQ(JsonOf(c.out)[QStringLiteral("first-hour")].toString(), QStringLiteral("7 am"));
}

TEST(PlanCommand, BadRowsBetweenGoodOnesAreNamedAndSkipped)
{
    const std::string csv = "date,hour,dry-bulb,rh,sky\n"
                            "2026-07-01,7 am,22,70,Sunny\n"
                            "2026-07-01,8 am,23,70\n" // a field short
                            "2026-07-01,8 am,23,70,Sunny\n"
                            "2026-07-01,9 pm,23,70,Sunny\n" // not an hour of the list
                            "2026-02-30,9 am,23,70,Sunny\n" // no such day
                            "2026-07-01,9 am,24,abc,Sunny\n" // a cell at fault: the hour is named
                            "2026-07-01,8 am,30,70,Sunny\n" // the hour again
                            "2026-07-01,10 am,25,65,Sunny\n"
                            "2026-07-01,11 am,26,60,Sunny\n";
    const CalcRun run
        = RunCli({ "plan", "--csv", "-", "--sport", "Soccer", "--hours", "2", "--json" }, csv);
    EXPECT_EQ(run.status, 1);
    for (const char* message : { "standard input:3: 4 fields where the header has 5",
             "standard input:5: hour: \"9 pm\" is not an hour of the list",
             "standard input:6: date: \"2026-02-30\" is not a date",
             "standard input:8: hour: 8 am of 2026-07-01 is given twice",
             "9 am: humidity: \"abc\" is not a number" })
        EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
    const QJsonObject plan = JsonOf(run.out);
    const QJsonArray hours = plan[QStringLiteral("hours")].toArray();
    EXPECT_EQ(hours[1].toObject()[QStringLiteral("wbgt-c")].toDouble(),
        23.1); // from 23 °C (the later row's 30 °C gives 29.8)
    EXPECT_TRUE(hours[2].toObject()[QStringLiteral("wbgt-c")].isNull());
    // The fault at 9 am splits the morning: 7-8 am or 10-11 am.
    EXPECT_EQ(plan[QStringLiteral("first-hour")].toString(), QStringLiteral("7 am"));
    EXPECT_EQ(plan[QStringLiteral("last-hour")].toString(), QStringLiteral("8 am"));
}

TEST(PlanCommand, DateChoosesTheDayOfAFile)
{
    const std::string csv = "date,hour,dry-bulb,rh,sky\n"
                            "2026-07-01,7 am,35,60,Sunny\n"
                            "2026-07-02,7 am,20,60,Sunny\n";
    const CalcRun second = RunCli({ "plan", "--csv", "-", "--sport", "Soccer", "--hours", "1",
                                      "--date", "2026-07-02", "--json" },
        csv);
    const QJsonObject plan = JsonOf(second.out);
    EXPECT_EQ(plan[QStringLiteral("date")].toString(), QStringLiteral("2026-07-02"));
    EXPECT_EQ(
        plan[QStringLiteral("hours")].toArray()[0].toObject()[QStringLiteral("wbgt-c")].toDouble(),
        18.7); // from 20 °C (the first day's 35 °C gives 32.6)

    Input input = Input::FromMemory(csv, "file");
    const PlanCsv read = ReadPlanCsv(input);
    EXPECT_EQ(read.dates, (std::vector<std::string> { "2026-07-01", "2026-07-02" }));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> options; // after "plan --csv -"
    std::string csv;
    const char* message;
};

class PlanRefusalTest : public testing::TestWithParam<RefusalCase> { };

TEST_P(PlanRefusalTest, ExitsTwoWithTheReason)
{
    const RefusalCase& c = GetParam();
    std::vector<std::string> arguments { "plan", "--csv", "-" };
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CalcRun run = RunCli(arguments, c.csv);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

const std::string kOneRow = "hour,dry-bulb,rh,sky\n7 am,30,50,Sunny\n";
const std::string kTwoDays
    = "date,hour,dry-bulb,rh,sky\n2026-07-01,7 am,30,50,Sunny\n2026-07-02,7 am,30,50,Sunny\n";

INSTANTIATE_TEST_SUITE_P(CommandLine, PlanRefusalTest,
    testing::Values(RefusalCase { "NoSport", { "--hours", "2" }, kOneRow, "plan needs --sport" },
        RefusalCase { "UnknownSport", { "--sport", "soccer", "--hours", "2" }, kOneRow,
            "--sport \"soccer\" is not a sport of the list" },
        RefusalCase { "NoHours", { "--sport", "Soccer" }, kOneRow, "plan needs --hours" },
        RefusalCase { "HoursSeven", { "--sport", "Soccer", "--hours", "7" }, kOneRow,
            "is not a whole number from 1 to 6" },
        RefusalCase { "HoursZero", { "--sport", "Soccer", "--hours", "0" }, kOneRow,
            "is not a whole number from 1 to 6" },
        RefusalCase { "HoursFraction", { "--sport", "Soccer", "--hours", "1.5" }, kOneRow,
            "is not a whole number from 1 to 6" },
        RefusalCase { "BadDate", { "--sport", "Soccer", "--hours", "1", "--date", "1/7/2026" },
            kTwoDays, "is not a date written YYYY-MM-DD" },
        RefusalCase { "SeveralDatesNoneChosen", { "--sport", "Soccer", "--hours", "1" }, kTwoDays,
            "holds 2 dates, from 2026-07-01 to 2026-07-02; choose one with --date" },
        RefusalCase { "DateNotInFile",
            { "--sport", "Soccer", "--hours", "1", "--date", "2026-07-03" }, kTwoDays,
            "no row is dated 2026-07-03" },
        RefusalCase { "DateWithoutDateColumn",
            { "--sport", "Soccer", "--hours", "1", "--date", "2026-07-01" }, kOneRow,
            "has no date column" },
        RefusalCase { "HeaderWithoutHumidity", { "--sport", "Soccer", "--hours", "1" },
            "hour,dry-bulb,sky\n7 am,30,Sunny\n", "the header has no rh column" },
        RefusalCase { "HeaderWithBothTemperatures", { "--sport", "Soccer", "--hours", "1" },
            "hour,dry-bulb,dry-bulb-f,rh,sky\n7 am,30,86,50,Sunny\n",
            "names both dry-bulb and dry-bulb-f" },
        RefusalCase { "UnknownOption", { "--sport", "Soccer", "--hours", "1", "--venue", "x" },
            kOneRow, "plan takes no \"--venue\"" },
        RefusalCase { "FileGivenTwice", { "day.csv", "--sport", "Soccer", "--hours", "1" }, kOneRow,
            "the readings are given twice: \"-\" (--csv) and \"day.csv\"" },
        RefusalCase { "HeaderNamesAColumnTwiceInTwoCases", { "--sport", "Soccer", "--hours", "1" },
            "hour,dry-bulb,RH,rh,sky\n7 am,30,50,50,Sunny\n", "the header names \"rh\" twice" },
        RefusalCase { "ColumnNotAPair",
            { "--sport", "Soccer", "--hours", "1", "--column", "dry-bulb" }, kOneRow,
            "--column \"dry-bulb\" is not COLUMN=NAME" },
        RefusalCase { "ColumnOfNoPlanColumn",
            { "--sport", "Soccer", "--hours", "1", "--column", "wet-bulb=T" }, kOneRow,
            "the plan has no column \"wet-bulb\"" },
        RefusalCase { "ColumnMappedTwice",
            { "--sport", "Soccer", "--hours", "1", "--column", "rh=H", "--column", "rh=RH" },
            kOneRow, "--column names rh more than once" },
        RefusalCase { "TwoColumnsFromOne",
            { "--sport", "Soccer", "--hours", "1", "--column", "dry-bulb=T", "--column", "rh=T" },
            kOneRow, "--column maps dry-bulb and rh to the one column \"T\"" },
        RefusalCase { "ColumnNotInHeader",
            { "--sport", "Soccer", "--hours", "1", "--column", "dry-bulb=Temp" }, kOneRow,
            "--column dry-bulb=Temp: the header has no column \"Temp\"" },
        RefusalCase { "ChartAndPlanBothOnStandardOutput",
            { "--sport", "Soccer", "--hours", "1", "--svg", "-" }, kOneRow,
            "--svg - writes the chart to standard output; the plan then needs -o FILE" }),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The batch's conventions: the file given alone, "-" or nothing for standard input, "-o -" for
// standard output, a header in any case, and --column for a file's own names (which outrank the
// default ones: the mapped column is read, the one of the default name is not).
struct ConventionCase {
    const char* name;
    std::vector<std::string> arguments; // before --sport Soccer --hours 2 --json
    std::string csv;
};

class PlanConventionTest : public testing::TestWithParam<ConventionCase> { };

const std::string kConventionDay = "hour,dry-bulb,rh,sky\n7 am,22,70,Sunny\n8 am,25,60,Cloudy\n"
                                   "9 am,31,55,Sunny\n";

TEST_P(PlanConventionTest, PlansAsTheCsvOptionDoes)
{
    const std::vector<std::string> rest { "--sport", "Soccer", "--hours", "2", "--json" };
    std::vector<std::string> reference { "plan", "--csv", "-" };
    reference.insert(reference.end(), rest.begin(), rest.end());
    const CalcRun expected = RunCli(reference, kConventionDay);
    ASSERT_EQ(expected.status, 0) << expected.err;

    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    const CalcRun run = RunCli(arguments, GetParam().csv);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected.out);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, PlanConventionTest,
    testing::Values(ConventionCase { "DashAlone", { "plan", "-" }, kConventionDay },
        ConventionCase { "NothingGiven", { "plan" }, kConventionDay },
        ConventionCase { "OutputDash", { "plan", "-", "-o", "-" }, kConventionDay },
        ConventionCase { "OutputDashInline", { "plan", "--output=-" }, kConventionDay },
        ConventionCase { "HeaderInAnyCase", { "plan", "-" },
            "Hour,DRY-BULB,Rh,Sky\n7 am,22,70,Sunny\n8 am,25,60,Cloudy\n9 am,31,55,Sunny\n" },
        ConventionCase { "ColumnsMapped",
            { "plan", "-", "--column", "hour=Time", "--column", "dry-bulb=Temp", "--column",
                "rh=Humidity %", "--column=sky=Cloud" },
            "Time,Temp,Humidity %,Cloud,dry-bulb\n7 am,22,70,Sunny,99\n8 am,25,60,Cloudy,99\n"
            "9 am,31,55,Sunny,99\n" }),
    [](const testing::TestParamInfo<ConventionCase>& info) { return info.param.name; });

// A long notes field is not a reading: the row is planned. A reading over the field limit is a
// fault, named at its hour in the plan rather than left as an hour without a reading.
TEST(PlanCommand, LongNotesArePlannedAndASkippedRowNamesItsErrorAtItsHour)
{
    const std::string notes(100 * 1024, 'n');
    const std::string longReading(100 * 1024, '3');
    const std::string csv = "hour,dry-bulb,rh,sky,notes\n7 am,22,70,Sunny," + notes + "\n8 am,"
        + longReading + ",60,Cloudy,x\n9 am,31,55,Sunny,x\n";
    const CalcRun run = RunCli({ "plan", "-", "--sport", "Soccer", "--hours", "1", "--json" }, csv);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("standard input:3: a field over the size limit"), std::string::npos)
        << run.err;
    const QJsonArray hours = JsonOf(run.out)[QStringLiteral("hours")].toArray();
    EXPECT_FALSE(hours[0].toObject()[QStringLiteral("wbgt-c")].isNull());
    EXPECT_EQ(hours[1].toObject()[QStringLiteral("error")].toString(),
        QStringLiteral("line 3: a field over the size limit"));
    EXPECT_FALSE(hours[2].toObject()[QStringLiteral("wbgt-c")].isNull());

    const CalcRun table = RunCli({ "plan", "-", "--sport", "Soccer", "--hours", "1" }, csv);
    const std::size_t eightAm = table.out.find("\n8 am ");
    ASSERT_NE(eightAm, std::string::npos) << table.out;
    const std::string line
        = table.out.substr(eightAm + 1, table.out.find('\n', eightAm + 1) - eightAm - 1);
    EXPECT_NE(line.find("error: line 3: a field over the size limit"), std::string::npos) << line;
}

// A reading outside the physical range is refused at its hour with the range, whatever its unit;
// a 20-digit one too, and the chart of such a day is drawn.
TEST(PlanCommand, ReadingsOutsideTheirRangeAreRefusedAtTheirHour)
{
    const std::string csv = "hour,dry-bulb,rh,sky\n7 am,95,50,Sunny\n8 am,12345678901234567890,50,"
                            "Sunny\n9 am,30,50,Sunny\n10 am,30,151,Sunny\n";
    const CalcRun run = RunCli({ "plan", "-", "--sport", "Soccer", "--hours", "1", "--json" }, csv);
    EXPECT_EQ(run.status, 1);
    const QJsonArray hours = JsonOf(run.out)[QStringLiteral("hours")].toArray();
    const QString range = QStringLiteral(
        "air temperature: Dry Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)");
    EXPECT_EQ(hours[0].toObject()[QStringLiteral("error")].toString(), range);
    EXPECT_EQ(hours[1].toObject()[QStringLiteral("error")].toString(), range);
    EXPECT_FALSE(hours[2].toObject()[QStringLiteral("wbgt-c")].isNull());
    EXPECT_EQ(hours[3].toObject()[QStringLiteral("error")].toString(),
        QStringLiteral("humidity: Relative Humidity must be greater than 0 and at most 150 %"));

    const std::string fahrenheit = "hour,dry-bulb-f,rh,sky\n7 am,203,50,Sunny\n";
    const CalcRun f
        = RunCli({ "plan", "-", "--sport", "Soccer", "--hours", "1", "--json" }, fahrenheit);
    EXPECT_EQ(JsonOf(f.out)[QStringLiteral("hours")]
                  .toArray()[0]
                  .toObject()[QStringLiteral("error")]
                  .toString(),
        range);

    Input input = Input::FromMemory(csv, "day");
    const PlanCsv read = ReadPlanCsv(input);
    const DayPlan plan = PlanDay(read.days.front(), read.unit, "Soccer", 1);
    const std::string svg
        = PlanChartSvg(plan, { &read.days.front(), "", "Soccer", TemperatureUnit::Celsius });
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(PlanCommand, NoRunOfTheLengthHasReadings)
{
    const std::string csv = "hour,dry-bulb,rh,sky\n7 am,30,50,Sunny\n9 am,30,50,Sunny\n";
    const CalcRun run = RunCli({ "plan", "--csv", "-", "--sport", "Soccer", "--hours", "2" }, csv);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("No run of 2 hours has readings"), std::string::npos) << run.out;
}

DayPlan HotDayPlan(DayCells& cells, int sessionHours)
{
    Input input = Input::FromMemory(kDay, "day");
    const PlanCsv csv = ReadPlanCsv(input);
    cells = csv.days.front();
    return PlanDay(cells, csv.unit, "Football", sessionHours);
}

TEST(PlanOutput, TableCsvReadsBackAsTheSameCells)
{
    DayCells cells;
    const DayPlan plan = HotDayPlan(cells, 2);
    const std::string table
        = PlanTableCsv(plan, { &cells, "2026-07-01", "Football", TemperatureUnit::Celsius });
    EXPECT_EQ(table.substr(0, table.find('\n')),
        "date,hour,dry-bulb,rh,sky,wbgt-c,wbgt-f,max-hazard,level,levels,guidance,error");
    Input input = Input::FromMemory(table, "table");
    const PlanCsv read = ReadPlanCsv(input);
    ASSERT_EQ(read.days.size(), 1U);
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        EXPECT_EQ(read.days[0][i].airTemperature, cells[i].airTemperature);
        EXPECT_EQ(read.days[0][i].relHumidity, cells[i].relHumidity);
        EXPECT_EQ(read.days[0][i].sky, cells[i].sky);
    }
    EXPECT_EQ(read.ignoredColumns.size(), 7U); // the results are not read back as readings
}

TEST(PlanOutput, SvgIsWellFormedWithBandsWindowAndLabels)
{
    DayCells cells;
    const DayPlan plan = HotDayPlan(cells, 2);
    const std::string svg
        = PlanChartSvg(plan, { &cells, "", "Football", TemperatureUnit::Celsius });
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    QStringList levelFills;
    int windows = 0;
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString cls = xml.attributes().value(QStringLiteral("class")).toString();
        if (cls.startsWith(QStringLiteral("level")))
            levelFills << cls + QLatin1Char('=')
                    + xml.attributes().value(QStringLiteral("fill")).toString();
        if (cls == QStringLiteral("window"))
            ++windows;
        if (xml.name() == QStringLiteral("text"))
            texts << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(levelFills.contains(QStringLiteral("level1=#c8e6c9")));
    EXPECT_TRUE(levelFills.contains(QStringLiteral("level5=#e57373")));
    EXPECT_EQ(windows, 1);
    for (const char* label : { "Level 1 of 5", "Level 5 of 5", "Safest 2 hours", "12 Noon", "L1" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(label))) << label;
}

// The WBGT axis's labels come from the chart's range: a day from the coldest to the hottest
// reading accepted still gets a handful of labels, in round steps.
TEST(PlanOutput, SvgTicksFollowTheRange)
{
    for (const char* air : { "22", "-90", "60" }) {
        SCOPED_TRACE(air);
        DayCells cells;
        cells[0] = { "-90", "50", "Sunny" };
        cells[6] = { air, "50", "Sunny" };
        cells[12] = { "60", "100", "Brilliant Sunshine" };
        const DayPlan plan = PlanDay(cells, TemperatureUnit::Celsius, "Soccer", 1);
        const std::string svg
            = PlanChartSvg(plan, { &cells, "", "Soccer", TemperatureUnit::Celsius });
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        std::vector<double> ticks;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QStringLiteral("text")
                && xml.attributes().value(QStringLiteral("text-anchor")) == QStringLiteral("end"))
                ticks.push_back(xml.readElementText().toDouble());
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        ASSERT_GE(ticks.size(), 3U);
        EXPECT_LE(ticks.size(), 13U);
        const double step = ticks[1] - ticks[0];
        for (std::size_t i = 1; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i] - ticks[i - 1], step);
        EXPECT_TRUE(step == 10 || step == 20 || step == 50) << step;
    }
}

} // namespace

namespace {

// Every scale starts green and ends on the darkest step; the levels between get steps of their own.
TEST(PlanOutput, LevelColoursFollowEachScale)
{
    const auto hex = [](Rgb c) { return (c.red << 16) | (c.green << 8) | c.blue; };
    const int green = hex(LevelColour(1, 5));
    const int darkest = hex(LevelColour(5, 5));
    for (int levels : { 2, 3, 5 }) {
        EXPECT_EQ(hex(LevelColour(1, levels)), green) << levels;
        EXPECT_EQ(hex(LevelColour(levels, levels)), darkest) << levels;
        for (int level = 2; level <= levels; ++level)
            EXPECT_NE(hex(LevelColour(level, levels)), hex(LevelColour(level - 1, levels)))
                << level << " of " << levels;
    }
}

} // namespace
