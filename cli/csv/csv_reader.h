#pragma once

// pyrelle-calc's CSV reader: one record at a time from an Input, in memory that does not grow with
// the number of rows. RFC 4180 quoting; a leading byte-order mark and blank lines are skipped;
// fields are given exactly as written (blanks included: it is for the caller to ignore them).
//
// Lines end in LF, CRLF or CR alone.
//
// A fault confined to one record is that record's problem, and reading goes on with the next:
// a quote inside an unquoted field or text after a closing quote (both kept as written), a field
// over the field limit (given empty), a record over the record limit (read to its end, given
// with no fields). A fault that leaves no telling where the next record starts ends the reading:
// a quoted field still open at the end of the input, a read error; so does an input in another
// encoding than UTF-8 (UTF-16, or a byte-order mark twice), which is refused at its start.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io.h"

namespace pyrelle::calc {

struct CsvLimits {
    std::size_t field = 64 * 1024;
    std::size_t record = 1024 * 1024;
};

enum class CsvProblem {
    None,
    StrayQuote, // a quote inside an unquoted field, or text after a closing quote
    FieldTooLong,
    RecordTooLong, // the record has no fields; problemLength() is its length
};

class CsvReader {
public:
    // `beforeWaiting` is called before each read of the input that may block (to flush what was
    // written so far); it may be null.
    CsvReader(Input& input, char delimiter, CsvLimits limits = {},
        void (*beforeWaiting)(void*) = nullptr, void* context = nullptr);

    // Which columns the field limit applies to (from 0): the others may be as long as a record.
    // Every column, unless this is called.
    void limitFields(std::vector<bool> limited);

    // Reads the next record: true when there is one, false at the end of the input or after a
    // fatal fault (fatal() then says what).
    bool next();

    std::size_t size() const { return m_ends.size(); }
    std::string_view field(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text).substr(begin, m_ends[i] - begin);
    }
    // The fields end to end, and where field i ends in them (to take a record whole).
    std::string_view fields() const { return m_text; }
    std::size_t fieldEnd(std::size_t i) const { return m_ends[i]; }
    // The record as written, its fields joined by the delimiter, when that is also how CSV
    // writes them (no quote, line break or carriage return in it); empty otherwise.
    std::string_view plainLine() const { return m_plainLine; }

    // The line on which the record starts, from 1.
    long line() const { return m_recordLine; }

    // This record's first problem, the field it is in (from 0) and, for a field too long, its
    // length in bytes.
    CsvProblem problem() const { return m_problem; }
    std::size_t problemField() const { return m_problemField; }
    std::size_t problemLength() const { return m_problemLength; }

    // Set when reading stopped early: the message, naming the line.
    const std::string& fatal() const { return m_fatal; }
    const CsvLimits& limits() const { return m_limits; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    bool fill();
    bool readPlainLine();
    void startRecord();
    void startField();
    bool skipLineFeedAfterReturn();
    void append(char c);
    void appendRun(bool quoted);
    void endField();
    bool isBlankRecord() const;
    void markProblem(CsvProblem problem);

    Input& m_input;
    char m_delimiter;
    CsvLimits m_limits;
    void (*m_beforeWaiting)(void*);
    void* m_context;

    // The bytes that end a run of plain text, outside quotes and inside them.
    bool m_endsUnquoted[256] = {};
    bool m_endsQuoted[256] = {};

    std::vector<bool> m_limited; // per column: the field limit applies
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_filled = 0;
    bool m_atEnd = false;
    bool m_started = false; // the byte-order mark is looked for once

    std::string m_text; // the record's fields, end to end
    std::string_view m_plainLine;
    std::vector<std::size_t> m_ends; // where each field ends in m_text
    std::size_t m_fieldStart = 0;
    std::size_t m_fieldLength = 0; // bytes of the current field, kept or not
    std::size_t m_fieldLimit = 0; // of the current field
    bool m_overlong = false; // the record is over the record limit
    bool m_afterReturn = false; // the last record ended in a carriage return
    bool m_fieldQuoted = false;
    bool m_recordQuoted = false;
    std::size_t m_recordBytes = 0;
    long m_line = 1; // the line being read
    long m_recordLine = 0;

    CsvProblem m_problem = CsvProblem::None;
    std::size_t m_problemField = 0;
    std::size_t m_problemLength = 0;
    std::string m_fatal;
};

} // namespace pyrelle::calc
