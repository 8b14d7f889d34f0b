#pragma once

// How a batch writes its rows: the input's columns as given, one column per result, then the
// error; as CSV (quoted where a field needs it) or as one JSON object a row (results as numbers).
// Nothing here reads or calculates: the caller hands in a row's fields, its result texts and its
// error.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "appender.h"
#include "model_table.h"

namespace pyrelle::calc {

enum class BatchFormat {
    Csv,
    Tsv, // tab-separated; a tab, line break or backslash in a field is written escaped
    JsonLines,
};

// One input row's fields as the reader gave them: field i runs from where field i - 1 ends (the
// first from `begin`) to ends[i], in `text`.
struct RowFields {
    const char* text = nullptr;
    std::size_t begin = 0;
    const std::size_t* ends = nullptr;
    std::size_t count = 0;
    // No field needs quotes: written as the fields joined by the delimiter.
    bool plain = false;
    // Bytes between two fields in `text`: 1 when the fields stand in their line, each but the
    // last followed by its delimiter, 0 when they stand end to end.
    std::size_t gap = 0;

    std::string_view Field(std::size_t i) const
    {
        const std::size_t from = i == 0 ? begin : ends[i - 1] + gap;
        return std::string_view(text + from, ends[i] - from);
    }
};

class RowWriter {
public:
    // `header`: the input's column names as written out; `results`: the result columns, in
    // order, those `leftOut` marks not written (rows still hand in a value for each).
    RowWriter(std::vector<std::string> header, std::vector<ResultSpec> results, BatchFormat format,
        char delimiter, std::vector<bool> leftOut = {});

    // The first line of CSV output; JSON lines have none (the empty text).
    std::string HeaderLine() const;

    // Appends one row: its fields (a ragged row's echoed as far as the header goes, blanks after
    // a short one), `values` (one per result; ignored for a refused row, whose results are
    // empty) and its error (empty for a calculated row).
    void AppendRow(Appender& line, const RowFields& fields,
        const std::vector<std::string_view>& values, bool calculated, std::string_view error) const;

    const std::vector<std::string>& Header() const { return header_; }
    BatchFormat Format() const { return format_; }

private:
    bool NeedsQuotes(std::string_view field) const;
    void AppendCsvField(Appender& line, std::string_view field) const;
    void AppendCsvField(std::string& line, std::string_view field) const;

    std::vector<std::string> header_;
    std::vector<ResultSpec> results_; // those written
    std::vector<std::size_t> valueOf_; // per result written, its place among a row's values
    BatchFormat format_;
    char delimiter_;
    bool special_[256] = {}; // bytes that make a CSV field need quotes
    bool resultsPlain_ = false; // no result text can hold a special byte
    // JSON keys of the header, the results and the error, quoted, each with "{" or "," before it
    // and ":" after it.
    std::vector<std::string> keys_;
    std::size_t keysSize_ = 0; // their bytes together
};

} // namespace pyrelle::calc
