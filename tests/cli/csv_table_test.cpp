// The batch mode's CSV reader and writer.
#include <gtest/gtest.h>

#include <vector>

#include "csv_table.h"

using pyrelle::calc::csvField;
using pyrelle::calc::csvLine;
using pyrelle::calc::readCsv;

namespace {

using Texts = std::vector<const char*>;

QStringList toList(const Texts& texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

struct ReadCase {
    const char* name;
    QByteArray input;
    Texts header;
    std::vector<Texts> rows;
    std::vector<int> rowLines; // the line each row starts on
};

class CsvReads : public ::testing::TestWithParam<ReadCase> { };

TEST_P(CsvReads, GivesTheFieldsAndTheirLines)
{
    const ReadCase& c = GetParam();
    const auto read = readCsv(c.input);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.table.header.fields, toList(c.header));
    ASSERT_EQ(static_cast<size_t>(read.table.rows.size()), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(read.table.rows[static_cast<qsizetype>(i)].fields, toList(c.rows[i]))
            << "row " << i + 1;
        EXPECT_EQ(read.table.rows[static_cast<qsizetype>(i)].line, c.rowLines[i])
            << "row " << i + 1;
    }
}

const Texts kHeader { "dry-bulb", "hour" };

INSTANTIATE_TEST_SUITE_P(Calc, CsvReads,
    ::testing::Values(ReadCase { "PlainLineFeeds", "dry-bulb,hour\n30,12 Noon\n31,1 pm\n", kHeader,
                          { { "30", "12 Noon" }, { "31", "1 pm" } }, { 2, 3 } },
        ReadCase { "CarriageReturnsAndNoFinalLineBreak", "dry-bulb,hour\r\n30,12 Noon\r\n31,1 pm",
            kHeader, { { "30", "12 Noon" }, { "31", "1 pm" } }, { 2, 3 } },
        ReadCase { "QuotedCommaAndDoubledQuote", "dry-bulb,hour\n\"3,0\",\"say \"\"noon\"\"\"\n",
            kHeader, { { "3,0", "say \"noon\"" } }, { 2 } },
        // A line break inside quotes belongs to the field; the next row starts two lines on.
        ReadCase { "LineBreakInsideQuotes", "dry-bulb,hour\n\"30\n31\",x\n32,y\n", kHeader,
            { { "30\n31", "x" }, { "32", "y" } }, { 2, 4 } },
        ReadCase { "BlankLinesAndByteOrderMarkSkipped",
            "\xEF\xBB\xBF"
            "dry-bulb,hour\n\n  \n30,12 Noon\n\n",
            kHeader, { { "30", "12 Noon" } }, { 4 } },
        ReadCase { "BlanksAroundUnquotedFieldsDropped", "dry-bulb , hour\n 30 , 12 Noon \n",
            kHeader, { { "30", "12 Noon" } }, { 2 } },
        ReadCase { "EmptyFieldsKept", "dry-bulb,hour\n,\n", kHeader, { { "", "" } }, { 2 } },
        ReadCase { "HeaderOnly", "dry-bulb,hour\n", kHeader, {}, {} }),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray input;
    const char* error; // the message starts with this
};

class CsvRefuses : public ::testing::TestWithParam<BadCase> { };

TEST_P(CsvRefuses, NamesTheLine)
{
    const BadCase& c = GetParam();
    const auto read = readCsv(c.input);
    ASSERT_FALSE(read.ok);
    EXPECT_TRUE(read.error.startsWith(QString::fromUtf8(c.error))) << read.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Calc, CsvRefuses,
    ::testing::Values(BadCase { "Empty", "", "no header row" },
        BadCase { "OnlyBlankLines", "\n \r\n", "no header row" },
        BadCase { "QuoteInsideUnquotedField", "a,b\n1,2\n3,4\"5\n", "line 3: a quote inside" },
        BadCase { "TextAfterClosingQuote", "a,b\n\"1\"2,3\n", "line 2: a quote inside" },
        // Named by the line where the never-closed field starts, not the end of the file.
        BadCase { "QuoteNeverClosed", "a,b\n1,2\n\n3,\"4\n5,6\n7,8\n",
            "line 4: a quoted field is never closed" },
        BadCase {
            "TooFewFields", "a,b\n1,2\n3\n", "line 3: the row has 1 field where the header has 2" },
        BadCase { "TooManyFields", "a,b\n1,2,3\n",
            "line 2: the row has 3 fields where the header has 2" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcCsvWrite, QuotesOnlyWhatNeedsIt)
{
    const struct {
        QString field;
        QString written;
    } cases[] = {
        { QStringLiteral("12 Noon"), QStringLiteral("12 Noon") },
        { QString(), QString() },
        { QStringLiteral("High: Asthma, Diabetes"), QStringLiteral("\"High: Asthma, Diabetes\"") },
        { QStringLiteral("say \"x\""), QStringLiteral("\"say \"\"x\"\"\"") },
        { QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"") },
        { QStringLiteral(" 29"), QStringLiteral("\" 29\"") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvField(c.field), c.written) << c.field.toStdString();
}

// What the writer writes, the reader reads back unchanged.
TEST(CalcCsvWrite, RoundTripsThroughTheReader)
{
    const QStringList fields { QStringLiteral("a,b"), QStringLiteral("\"q\""),
        QStringLiteral("line\nbreak"), QString(), QStringLiteral(" padded ") };
    const QString text = csvLine(fields) + csvLine(fields);
    const auto read = readCsv(text.toUtf8());
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.table.header.fields, fields);
    ASSERT_EQ(read.table.rows.size(), 1);
    EXPECT_EQ(read.table.rows[0].fields, fields);
}

} // namespace
