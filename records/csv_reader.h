#pragma once

// pyrelle-calc's CSV reader: one record at a time from an Input, in memory that does not grow with
// the number of rows. RFC 4180 quoting; a leading byte-order mark and blank lines are skipped;
// fields are given exactly as written (blanks included: it is for the caller to ignore them).
//
// Lines end in LF, CRLF or CR alone.
//
// A quote opens a quoted field only at the field's start: inside an unquoted field it is a
// character like any other (5" screen), as spreadsheet exports and Python's csv module write and
// read it. A quoted field follows RFC 4180 (its quotes doubled, line breaks kept).
//
// A fault confined to one record is that record's problem, and reading goes on with the next:
// text after a closing quote (kept as written), a field over the field limit (given empty), a
// record over the record limit (read to its end, given with no fields). A fault that leaves no
// telling where the next record starts ends the reading: a quoted field still open at the end of
// the input, a read error; so does an input in another encoding than UTF-8 (UTF-16, or a
// byte-order mark twice), which is refused at its start.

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
    StrayQuote, // text after a closing quote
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
    void LimitFields(std::vector<bool> limited);

    // Reads the next record: true when there is one, false at the end of the input or after a
    // fatal fault (fatal() then says what).
    bool Next();

    std::size_t Size() const { return ends_.size(); }
    std::string_view Field(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + gap_;
        return Fields().substr(begin, ends_[i] - begin);
    }
    // The record's text, where field i ends in it and what stands between two fields (to take
    // a record whole). A plain line is its own text, a delimiter after each field but the last
    // (gap 1); the fields of any other record stand end to end (gap 0).
    std::string_view Fields() const { return gap_ ? plainLine_ : std::string_view(text_); }
    std::size_t FieldEnd(std::size_t i) const { return ends_[i]; }
    std::size_t FieldGap() const { return gap_; }
    // The record as written, its fields joined by the delimiter, when that is also how CSV
    // writes them (no quote, line break or carriage return in it); empty otherwise.
    std::string_view PlainLine() const { return plainLine_; }

    // The line on which the record starts, from 1, and the one on which it ends (later when a
    // quoted field holds line breaks).
    long Line() const { return recordLine_; }
    long LastLine() const { return lastLine_; }

    // This record's first problem, the field it is in (from 0) and, for a field too long, its
    // length in bytes.
    CsvProblem Problem() const { return problem_; }
    std::size_t ProblemField() const { return problemField_; }
    std::size_t ProblemLength() const { return problemLength_; }

    // Set when reading stopped early: the message, naming the line.
    const std::string& Fatal() const { return fatal_; }
    const CsvLimits& Limits() const { return limits_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    enum class Read { Record, End, Fatal };

    bool Fill();
    bool ReadPlainLine();
    Read ReadRecord();
    Read AtEndOfInput();
    void TakeByte(char c);
    bool EndsField(char c);
    void StartRecord();
    void StartField();
    bool SkipLineFeedAfterReturn();
    void Append(char c);
    void AppendRun(bool quoted);
    void EndField();
    bool IsBlankRecord() const;
    void MarkProblem(CsvProblem problem);

    Input& input_;
    char delimiter_;
    CsvLimits limits_;
    void (*beforeWaiting_)(void*);
    void* context_;

    // The bytes that end a run of plain text, outside quotes and inside them.
    bool endsUnquoted_[256] = {};
    bool endsQuoted_[256] = {};

    std::vector<bool> limited_; // per column: the field limit applies
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool atEnd_ = false;
    bool started_ = false; // the byte-order mark is looked for once

    std::string text_; // the fields of a record that is not a plain line, end to end
    std::string_view plainLine_;
    std::vector<std::size_t> ends_; // where each field ends in Fields()
    std::size_t gap_ = 0; // bytes between two fields in Fields()
    std::size_t fieldStart_ = 0;
    std::size_t fieldLength_ = 0; // bytes of the current field, kept or not
    std::size_t fieldLimit_ = 0; // of the current field
    bool overlong_ = false; // the record is over the record limit
    bool afterReturn_ = false; // the last record ended in a carriage return
    bool fieldQuoted_ = false;
    bool recordQuoted_ = false;
    std::size_t recordBytes_ = 0;
    long line_ = 1; // the line being read
    long recordLine_ = 0;
    long lastLine_ = 0;
    // The record being read byte by byte: where it stands, whether it has a byte, whether its
    // line end was met, and the line its open quoted field started on.
    State state_ = State::FieldStart;
    bool any_ = false;
    bool ended_ = false;
    long quoteLine_ = 0;
    bool lineFeedLast_ = false; // the last byte read was a line feed

    CsvProblem problem_ = CsvProblem::None;
    std::size_t problemField_ = 0;
    std::size_t problemLength_ = 0;
    std::string fatal_;
};

} // namespace pyrelle::calc
