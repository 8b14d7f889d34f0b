// The real pyrelle-calc executable: exit status, standard output and standard error together.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

Result runCalc(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(PYRELLE_CALC_EXE), arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString fixture(const char* name)
{
    return QStringLiteral(PYRELLE_CALC_FIXTURES "/") + QString::fromUtf8(name);
}

TEST(CalcExecutable, BatchWithABadRowWritesEveryRowAndExitsOne)
{
    const Result r = runCalc(
        { QStringLiteral("airport"), QStringLiteral("--csv"), fixture("airport-batch.csv") });
    EXPECT_EQ(r.status, 1);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[1].endsWith(
        QStringLiteral(",29,70.7,72.9,89.8,84.3,2,1,2,FootballModeratelyHigh.rtf,")));
    EXPECT_EQ(lines[2],
        QStringLiteral(
            "30,abc,12 Noon,Sunny,Football,,,,,,,,,,,,,\"rh: \"\"abc\"\" is not a number\""));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(",SoccerLow.rtf,")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("row 2 (line 3), rh:"))) << r.err.toStdString();
}

TEST(CalcExecutable, MalformedCsvFilesWriteNothing)
{
    for (const char* name :
        { "empty.csv", "no-header.csv", "unknown-column.csv", "unbalanced-quote.csv" }) {
        const Result r
            = runCalc({ QStringLiteral("airport"), QStringLiteral("--csv"), fixture(name) });
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_TRUE(r.out.isEmpty()) << name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("pyrelle-calc: "))) << name;
    }
}

TEST(CalcExecutable, ReadsCsvFromStandardInput)
{
    const Result r = runCalc(
        { QStringLiteral("heat-index-wbgt"), QStringLiteral("--csv"), QStringLiteral("-") },
        "heat-index,sky\n40,Partly Cloudy\n35,Brilliant Sunshine\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral("heat-index,sky,wbgt-f,wbgt-c,error\n40,Partly Cloudy,90.7,32.6,\n"
                       "35,Brilliant Sunshine,89.3,31.8,\n"));
}

} // namespace
