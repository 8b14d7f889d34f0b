// pyrelle-calc MODEL ... --all-sports: every sport's row at one reading, against five runs with
// --sport, and its refusals.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

#include "calc_run.h"
#include "models/hazard.h"
#include "models/hazard_banner.h"

using namespace pyrelle;
using namespace pyrelle::calc;

namespace {

QJsonDocument JsonOf(const std::string& text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document;
}

struct ReadingCase {
    const char* name;
    std::vector<std::string> reading; // the model, then its options
};

class AllSportsCli : public testing::TestWithParam<ReadingCase> { };

// Each object is what `--sport` gives for that sport alone: the same documents, and the level
// the banner counts from the last of them.
TEST_P(AllSportsCli, EachSportAsItsOwnRunGivesIt)
{
    std::vector<std::string> arguments = GetParam().reading;
    arguments.insert(arguments.end(), { "--all-sports", "--json" });
    const CalcRun all = RunCli(arguments);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    const QJsonArray rows = JsonOf(all.out).array();
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(kSports.size()));
    for (std::size_t i = 0; i < kSports.size(); ++i) {
        const std::string caption(kSports[i].caption);
        SCOPED_TRACE(caption);
        std::vector<std::string> single = GetParam().reading;
        single.insert(single.end(), { "--sport", caption, "--json" });
        const CalcRun one = RunCli(single);
        ASSERT_EQ(one.status, 0) << one.err;
        const QString guidance
            = JsonOf(one.out)
                  .object()[QStringLiteral("results")][QStringLiteral("guidance")]
                  .toString();
        const QJsonObject row = rows[static_cast<qsizetype>(i)].toObject();
        EXPECT_EQ(row[QStringLiteral("sport")].toString().toStdString(), caption);
        EXPECT_EQ(row[QStringLiteral("guidance")].toString(), guidance);
        const QString last = guidance.split(QLatin1Char(';')).last();
        const std::optional<GuidanceLevel> level = GuidanceLevelOf(last.toStdString());
        ASSERT_TRUE(level) << last.toStdString();
        EXPECT_EQ(row[QStringLiteral("level")].toInt(), level->level);
        EXPECT_EQ(row[QStringLiteral("levels")].toInt(), level->levels);
        EXPECT_EQ(row[QStringLiteral("name")].toString().toStdString(), std::string(level->name));
        EXPECT_FALSE(row[QStringLiteral("verdict")].toString().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Readings, AllSportsCli,
    testing::Values(
        ReadingCase { "AirportHot",
            { "airport", "--dry-bulb", "35", "--rh", "50", "--hour", "2 pm", "--sky", "Sunny" } },
        // Humid heat: Baseball's and Tennis's air-temperature rules alone would say Low.
        ReadingCase { "AirportHumidInFahrenheit",
            { "airport", "--dry-bulb-f", "87.8", "--rh=95", "--hour", "2 pm", "--sky", "Sunny" } },
        ReadingCase {
            "Sling", { "sling", "--dry-bulb", "30", "--wet-bulb", "22", "--sky", "Sunny" } },
        ReadingCase { "Station",
            { "station", "--time", "2024-07-15T14:00", "--utc-offset", "-5", "--latitude", "38.9",
                "--longitude", "-77.0", "--dry-bulb", "33", "--rh", "55", "--wind", "2", "--solar",
                "800" } }),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

TEST(AllSportsCli, TableNamesEachSportsLevel)
{
    const CalcRun run = RunCli({ "airport", "--dry-bulb", "31", "--rh", "95", "--hour", "2 pm",
        "--sky", "Sunny", "--all-sports" });
    ASSERT_EQ(run.status, 0) << run.err;
    // WBGT 34.1 °C rates 5 of 5: Baseball is at its top level, whatever its air-temperature rule
    // alone would say.
    EXPECT_NE(run.out.find("Baseball          Level 2 of 2  High"), std::string::npos) << run.out;
    for (const auto& entry : kSports)
        EXPECT_NE(run.out.find(std::string(entry.caption)), std::string::npos);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;
};

class AllSportsRefused : public testing::TestWithParam<RefusalCase> { };

TEST_P(AllSportsRefused, SaysWhyAndWritesNothing)
{
    const CalcRun run = RunCli(GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Refusals, AllSportsRefused,
    testing::Values(
        RefusalCase { "MissingHumidity",
            { "airport", "--dry-bulb", "35", "--hour", "2 pm", "--sky", "Sunny", "--all-sports" },
            1, "rh" },
        RefusalCase { "NotANumber",
            { "airport", "--dry-bulb", "hot", "--rh", "50", "--hour", "2 pm", "--sky", "Sunny",
                "--all-sports" },
            1, "dry-bulb" },
        RefusalCase { "WithASport",
            { "airport", "--dry-bulb", "35", "--rh", "50", "--hour", "2 pm", "--sky", "Sunny",
                "--sport", "Soccer", "--all-sports" },
            2, "leave --sport out" },
        RefusalCase { "ModelWithoutSports",
            { "nws-heat-index", "--dry-bulb", "30", "--rh", "50", "--all-sports" }, 2,
            "rates no sport" },
        RefusalCase { "NoModel", { "--all-sports" }, 2, "needs a model" },
        RefusalCase { "UnknownOption",
            { "airport", "--dry-bulb", "35", "--wind", "3", "--all-sports" }, 2,
            "not one of them" },
        RefusalCase {
            "ValueLeftOut", { "airport", "--all-sports", "--dry-bulb" }, 2, "needs a value" }),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
