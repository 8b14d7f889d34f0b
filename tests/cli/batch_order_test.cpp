// A batch of many chunks, calculated on other threads, keeps the input's order: every row's
// output and message are the ones the row gets in a batch of its own, in the input's order, and
// the batch ends as a small one would.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "batch.h"
#include "model_table.h"

using namespace pyrelle::calc;

namespace {

struct BatchRun {
    int status = -1;
    std::string out;
    std::string err;
};

BatchRun RunBatchOf(const std::string& csv, const BatchOptions& options)
{
    Input input = Input::FromMemory(csv, "rows.csv");
    Output out;
    Output err;
    BatchRun run;
    run.status = RunBatch(*FindModel("airport"), input, out, err, options);
    run.out = out.Text();
    run.err = err.Text();
    return run;
}

const std::string kHeader = "id,dry-bulb,rh,hour,sky,sport\n";
const std::string kWarning
    = "pyrelle-calc: rows.csv: column \"id\" is not an input of airport; passed through "
      "unchanged\n";

// The rows a large batch is made of, after an id: good ones, and ones refused by the reader, by
// the checks and by the engine; some quoted across lines, so that rows and lines part ways.
const std::vector<std::string> kRows = {
    "30,50,12 Noon,Sunny,Football",
    "21.3,29,1 pm,Sunny,Soccer",
    "30,abc,12 Noon,Sunny,Football",
    "31,45",
    "12.5,78,8 am,Cloudy,",
    "\"33\",\"6\n0\",7 pm,Overcast,Soccer",
    "40,100,3 pm,Brilliant Sunshine,Tennis",
    "31,4\"5,1 pm,Sunny,Soccer",
    "-5,90,7 am,Black Overcast,Football",
    "35,0,2 pm,Sunny,Football",
    "\"28.5\",\"60\",\"5 pm\",\"Partly Cloudy\",\"Soccer\"",
    "27,55,6 pm,Mostly Sunny,Football,extra",
    " 26 , 65 ,10 am,Sunny,Soccer",
    "3.1e1,45,1 pm,Sunny,Soccer",
};

// Row i of the batch (from 0): its id, `padding` bytes longer, and one of kRows.
std::string RowText(std::size_t i, std::size_t padding)
{
    return std::to_string(i) + std::string(padding, '-') + "," + kRows[(i * 7) % kRows.size()];
}

struct OrderCase {
    const char* name;
    BatchFormat format;
    unsigned threads;
    bool unbalancedEnd; // the input ends in a quote never closed
    std::size_t padding = 0; // long rows: fewer than a chunk's worth come in one read
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class LargeBatches : public ::testing::TestWithParam<OrderCase> { };

TEST_P(LargeBatches, KeepEveryRowInItsPlaceWithItsOwnResults)
{
    const OrderCase& c = GetParam();
    BatchOptions options;
    options.format = c.format;
    options.threads = c.threads;
    options.allErrors = true; // every row's message, to be checked in its place
    constexpr std::size_t kRowCount = 12000; // a dozen chunks and more

    std::string csv = kHeader;
    std::string expectedOut;
    std::string expectedErr = kWarning;
    int expectedStatus = ExitSuccess;
    long refused = 0;
    long line = 2;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const std::string row = RowText(i, c.padding);
        csv += row + "\n";
        // The row alone, as a small batch does it.
        const BatchRun alone = RunBatchOf(kHeader + row + "\n", options);
        ASSERT_NE(alone.status, ExitUsage) << alone.err;
        const std::size_t headerEnd = c.format == BatchFormat::Csv ? alone.out.find('\n') + 1 : 0;
        if (i == 0)
            expectedOut = alone.out.substr(0, headerEnd);
        expectedOut += alone.out.substr(headerEnd);
        std::string message = alone.err.substr(kWarning.size());
        if (!message.empty()) {
            const std::string summary = "pyrelle-calc: 1 of 1 rows refused\n";
            ASSERT_EQ(message.substr(message.size() - summary.size()), summary) << message;
            message.resize(message.size() - summary.size());
            ++refused;
            expectedStatus = ExitRefused;
            const std::string alonePlace = "row 1 (line 2)";
            const std::size_t at = message.find(alonePlace);
            ASSERT_NE(at, std::string::npos) << message;
            message.replace(at, alonePlace.size(),
                "row " + std::to_string(i + 1) + " (line " + std::to_string(line) + ")");
        }
        expectedErr += message;
        for (char ch : row)
            line += ch == '\n' ? 1 : 0;
        ++line;
    }
    if (c.unbalancedEnd) {
        csv += "31,\"45,1 pm,Sunny,Soccer\n" + RowText(0, c.padding) + "\n";
        expectedErr += "pyrelle-calc: rows.csv: lines " + std::to_string(line) + " to "
            + std::to_string(line + 1) + ": the quoted field opened on line " + std::to_string(line)
            + " is never closed (unbalanced quote); the rows from line " + std::to_string(line)
            + " on are not read\n";
        expectedStatus = ExitUsage;
    }
    if (refused > 0)
        expectedErr += "pyrelle-calc: " + std::to_string(refused) + " of "
            + std::to_string(kRowCount) + " rows refused\n";

    const BatchRun all = RunBatchOf(csv, options);
    EXPECT_EQ(all.status, expectedStatus);
    // Row by row, so that a fault shows where it is.
    std::size_t from = 0;
    std::size_t expectedFrom = 0;
    for (std::size_t row = 0; from < all.out.size() || expectedFrom < expectedOut.size(); ++row) {
        const std::size_t end = all.out.find('\n', from);
        const std::size_t expectedEnd = expectedOut.find('\n', expectedFrom);
        ASSERT_EQ(all.out.substr(from, end - from),
            expectedOut.substr(expectedFrom, expectedEnd - expectedFrom))
            << "output line " << row + 1;
        if (end == std::string::npos || expectedEnd == std::string::npos)
            break;
        from = end + 1;
        expectedFrom = expectedEnd + 1;
    }
    EXPECT_EQ(all.out, expectedOut);
    EXPECT_EQ(all.err, expectedErr);
}

INSTANTIATE_TEST_SUITE_P(Calc, LargeBatches,
    ::testing::Values(OrderCase { "CsvOnTwoThreads", BatchFormat::Csv, 2, false },
        OrderCase { "CsvOnOneThread", BatchFormat::Csv, 1, false },
        OrderCase { "CsvOnThreeThreads", BatchFormat::Csv, 3, false },
        OrderCase { "JsonLinesOnTwoThreads", BatchFormat::JsonLines, 2, false },
        OrderCase { "UnbalancedQuoteAfterManyChunks", BatchFormat::Csv, 2, true },
        OrderCase { "LongRowsOnTwoThreads", BatchFormat::Csv, 2, false, 150 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
