#pragma once

// pyrelle-calc's command line: one reading from options, printed as a table or as JSON, or a whole
// CSV of readings (a file or standard input) written back as CSV or JSON lines with the results and
// an error column (see batch.h). Results go to standard output or to -o FILE, messages to `err`.
//
// Who turns what into what:
//   main.cpp        the process's streams → runCalc
//   calc_app        arguments → one reading or a batch; --help
//   batch           CSV rows in chunks → RowCalculator → row_writer, streamed; a large batch's
//                   chunks on other threads through ordered_pipeline, written in input order
//   row_writer      one row's fields, results and error → CSV or a JSON line
//   csv_reader      bytes → records, a fault in one record kept to that record
//   model_table     the models' inputs and results; one row's texts → engine → result texts
//   text, io        the number grammar, escaped excerpts; buffered reads and checked writes

#include <string>
#include <vector>

#include "batch.h"
#include "io.h"

namespace pyrelle::calc {

struct ModelSpec;

// Runs the command line `arguments` (the program name first); `standardInput` is read only for
// "--csv -". Returns the exit status; `out` has been flushed, and a failure to write it is
// reported on `err` with status 2.
int RunCalc(
    const std::vector<std::string>& arguments, Input& standardInput, Output& out, Output& err);

// What --help prints: usage, the models with their inputs and results, and the valid names.
std::string HelpText();
// What MODEL --help prints: usage, that model's inputs, results and names.
std::string HelpText(const ModelSpec& model);

} // namespace pyrelle::calc
