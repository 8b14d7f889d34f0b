#pragma once

// The readings log written out: the Readings Log screen's CSV and `pyrelle-calc log` alike, with
// the columns of models/readings_log_columns.h. A text cell that a spreadsheet would run as a
// formula (beginning with =, +, -, @, a tab or a carriage return) is written with a leading
// apostrophe in CSV; numbers ("-3.5") are written as they are. An entry whose values cannot be
// read is left out and named; the export goes on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/log_store.h"

namespace pyrelle::records {

enum class ExportFormat { Csv, Jsonl };

// The members of a JSON object whose values are texts or numbers, name and text (a number as
// written, a nested value as its JSON), in file order; false when `json` is no such object.
bool ReadFlatObject(std::string_view json, std::vector<std::pair<std::string, std::string>>& out);

// The cell as it may go into a spreadsheet: a leading apostrophe before =, +, -, @, a tab or a
// carriage return, unless the whole cell is a number.
std::string GuardedCell(std::string_view text);

// `text` as one CSV field: guarded, then quoted when it holds a comma, quote or line break.
void AppendCsvCell(std::string& out, std::string_view text);

// The export's column names, in order.
std::vector<std::string> ExportColumns();

// The export's cells of one entry, in ExportColumns' order: values lose the screens' leading
// blank; where a name is both an input and a result (the sling's humidity), the result. False,
// with the reason, when its inputs or results are not readable.
bool ExportCells(const LogRow& row, std::vector<std::string>& cells, std::string& problem);

struct ExportSummary {
    std::size_t written = 0;
    std::vector<std::string> problems; // one per entry left out: "entry 7 (2026-07-04T...): ..."
    bool complete = true; // false when reading the log failed part way
    std::string cause; // why, when not complete
};

// Writes the entries the query keeps, oldest first, the CSV header first; `write` takes each
// piece of text in order.
ExportSummary ExportLog(LogStore& store, const LogQuery& query, ExportFormat format,
    const std::function<void(std::string_view)>& write);

} // namespace pyrelle::records
