#pragma once

// pyrelle-calc's batch (--csv): a CSV of readings in, one output row per input row out, as CSV or
// as JSON lines. Streaming: rows are read, calculated and written as they come, so the memory does
// not grow with the rows and the first results appear at once.
//
// The header is checked before anything is written: it must name the model's inputs (each once),
// by their own names or as --column maps them (a mapping outranks an input's own name); other
// columns are passed through unchanged, with one warning. No two output columns share a name. A row
// at fault (a bad value, a ragged row, text after a closing quote, an oversize input field, a row
// over the size limit) gets an error and empty results, and the rows after it go on. A fault that
// leaves no telling where the next row starts (an unbalanced quote at the end, a read error) ends
// the batch after the rows before it.
//
// A large batch is calculated on other threads while its next rows are read, in chunks of rows, a
// few chunks at a time; its output and messages are the same, byte by byte and in the same order.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "csv_reader.h"
#include "io.h"
#include "row_writer.h"

namespace pyrelle::calc {

struct ModelSpec;

enum ExitStatus {
    ExitSuccess = 0, // every reading was calculated
    ExitRefused = 1, // a reading (or a row of a batch) was missing, malformed or refused
    ExitUsage = 2, // a bad command line or header, an unreadable input, output that could not be
                   // written, or a batch cut short
};

// Refused rows named one by one on the error output, unless every one is asked for: a million bad
// rows would otherwise bury the summary under a flood of messages.
constexpr long kRowMessages = 100;

struct BatchOptions {
    BatchFormat format = BatchFormat::Csv;
    char delimiter = ','; // of the input, and of CSV output unless outputDelimiter says
    std::optional<char> outputDelimiter;
    CsvLimits limits;
    // Header names of inputs (--column INPUT=NAME): the input, the name; other inputs go by
    // their own names. Names match whatever their case and surrounding blanks.
    std::vector<std::pair<std::string, std::string>> columns;
    // The inputs have no header row: `names` names their columns.
    bool noHeader = false;
    std::vector<std::string> names;
    bool quiet = false; // no message per refused row, only the summary
    // A message for every refused row; otherwise for the first kRowMessages, and the summary
    // counts the others.
    bool allErrors = false;
    long maxErrors = 0; // stop after this many refused rows (cut short: exit 2); 0: never
    // Threads that calculate the rows of a large batch beside the one reading them; 0: one per
    // core, at most two. A small batch is done on the calling thread alone.
    unsigned threads = 0;
};

// Runs the batch over `inputs` in turn, each with its own header (all equal), into one output;
// messages go to `err`, each starting "pyrelle-calc: " and naming the input, and a run that
// refused rows ends with "N of M rows refused". Returns the exit status. `out` is flushed; a
// failure to write it ends the run with status 2 (quietly when its reader went away).
int RunBatch(const ModelSpec& model, const std::vector<Input*>& inputs, Output& out, Output& err,
    const BatchOptions& options);
int RunBatch(
    const ModelSpec& model, Input& input, Output& out, Output& err, const BatchOptions& options);

// "pyrelle-calc: <message>\n" on `err`, flushed.
void Complain(Output& err, std::string_view message);

// Flushes `out`; when that fails, says so on `err` (once, however often it is asked) and gives
// false.
bool FlushOrComplain(Output& out, Output& err);

} // namespace pyrelle::calc
