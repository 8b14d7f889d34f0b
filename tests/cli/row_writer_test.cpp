// A batch's row writer on its own: the header line, a row's fields echoed (as written when they
// can be, quoted when they must be), results and error, as CSV and as JSON lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "row_writer.h"

using namespace pyrelle::calc;

namespace {

const std::vector<ResultSpec> kResults = {
    { "wbgt-c", "", ResultKind::Number },
    { "guidance", "", ResultKind::Text },
};

// A record's fields as the reader keeps them, and the writer's view of them: end to end
// (gap 0), or standing in their line with the delimiter between them (gap 1, a plain line).
struct KeptRow {
    KeptRow(const std::vector<std::string>& fields, bool plain, std::size_t gap = 0,
        char delimiter = ',')
    {
        for (const std::string& field : fields) {
            if (!ends.empty() && gap == 1)
                text += delimiter;
            text += field;
            ends.push_back(text.size());
        }
        view = { text.data(), 0, ends.data(), fields.size(), plain, gap };
    }
    std::string text;
    std::vector<std::size_t> ends;
    RowFields view;
};

struct RowCase {
    const char* name;
    BatchFormat format;
    char delimiter;
    std::vector<std::string> header;
    std::vector<std::string> fields;
    bool plain; // as the reader says: a quote-free line
    std::vector<std::string_view> values;
    bool calculated;
    std::string error;
    std::string expectedHeader;
    std::string expectedRow;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowWriting : public ::testing::TestWithParam<RowCase> { };

TEST_P(RowWriting, WritesTheHeaderAndTheRowByteForByte)
{
    const RowCase& c = GetParam();
    const RowWriter writer(c.header, kResults, c.format, c.delimiter);
    EXPECT_EQ(writer.HeaderLine(), c.expectedHeader);

    // The same row whichever way the reader kept its fields.
    for (const std::size_t gap : { 0, 1 }) {
        KeptRow row(c.fields, c.plain, gap, c.delimiter);
        std::string out = "before\n";
        {
            Appender line(out);
            writer.AppendRow(line, row.view, c.values, c.calculated, c.error);
        }
        EXPECT_EQ(out, "before\n" + c.expectedRow) << "fields kept with gap " << gap;
    }
}

INSTANTIATE_TEST_SUITE_P(Calc, RowWriting,
    ::testing::Values(
        RowCase { "PlainRowAsWritten", BatchFormat::Csv, ',', { "id", "dry-bulb" },
            { " A7", "30 " }, true, { "29", "Football.rtf;FootballLow.rtf" }, true, "",
            "id,dry-bulb,wbgt-c,guidance,error\n", " A7,30 ,29,Football.rtf;FootballLow.rtf,\n" },
        RowCase { "FieldsThatNeedQuotes", BatchFormat::Csv, ',', { "notes", "dry,bulb" },
            { "say \"hi\"", "a\nb" }, false, { "29", "" }, true, "",
            "notes,\"dry,bulb\",wbgt-c,guidance,error\n", "\"say \"\"hi\"\"\",\"a\nb\",29,,\n" },
        RowCase { "CarriageReturnIsQuoted", BatchFormat::Csv, ',', { "notes" }, { "a\rb" }, false,
            { "1", "" }, true, "", "notes,wbgt-c,guidance,error\n", "\"a\rb\",1,,\n" },
        RowCase { "ShortRowFilledWithBlanks", BatchFormat::Csv, ',', { "a", "b", "c" }, { "1" },
            true, {}, false, "the row has 1 field where the header has 3",
            "a,b,c,wbgt-c,guidance,error\n", "1,,,,,the row has 1 field where the header has 3\n" },
        RowCase { "LongRowCutToTheHeader", BatchFormat::Csv, ',', { "a" }, { "1", "2", "3" }, true,
            {}, false, "ragged, three fields", "a,wbgt-c,guidance,error\n",
            "1,,,\"ragged, three fields\"\n" },
        RowCase { "RefusedRowHasNoResults", BatchFormat::Csv, ',', { "rh" }, { "abc" }, true,
            { "29", "x.rtf" }, false, "rh: \"abc\" is not a number", "rh,wbgt-c,guidance,error\n",
            "abc,,,\"rh: \"\"abc\"\" is not a number\"\n" },
        RowCase { "SemicolonDelimiterQuotesTheGuidance", BatchFormat::Csv, ';', { "rh" }, { "50" },
            true, { "29", "A.rtf;B.rtf" }, true, "", "rh;wbgt-c;guidance;error\n",
            "50;29;\"A.rtf;B.rtf\";\n" },
        RowCase { "DelimiterThatIsADigitQuotesNumbers", BatchFormat::Csv, '2', { "rh" }, { "50" },
            true, { "29", "" }, true, "", "rh2wbgt-c2guidance2error\n", "502\"29\"22\n" },
        RowCase { "JsonNumbersAndTexts", BatchFormat::JsonLines, ',', { "id", "na\"me" },
            { "A7", "x\ty" }, true, { ".5", "A.rtf;B.rtf" }, true, "", "",
            "{\"id\":\"A7\",\"na\\\"me\":\"x\\ty\",\"wbgt-c\":0.5,\"guidance\":\"A.rtf;B.rtf\","
            "\"error\":null}\n" },
        RowCase { "JsonRefusedRow", BatchFormat::JsonLines, ',', { "rh", "extra" }, { "abc" }, true,
            { "29", "A.rtf" }, false, "rh: bad", "",
            "{\"rh\":\"abc\",\"extra\":\"\",\"wbgt-c\":null,\"guidance\":null,"
            "\"error\":\"rh: bad\"}\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowWriting, RowsAppendInPlaceOneAfterAnother)
{
    const RowWriter writer({ "rh" }, kResults, BatchFormat::Csv, ',');
    std::string out;
    const std::string longField(100000, 'x');
    {
        Appender line(out);
        for (const std::string& field : { std::string("1"), longField, std::string("3") }) {
            KeptRow row({ field }, true);
            writer.AppendRow(line, row.view, { "29", "" }, true, "");
        }
        EXPECT_EQ(line.Size(), 2 * 7 + longField.size() + 6);
    }
    EXPECT_EQ(out, "1,29,,\n" + longField + ",29,,\n3,29,,\n");
}

} // namespace
