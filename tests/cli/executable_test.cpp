// The real pyrelle-calc executable: exit status, standard output and standard error together,
// output that cannot be written, and the batch's memory bound.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments`; standard output goes to `outputFile` when one is given.
Result RunProgram(const QString& program, const QStringList& arguments,
    const QByteArray& input = {}, const QString& outputFile = {})
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

const QString kCalc = QStringLiteral(PYRELLE_CALC_EXE);

QString Fixture(const char* name)
{
    return QStringLiteral(PYRELLE_CALC_FIXTURES "/") + QString::fromUtf8(name);
}

QStringList Args(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

TEST(CalcExecutable, BatchWithABadRowWritesEveryRowAndExitsOne)
{
    const Result r = RunProgram(kCalc,
        QStringList {
            QStringLiteral("airport"), QStringLiteral("--csv"), Fixture("airport-batch.csv") });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find("\n30,abc,12 Noon,Sunny,Football,,,,,,,,,,,,,\"rh: \"\"abc\"\" is not a number"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(",SoccerLow.rtf,\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("row 2 (line 3), rh:"), std::string::npos) << r.err;
}

TEST(CalcExecutable, ReadsCsvFromStandardInput)
{
    const Result r = RunProgram(kCalc, Args({ "heat-index-wbgt", "--csv", "-" }),
        "heat-index,sky\n40,Partly Cloudy\n35,Brilliant Sunshine\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
        "heat-index,sky,wbgt-f,wbgt-c,error\n40,Partly Cloudy,90.7,32.6,\n"
        "35,Brilliant Sunshine,89.3,31.8,\n");
}

// Results that cannot be written are never lost silently: every output form says so and fails.
TEST(CalcExecutable, FullDiskEndsWithAMessageAndStatusTwo)
{
    const QStringList runs[] = {
        { QStringLiteral("airport"), QStringLiteral("--csv"), Fixture("airport-batch.csv") },
        Args({ "airport", "--csv", "-", "--format", "jsonl" }),
        Args({ "nws-heat-index", "--dry-bulb", "30", "--rh", "50" }),
        Args({ "nws-heat-index", "--dry-bulb", "30", "--rh", "50", "--json" }),
        Args({ "--help" }),
        Args({ "airport", "--help" }),
        Args({ "--version" }),
    };
    for (const QStringList& arguments : runs) {
        const Result r = RunProgram(kCalc, arguments, "dry-bulb,rh,hour,sky\n30,50,1 pm,Sunny\n",
            QStringLiteral("/dev/full"));
        EXPECT_EQ(r.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(
            r.err.find("pyrelle-calc: cannot write standard output: No space left on device\n"),
            std::string::npos)
            << r.err;
    }
}

TEST(CalcExecutable, ClosedStandardOutputEndsWithAMessageAndStatusTwo)
{
    const Result r = RunProgram(QStringLiteral("/bin/sh"),
        QStringList { QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"), kCalc }
            + Args({ "nws-heat-index", "--dry-bulb", "30", "--rh", "50" }));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("pyrelle-calc: cannot write standard output: Bad file descriptor"),
        std::string::npos)
        << r.err;
}

#ifndef PYRELLE_SANITIZE
// Memory does not grow with the rows: a batch far larger than the address space it is allowed
// runs whole. (AddressSanitizer reserves terabytes of address space, so not under it.)
TEST(CalcExecutable, LargeBatchRunsInBoundedMemory)
{
    if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        GTEST_SKIP() << "no prlimit";
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    const QString output = dir.filePath(QStringLiteral("out.csv"));
    constexpr int kRows = 400000;
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("id,dry-bulb,rh,hour,sky,sport\n");
        for (int i = 0; i < kRows; ++i)
            file.write(QByteArray::number(i) + ",31.5,45,2 pm,Mostly Sunny,Soccer\n");
    }
    const Result r = RunProgram(QStringLiteral("prlimit"),
        QStringList { QStringLiteral("--as=") + QString::number(PYRELLE_CALC_ADDRESS_LIMIT), kCalc,
            QStringLiteral("airport"), QStringLiteral("--csv"), input, QStringLiteral("-o"),
            output });
    ASSERT_EQ(r.status, 0) << r.err;
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int lines = 0;
    QByteArray last;
    while (!file.atEnd()) {
        last = file.readLine();
        ++lines;
    }
    EXPECT_EQ(lines, kRows + 1);
    EXPECT_TRUE(
        last.startsWith(QByteArray::number(kRows - 1) + ",31.5,45,2 pm,Mostly Sunny,Soccer,"))
        << last.toStdString();
}

// Rows near the size limit, of bytes that JSON writes six times as long, take no more: however
// many of them are under way at once.
TEST(CalcExecutable, LongRowsRunInBoundedMemory)
{
    if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        GTEST_SKIP() << "no prlimit";
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    const QString output = dir.filePath(QStringLiteral("out.jsonl"));
    constexpr int kRows = 60;
    constexpr int kNotes = 14;
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dry-bulb,rh,hour,sky,sport");
        for (int n = 0; n < kNotes; ++n)
            file.write(",note" + QByteArray::number(n));
        file.write("\n");
        const QByteArray note(60000, '\x01');
        for (int i = 0; i < kRows; ++i) {
            file.write("31.5,45,2 pm,Mostly Sunny,Soccer");
            for (int n = 0; n < kNotes; ++n)
                file.write("," + note);
            file.write("\n");
        }
    }
    const Result r = RunProgram(QStringLiteral("prlimit"),
        QStringList { QStringLiteral("--as=") + QString::number(PYRELLE_CALC_ADDRESS_LIMIT), kCalc,
            QStringLiteral("airport"), QStringLiteral("--csv"), input, QStringLiteral("--format"),
            QStringLiteral("jsonl"), QStringLiteral("-o"), output });
    ASSERT_EQ(r.status, 0) << r.err;
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int lines = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        EXPECT_TRUE(line.contains("\"wbgt-c\":")) << line.left(200).toStdString();
        ++lines;
    }
    EXPECT_EQ(lines, kRows);
}
#endif

} // namespace
