#pragma once

// How a batch writes its rows: the input's columns as given, one column per result, then the
// error; as CSV (quoted where a field needs it) or as one JSON object a row (results as numbers).
// Nothing here reads or calculates: the caller hands in a row's fields, its result texts and its
// error.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model_table.h"

namespace pyrelle::calc {

enum class BatchFormat {
    Csv,
    Tsv, // tab-separated; a tab, line break or backslash in a field is written escaped
    JsonLines,
};

// Appends to a string kept longer than its text: room is made ahead, in steps that grow by half,
// and a short text is copied without a call. The string is cut to its text at the end.
class Appender {
public:
    explicit Appender(std::string& text)
        : text_(text)
        , size_(text.size())
    {
    }
    ~Appender() { text_.resize(size_); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    Appender& operator+=(std::string_view text)
    {
        char* to = Room(text.size());
        if (text.size() <= 16) {
            for (char c : text)
                *to++ = c;
        } else {
            std::memcpy(to, text.data(), text.size());
        }
        size_ += text.size();
        return *this;
    }
    Appender& operator+=(char c)
    {
        *Room(1) = c;
        ++size_;
        return *this;
    }
    std::size_t Size() const { return size_; }
    // The string cut to its text, for functions that append to a string; Sync() after them.
    std::string& Exact()
    {
        text_.resize(size_);
        return text_;
    }
    void Sync() { size_ = text_.size(); }

private:
    char* Room(std::size_t bytes)
    {
        if (size_ + bytes > text_.size())
            text_.resize(std::max(size_ + bytes, text_.size() + text_.size() / 2 + 4096));
        return text_.data() + size_;
    }

    std::string& text_;
    std::size_t size_;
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

    std::string_view Field(std::size_t i) const
    {
        const std::size_t from = i == 0 ? begin : ends[i - 1];
        return std::string_view(text + from, ends[i] - from);
    }
};

class RowWriter {
public:
    // `header`: the input's column names; `results`: the result columns, in order.
    RowWriter(std::vector<std::string> header, std::vector<ResultSpec> results, BatchFormat format,
        char delimiter);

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
    std::vector<ResultSpec> results_;
    BatchFormat format_;
    char delimiter_;
    bool special_[256] = {}; // bytes that make a CSV field need quotes
    bool resultsPlain_ = false; // no result text can hold a special byte
    std::vector<std::string> keys_; // JSON keys, header and results, quoted
};

} // namespace pyrelle::calc
