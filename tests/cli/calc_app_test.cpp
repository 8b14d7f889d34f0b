// pyrelle-calc's command line, run in-process: one reading, the batch, usage errors and the help.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "calc_app.h"
#include "csv_table.h"
#include "model_table.h"

using namespace pyrelle::calc;

namespace {

struct CalcRun {
    int status = -1;
    QString out;
    QString err;
};

CalcRun run(QStringList arguments, const QByteArray& standardInput = {})
{
    arguments.prepend(QStringLiteral("pyrelle-calc"));
    QByteArray inputBytes = standardInput;
    QBuffer input(&inputBytes);
    input.open(QIODevice::ReadOnly);
    CalcRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = runCalc(arguments, input, out, err);
    out.flush();
    err.flush();
    return result;
}

CalcRun batch(const char* model, const QByteArray& csv)
{
    CalcRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = runBatch(
        *findModel(QString::fromUtf8(model)), csv, QStringLiteral("readings.csv"), out, err);
    out.flush();
    err.flush();
    return result;
}

QStringList args(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

TEST(CalcSingleReading, JsonIsOneObjectOfModelInputsAndResults)
{
    const CalcRun r = run(args({ "airport", "--dry-bulb", "30", "--rh", "50", "--hour", "12 Noon",
        "--sky", "Sunny", "--sport", "Football", "--json" }));
    ASSERT_EQ(r.status, kExitSuccess) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    ASSERT_TRUE(document.isObject());
    const QJsonObject object = document.object();
    EXPECT_EQ(object.keys(), args({ "inputs", "model", "results" }));
    EXPECT_EQ(object.value(QStringLiteral("model")).toString(), QStringLiteral("airport"));

    const QJsonObject inputs = object.value(QStringLiteral("inputs")).toObject();
    EXPECT_EQ(inputs.value(QStringLiteral("hour")).toString(), QStringLiteral("12 Noon"));
    EXPECT_EQ(inputs.size(), 5);

    // Every result is there, as the text the screen shows without its leading blank.
    const QJsonObject results = object.value(QStringLiteral("results")).toObject();
    const QStringList names = findModel(QStringLiteral("airport"))->resultNames(true);
    EXPECT_EQ(results.size(), names.size());
    for (const QString& name : names)
        EXPECT_TRUE(results.value(name).isString()) << name.toStdString();
    EXPECT_EQ(results.value(QStringLiteral("wbgt-c")).toString(), QStringLiteral("29"));
    EXPECT_EQ(results.value(QStringLiteral("guidance")).toString(),
        QStringLiteral("FootballModeratelyHigh.rtf"));
}

TEST(CalcSingleReading, TableShowsEachInputAndResultOnItsLine)
{
    const CalcRun r
        = run(args({ "sling", "--dry-bulb", "30", "--wet-bulb", "22", "--sky", "Sunny" }));
    ASSERT_EQ(r.status, kExitSuccess) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    const auto line = [&](const char* start) {
        for (const QString& l : lines) {
            if (l.startsWith(QString::fromUtf8(start)))
                return l.simplified();
        }
        return QString();
    };
    EXPECT_EQ(line("  sky "), QStringLiteral("sky Sunny cloud cover at the field"));
    EXPECT_EQ(line("  rh "), QStringLiteral("rh 50 relative humidity, %"));
    EXPECT_EQ(line("  wbgt-c "), QStringLiteral("wbgt-c 28.3 playing-field WBGT, °C"));
    EXPECT_FALSE(r.out.contains(QStringLiteral("guidance")));
}

// A leading minus is a value, not an option.
TEST(CalcSingleReading, NegativeReadingsAreValues)
{
    const CalcRun r = run(args({ "dew-point", "--dry-bulb", "-5", "--dew-point=-10", "--hour",
        "7 pm", "--sky", "Black Overcast", "--json" }));
    ASSERT_EQ(r.status, kExitSuccess) << r.err.toStdString();
    const QJsonObject results = QJsonDocument::fromJson(r.out.toUtf8())
                                    .object()
                                    .value(QStringLiteral("results"))
                                    .toObject();
    EXPECT_EQ(results.value(QStringLiteral("wet-bulb-c")).toString(), QStringLiteral("-6.1"));
    EXPECT_EQ(results.value(QStringLiteral("wbgt-c")).toString(), QStringLiteral("-6.4"));
}

TEST(CalcSingleReading, RefusedReadingPrintsOnlyAMessage)
{
    const CalcRun r = run(args({ "airport", "--dry-bulb", "30", "--rh", "0", "--hour", "12 Noon",
        "--sky", "Sunny", "--json" }));
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(
        r.err, QStringLiteral("pyrelle-calc: --rh: Relative Humidity must be greater than 0\n"));
}

struct UsageCase {
    const char* name;
    QStringList arguments;
    const char* message; // part of the message
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> { };

TEST_P(UsageErrors, StopWithStatusTwoAndNoOutput)
{
    const UsageCase& c = GetParam();
    const CalcRun r = run(c.arguments);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Calc, UsageErrors,
    ::testing::Values(UsageCase { "NoModel", {}, "no model given; use one of airport, sling," },
        UsageCase { "UnknownModel", args({ "wbgt" }), "unknown model \"wbgt\"" },
        UsageCase { "OptionOfAnotherModel", args({ "airport", "--wet-bulb", "22" }),
            "airport takes no --wet-bulb; its options are --dry-bulb, --rh, --hour, --sky, "
            "--sport" },
        UsageCase { "UnknownOption", args({ "airport", "--humidity", "50" }), "humidity" },
        UsageCase { "UnquotedHour", args({ "airport", "--hour", "12", "Noon" }),
            "unexpected argument \"Noon\"" },
        UsageCase { "OptionTwice", args({ "airport", "--rh", "50", "--rh", "60" }),
            "--rh is given more than once" },
        UsageCase { "ReadingWithCsv", args({ "airport", "--csv", "-", "--dry-bulb", "30" }),
            "--dry-bulb cannot be combined with --csv" },
        UsageCase { "JsonWithCsv", args({ "airport", "--csv", "-", "--json" }),
            "--json prints one reading" },
        UsageCase { "MissingFile", args({ "airport", "--csv", "/nonexistent/readings.csv" }),
            "cannot read /nonexistent/readings.csv" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcBatch, BadRowLeavesTheOthersAndFailsTheRun)
{
    const CalcRun r = batch("airport",
        "dry-bulb,rh,hour,sky,sport\n"
        "30,50,12 Noon,Sunny,Football\n"
        "30,abc,12 Noon,Sunny,Football\n"
        "20,80,7 am,Black Overcast,Soccer\n");
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_EQ(r.err,
        QStringLiteral(
            "pyrelle-calc: readings.csv: row 2 (line 3), rh: \"abc\" is not a number\n"));

    const auto read = readCsv(r.out.toUtf8());
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const QStringList& header = read.table.header.fields;
    EXPECT_EQ(header.mid(0, 5), args({ "dry-bulb", "rh", "hour", "sky", "sport" }));
    EXPECT_EQ(header.last(), QStringLiteral("error"));
    ASSERT_EQ(read.table.rows.size(), 3);
    const auto cell = [&](int row, const char* column) {
        return read.table.rows[row].fields.value(header.indexOf(QString::fromUtf8(column)));
    };
    EXPECT_EQ(cell(0, "wbgt-c"), QStringLiteral("29"));
    EXPECT_EQ(cell(0, "guidance"), QStringLiteral("FootballModeratelyHigh.rtf"));
    EXPECT_EQ(cell(0, "error"), QString());
    EXPECT_EQ(cell(1, "rh"), QStringLiteral("abc"));
    EXPECT_EQ(cell(1, "wbgt-c"), QString());
    EXPECT_EQ(cell(1, "guidance"), QString());
    EXPECT_EQ(cell(1, "error"), QStringLiteral("rh: \"abc\" is not a number"));
    EXPECT_EQ(cell(2, "wbgt-c"), QStringLiteral("17.4"));
    EXPECT_EQ(cell(2, "guidance"), QStringLiteral("SoccerLow.rtf"));
}

// A sport column with an empty cell gives that row no guidance, and no error.
TEST(CalcBatch, EmptySportCellGivesEmptyGuidance)
{
    const CalcRun r = batch("sling", "dry-bulb,wet-bulb,sky,sport\n30,22,Sunny,\n");
    EXPECT_EQ(r.status, kExitSuccess) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral("dry-bulb,wet-bulb,sky,sport,rh,dry-bulb-plus-rh,wbgt-c,wbgt-f,dry-bulb-f,"
                       "wet-bulb-f,wbgt-risk,wb-hazard,max-hazard,guidance,error\n"
                       "30,22,Sunny,,50,80,28.3,83,86,71.6,1,1,1,,\n"));
}

struct MalformedCase {
    const char* name;
    QByteArray csv;
    const char* message; // part of the message
};

class MalformedBatches : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedBatches, StopBeforeAnyOutput)
{
    const MalformedCase& c = GetParam();
    const CalcRun r = batch("airport", c.csv);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("pyrelle-calc: readings.csv: ")));
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Calc, MalformedBatches,
    ::testing::Values(MalformedCase { "Empty", "", "no header row" },
        MalformedCase { "DataWhereTheHeaderShouldBe", "30,50,12 Noon,Sunny\n",
            "unknown column \"30\" for airport; its columns are dry-bulb, rh, hour, sky, sport "
            "(the first row must be a header naming the columns)" },
        MalformedCase {
            "UnknownColumn", "dry-bulb,humidity\n30,50\n", "line 1: unknown column \"humidity\"" },
        MalformedCase { "ColumnOfAnotherModel", "dry-bulb,wet-bulb\n30,22\n",
            "unknown column \"wet-bulb\" for airport" },
        MalformedCase {
            "RepeatedColumn", "dry-bulb,rh,rh\n30,50,60\n", "line 1: column \"rh\" appears twice" },
        // The good first row is not written: the whole file is checked first.
        MalformedCase { "UnbalancedQuoteAfterAGoodRow",
            "dry-bulb,rh,hour,sky\n30,50,12 Noon,Sunny\n31,\"45,1 pm,Sunny\n",
            "line 3: a quoted field is never closed" },
        MalformedCase { "ShortRow", "dry-bulb,rh,hour,sky\n30,50,12 Noon,Sunny\n31,45\n",
            "line 3: the row has 2 fields where the header has 4" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcBatch, ReadsStandardInput)
{
    const CalcRun r = run(args({ "nws-heat-index", "--csv", "-" }), "dry-bulb,rh\n30,50\n35,40\n");
    EXPECT_EQ(r.status, kExitSuccess) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("dry-bulb,rh,heat-index-c,error\n30,50,31,\n35,40,37.2,\n"));
}

TEST(CalcBatch, MessagesNameStandardInput)
{
    const CalcRun r = run(args({ "nws-heat-index", "--csv", "-" }), "dry-bulb,rh\n30,\n");
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_EQ(r.err,
        QStringLiteral("pyrelle-calc: standard input: row 1 (line 2), rh: missing (Please Enter "
                       "Relative Humidity)\n"));
}

// The help is built from the engine's own lists, so every name a user may give is in it.
TEST(CalcHelp, ListsModelsInputsAndEveryValidName)
{
    const CalcRun r = run(args({ "--help" }));
    EXPECT_EQ(r.status, kExitSuccess);
    EXPECT_TRUE(r.err.isEmpty());
    for (const ModelSpec& model : modelSpecs()) {
        EXPECT_TRUE(r.out.contains(QStringLiteral("\n  ") + model.name + QLatin1Char(' ')))
            << model.name.toStdString();
        for (const InputSpec& input : model.inputs)
            EXPECT_TRUE(r.out.contains(QStringLiteral("--") + input.name));
    }
    QStringList names = hourNames() + skyNames() + sportNames();
    for (const InputSpec& input : findModel(QStringLiteral("event-risk"))->inputs)
        names += riskChoiceTexts(input.factor);
    for (const QString& name : names) {
        EXPECT_TRUE(r.out.contains(QLatin1Char('"') + name + QLatin1Char('"')))
            << name.toStdString();
    }
}

} // namespace
