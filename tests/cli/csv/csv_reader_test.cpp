// The batch's CSV reader: records and their lines, faults kept to their record, and the faults
// that end the reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_reader.h"

using namespace pyrelle::calc;

namespace {

struct Record {
    std::vector<std::string> fields;
    long line = 0;
    CsvProblem problem = CsvProblem::None;
    std::size_t problemField = 0;
};

struct Read {
    std::vector<Record> records;
    std::string fatal;
};

Read ReadAll(const std::string& text, CsvLimits limits = {}, char delimiter = ',')
{
    Input input = Input::FromMemory(text, "test.csv");
    CsvReader reader(input, delimiter, limits);
    Read read;
    while (reader.Next()) {
        Record record;
        for (std::size_t i = 0; i < reader.Size(); ++i)
            record.fields.emplace_back(reader.Field(i));
        record.line = reader.Line();
        record.problem = reader.Problem();
        record.problemField = reader.ProblemField();
        read.records.push_back(record);
    }
    read.fatal = reader.Fatal();
    return read;
}

using Fields = std::vector<std::string>;

struct ReadCase {
    const char* name;
    std::string input;
    std::vector<Fields> records;
    std::vector<long> lines; // the line each record starts on
};

class CsvReads : public ::testing::TestWithParam<ReadCase> { };

TEST_P(CsvReads, GivesTheFieldsAsWrittenAndTheirLines)
{
    const ReadCase& c = GetParam();
    const Read read = ReadAll(c.input);
    EXPECT_EQ(read.fatal, "");
    ASSERT_EQ(read.records.size(), c.records.size());
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(read.records[i].fields, c.records[i]) << "record " << i + 1;
        EXPECT_EQ(read.records[i].line, c.lines[i]) << "record " << i + 1;
        EXPECT_EQ(read.records[i].problem, CsvProblem::None) << "record " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Calc, CsvReads,
    ::testing::Values(ReadCase { "PlainLineFeeds", "a,b\n30,12 Noon\n",
                          { { "a", "b" }, { "30", "12 Noon" } }, { 1, 2 } },
        ReadCase { "CarriageReturnsAndNoFinalLineBreak", "a,b\r\n30,\"x\"\r\n31,1 pm",
            { { "a", "b" }, { "30", "x" }, { "31", "1 pm" } }, { 1, 2, 3 } },
        ReadCase { "CarriageReturnsAlone", "a,b\r30,\"x\"\r\r31,1 pm\r",
            { { "a", "b" }, { "30", "x" }, { "31", "1 pm" } }, { 1, 2, 4 } },
        ReadCase { "CarriageReturnsAloneAfterQuotes", "\"a\"\r\"b\"\r\n\"c\"\r",
            { { "a" }, { "b" }, { "c" } }, { 1, 2, 3 } },
        ReadCase { "QuotedDelimiterAndDoubledQuote", "\"3,0\",\"say \"\"noon\"\"\"\n",
            { { "3,0", "say \"noon\"" } }, { 1 } },
        // A line break inside quotes belongs to the field; the next record starts two lines on.
        ReadCase { "LineBreakInsideQuotes", "\"30\n31\",x\n32,y\n",
            { { "30\n31", "x" }, { "32", "y" } }, { 1, 3 } },
        ReadCase { "BlankLinesAndByteOrderMarkSkipped",
            "\xEF\xBB\xBF"
            "a\n\n  \n30\n\n",
            { { "a" }, { "30" } }, { 1, 4 } },
        // Blanks are kept: the output echoes the input exactly; the calculator ignores them.
        ReadCase { "BlanksAroundFieldsKept", "a , b\n 30 ,\t12 Noon \n",
            { { "a ", " b" }, { " 30 ", "\t12 Noon " } }, { 1, 2 } },
        ReadCase { "EmptyFieldsKept", ",\n,,\n", { { "", "" }, { "", "", "" } }, { 1, 2 } },
        // A quote opens a quoted field only at the field's start (as Python's csv reads it):
        // anywhere else it is a character of the field, blanks before it included.
        ReadCase { "QuoteInsideUnquotedFieldIsACharacter",
            "id,notes\n1,5\" screen\n2,a\"\"b\"\n3, \"x\"\n",
            { { "id", "notes" }, { "1", "5\" screen" }, { "2", "a\"\"b\"" }, { "3", " \"x\"" } },
            { 1, 2, 3, 4 } },
        ReadCase { "QuotedEmptyFieldAndQuotedQuote", "\"\",\"\"\"\"\n", { { "", "\"" } }, { 1 } },
        ReadCase { "NulAndInvalidUtf8AreBytesLikeAnyOther", std::string("a\0b,\xff\n", 6),
            { { std::string("a\0b", 3), "\xff" } }, { 1 } }),
    [](const auto& info) { return std::string(info.param.name); });

// A record whose quoted field holds line breaks ends on a later line than it starts: that span
// is what a message names when a quote opened a field by mistake and took the lines after it.
TEST(CsvReader, RecordOverSeveralLinesGivesItsLastLine)
{
    Input input = Input::FromMemory("a,b\n1,\"x\n2,y\n3\",z\n4,w\n", "test.csv");
    CsvReader reader(input, ',');
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.LastLine(), 1);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Line(), 2);
    EXPECT_EQ(reader.LastLine(), 4);
    EXPECT_EQ(reader.Size(), 3u);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Line(), 5);
    EXPECT_EQ(reader.LastLine(), 5);
    EXPECT_EQ(reader.Field(0), "4");
}

TEST(CsvReader, QuoteNeverClosedOnTheLastLineNamesThatLine)
{
    const Read read = ReadAll("a,b\n1,\"2\n");
    EXPECT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.fatal.rfind("line 2: the quoted field opened on line 2 is never closed", 0), 0u)
        << read.fatal;
}

TEST(CsvReader, ReadsOtherDelimiters)
{
    const Read read = ReadAll("a;b\n\"1;2\";3,5\n", {}, ';');
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].fields, (Fields { "1;2", "3,5" }));
}

struct ProblemCase {
    const char* name;
    std::string input;
    CsvProblem problem;
    std::size_t field;
    Fields kept; // the faulty record's fields as given
};

class CsvRecordProblems : public ::testing::TestWithParam<ProblemCase> { };

// The faulty record is the second of three; the first and third are read as usual.
TEST_P(CsvRecordProblems, StayWithTheirRecord)
{
    const ProblemCase& c = GetParam();
    CsvLimits limits;
    limits.field = 8;
    const Read read = ReadAll("a,b\n" + c.input + "1,2\n", limits);
    EXPECT_EQ(read.fatal, "");
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].problem, CsvProblem::None);
    EXPECT_EQ(read.records[1].problem, c.problem);
    EXPECT_EQ(read.records[1].problemField, c.field);
    EXPECT_EQ(read.records[1].fields, c.kept);
    EXPECT_EQ(read.records[2].problem, CsvProblem::None);
    EXPECT_EQ(read.records[2].fields, (Fields { "1", "2" }));
}

INSTANTIATE_TEST_SUITE_P(Calc, CsvRecordProblems,
    ::testing::Values(ProblemCase { "TextAfterClosingQuote", "\"1\"2,3\n", CsvProblem::StrayQuote,
                          0, { "12", "3" } },
        ProblemCase {
            "FieldOverTheLimit", "123456789,3\n", CsvProblem::FieldTooLong, 0, { "", "3" } },
        // Over the limit inside quotes: the line breaks in it still count, and the record ends
        // at its real end.
        ProblemCase { "QuotedFieldOverTheLimit", "1,\"12345\n6789\"\n", CsvProblem::FieldTooLong, 1,
            { "1", "" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, FieldTooLongGivesItsLength)
{
    CsvLimits limits;
    limits.field = 4;
    Input input = Input::FromMemory("a\n1234567\n", "test.csv");
    CsvReader reader(input, ',', limits);
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Problem(), CsvProblem::FieldTooLong);
    EXPECT_EQ(reader.ProblemLength(), 7u);
}

TEST(CsvReader, QuoteNeverClosedEndsTheReadingAfterTheRecordsBeforeIt)
{
    const Read read = ReadAll("a,b\n1,2\n\n3,\"4\n5,6\n7,8\n");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.fatal,
        "lines 4 to 6: the quoted field opened on line 4 is never closed (unbalanced quote); the "
        "rows from line 4 on are not read");
}

// A record over the limit is read to its end, quoted line breaks and all, and given without
// its fields; the records after it are read as usual.
TEST(CsvReader, RecordOverTheLimitIsThatRecordsProblem)
{
    CsvLimits limits;
    limits.field = 16;
    limits.record = 100;
    for (const std::string& overlong : { std::string(1000, '\0'),
             std::string(500, 'x') + ",\"" + std::string(300, 'y') + "\n\","
                 + std::string(200, 'z') }) {
        const std::string text = "a\n1\n" + overlong + "\n2\n";
        Input input = Input::FromMemory(text, "test.csv");
        CsvReader reader(input, ',', limits);
        ASSERT_TRUE(reader.Next());
        ASSERT_TRUE(reader.Next());
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(reader.Problem(), CsvProblem::RecordTooLong);
        EXPECT_EQ(reader.ProblemLength(), overlong.size());
        EXPECT_EQ(reader.Size(), 0u);
        EXPECT_EQ(reader.Line(), 3);
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(reader.Field(0), "2");
        EXPECT_EQ(reader.Problem(), CsvProblem::None);
        EXPECT_FALSE(reader.Next());
        EXPECT_EQ(reader.Fatal(), "");
    }
}

// The field limit holds for the columns it is set for; the others may be as long as a record.
TEST(CsvReader, FieldLimitForChosenColumnsOnly)
{
    CsvLimits limits;
    limits.field = 4;
    const std::string notes(1000, 'n');
    const std::string text = "a,notes\n12345," + notes + "\n1,\"" + notes + "\"\n";
    Input input = Input::FromMemory(text, "t.csv");
    CsvReader reader(input, ',', limits);
    ASSERT_TRUE(reader.Next());
    reader.LimitFields({ true, false });
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Problem(), CsvProblem::FieldTooLong);
    EXPECT_EQ(reader.ProblemField(), 0u);
    EXPECT_EQ(reader.Field(1), notes);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Problem(), CsvProblem::None);
    EXPECT_EQ(reader.Field(1), notes);
}

// Inputs in another encoding are refused by name before a record is read.
TEST(CsvReader, OtherEncodingsAreNamed)
{
    for (const auto& [bytes, named] :
        std::vector<std::pair<std::string, std::string>> { { std::string("\xFF\xFE"
                                                                         "d\0r\0y\0",
                                                                 8),
                                                               "UTF-16 (little-endian" },
            { std::string("\xFE\xFF"
                          "\0d\0r\0y",
                  8),
                "UTF-16 (big-endian" },
            { std::string("d\0r\0y\0,\0", 8), "looks like UTF-16" },
            { "\xEF\xBB\xBF\xEF\xBB\xBF"
              "a,b\n",
                "two UTF-8 byte-order marks" } }) {
        Input input = Input::FromMemory(bytes, "t.csv");
        CsvReader reader(input, ',');
        EXPECT_FALSE(reader.Next()) << named;
        EXPECT_NE(reader.Fatal().find(named), std::string::npos) << reader.Fatal();
    }
}

// Records of every length, so that the reader's buffer ends in every state of a record.
TEST(CsvReader, RecordsAcrossBufferBoundariesComeWhole)
{
    std::string text;
    std::vector<Fields> expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string padding(static_cast<std::size_t>(i % 13), 'x');
        const Fields fields { std::to_string(i), padding + "\"q\"", "l\n" + padding };
        text += fields[0] + ",\"" + padding + "\"\"q\"\"\",\"" + fields[2] + "\"\r\n";
        expected.push_back(fields);
    }
    const Read read = ReadAll(text);
    EXPECT_EQ(read.fatal, "");
    ASSERT_EQ(read.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(read.records[i].fields, expected[i]) << "record " << i + 1;
        ASSERT_EQ(read.records[i].line, static_cast<long>(2 * i + 1));
    }
}

// Plain lines, read whole while they fit in the buffer and byte by byte where one is cut by its
// end, come out the same; so do blank lines and CRLF ends among them.
TEST(CsvReader, PlainRecordsAcrossBufferBoundariesComeWhole)
{
    std::string text;
    std::vector<Fields> expected;
    for (int i = 0; i < 30000; ++i) {
        const Fields fields { std::to_string(i), std::string(static_cast<std::size_t>(i % 17), 'y'),
            "z" };
        text += fields[0] + "," + fields[1] + "," + fields[2] + (i % 3 == 0 ? "\r\n" : "\n");
        if (i % 1000 == 0)
            text += "\n";
        expected.push_back(fields);
    }
    const Read read = ReadAll(text);
    EXPECT_EQ(read.fatal, "");
    ASSERT_EQ(read.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(read.records[i].fields, expected[i]) << "record " << i + 1;
    EXPECT_EQ(read.records.back().line, 30000 + 30);
}

TEST(CsvReader, PlainLineIsTheRecordAsWritten)
{
    Input input = Input::FromMemory("a,b\n1, 2\r\n\"3\",4\n5,6\r7,8\n", "test.csv");
    CsvReader reader(input, ',');
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.PlainLine(), "");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.PlainLine(), "1, 2");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.PlainLine(), ""); // quoted: written without its quotes
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Field(1), "6"); // a carriage return alone ends a line
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Field(0), "7");
}

TEST(CsvReader, KeepsAPlainLineWhereItStandsAndOtherRecordsEndToEnd)
{
    // A record is taken whole from Fields(), FieldEnd() and FieldGap(): the batch copies it so.
    Input input = Input::FromMemory("h\n1,,22, 3\n\"4\",\"5,6\",\n", "test.csv");
    CsvReader reader(input, ',');
    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Fields(), "1,,22, 3");
    EXPECT_EQ(reader.FieldGap(), 1u);
    ASSERT_EQ(reader.Size(), 4u);
    const std::vector<std::size_t> plainEnds { 1, 2, 5, 8 };
    const std::vector<std::string> plainFields { "1", "", "22", " 3" };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reader.FieldEnd(i), plainEnds[i]);
        EXPECT_EQ(reader.Field(i), plainFields[i]);
    }
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Fields(), "45,6");
    EXPECT_EQ(reader.FieldGap(), 0u);
    ASSERT_EQ(reader.Size(), 3u);
    EXPECT_EQ(reader.Field(0), "4");
    EXPECT_EQ(reader.Field(1), "5,6");
    EXPECT_EQ(reader.Field(2), "");
    EXPECT_FALSE(reader.Next());
}

} // namespace
