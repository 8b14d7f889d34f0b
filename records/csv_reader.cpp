#include "csv_reader.h"

#include <algorithm>
#include <cstring>

namespace pyrelle::calc {

namespace {

    constexpr std::size_t kReadSize = 64 * 1024;

    bool IsBlanks(std::string_view text)
    {
        return text.find_first_not_of(" \t") == std::string_view::npos;
    }

} // namespace

CsvReader::CsvReader(
    Input& input, char delimiter, CsvLimits limits, void (*beforeWaiting)(void*), void* context)
    : input_(input)
    , delimiter_(delimiter)
    , limits_(limits)
    , beforeWaiting_(beforeWaiting)
    , context_(context)
    , buffer_(kReadSize)
{
    for (char c : { delimiter_, '"', '\n', '\r' })
        endsUnquoted_[static_cast<unsigned char>(c)] = true;
    for (char c : { '"', '\n' })
        endsQuoted_[static_cast<unsigned char>(c)] = true;
}

bool CsvReader::Fill()
{
    if (atEnd_)
        return false;
    if (beforeWaiting_)
        beforeWaiting_(context_);
    position_ = 0;
    filled_ = input_.Read(buffer_.data(), buffer_.size());
    if (!started_) {
        started_ = true;
        // A pipe may hand over fewer bytes than the mark is long.
        while (filled_ > 0 && filled_ < 6) {
            const std::size_t more
                = input_.Read(buffer_.data() + filled_, buffer_.size() - filled_);
            if (more == 0)
                break;
            filled_ += more;
        }
        const std::string_view start(buffer_.data(), filled_);
        const auto startsWith
            = [&](std::string_view mark) { return start.substr(0, mark.size()) == mark; };
        if (startsWith("\xEF\xBB\xBF\xEF\xBB\xBF")) {
            fatal_ = "the input starts with two UTF-8 byte-order marks; remove one";
        } else if (startsWith("\xEF\xBB\xBF")) {
            position_ = 3;
        } else if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
            fatal_ = std::string("the input is UTF-16 (") + (start[0] == '\xFF' ? "little" : "big")
                + "-endian, by its byte-order mark), not UTF-8: convert it first, for example "
                  "with iconv -f UTF-16 -t UTF-8";
        } else if (filled_ >= 4 && (start[1] == '\0' && start[3] == '\0')) {
            fatal_ = "the input looks like UTF-16 (every second byte is zero), not UTF-8: "
                     "convert it first, for example with iconv -f UTF-16LE -t UTF-8";
        }
        if (!fatal_.empty()) {
            atEnd_ = true;
            filled_ = 0;
            return false;
        }
    }
    if (filled_ == 0)
        atEnd_ = true;
    return position_ < filled_;
}

void CsvReader::LimitFields(std::vector<bool> limited) { limited_ = std::move(limited); }

void CsvReader::StartField()
{
    const std::size_t column = ends_.size();
    fieldLimit_ = column < limited_.size() && !limited_[column] ? limits_.record : limits_.field;
}

void CsvReader::StartRecord()
{
    text_.clear();
    ends_.clear();
    gap_ = 0;
    fieldStart_ = 0;
    fieldLength_ = 0;
    fieldQuoted_ = false;
    recordQuoted_ = false;
    recordBytes_ = 0;
    overlong_ = false;
    recordLine_ = line_;
    problem_ = CsvProblem::None;
    problemField_ = 0;
    problemLength_ = 0;
    plainLine_ = {};
    StartField();
}

void CsvReader::MarkProblem(CsvProblem problem)
{
    if (problem_ != CsvProblem::None)
        return;
    problem_ = problem;
    problemField_ = ends_.size();
}

void CsvReader::Append(char c)
{
    ++fieldLength_;
    if (overlong_)
        return;
    if (fieldLength_ <= fieldLimit_) {
        text_.push_back(c);
        return;
    }
    if (fieldLength_ == fieldLimit_ + 1) {
        // Too long to be a reading: dropped whole, so that no part of it passes for one.
        text_.resize(fieldStart_);
        MarkProblem(CsvProblem::FieldTooLong);
    }
}

void CsvReader::AppendRun(bool quoted)
{
    // The rest of a field's plain text at once: up to the next quote or line feed (or, outside
    // quotes, delimiter), as far as the buffer and both limits allow (the byte-by-byte path
    // takes it from there, and checks the limits).
    if (fieldLength_ >= fieldLimit_ || recordBytes_ >= limits_.record)
        return;
    const std::size_t allowed = std::min(
        { filled_ - position_, fieldLimit_ - fieldLength_, limits_.record - recordBytes_ });
    const char* from = buffer_.data() + position_;
    const char* to = from;
    const char* end = from + allowed;
    const bool* ends = quoted ? endsQuoted_ : endsUnquoted_;
    while (to < end && !ends[static_cast<unsigned char>(*to)])
        ++to;
    const auto length = static_cast<std::size_t>(to - from);
    text_.append(from, length);
    lineFeedLast_ = lineFeedLast_ && length == 0;
    fieldLength_ += length;
    recordBytes_ += length;
    position_ += length;
}

void CsvReader::EndField()
{
    if (problem_ == CsvProblem::FieldTooLong && problemField_ == ends_.size())
        problemLength_ = fieldLength_;
    fieldLength_ = 0;
    fieldQuoted_ = false;
    if (overlong_)
        return; // its fields are not kept
    ends_.push_back(text_.size());
    fieldStart_ = text_.size();
    StartField();
}

bool CsvReader::IsBlankRecord() const
{
    return ends_.size() == 1 && !recordQuoted_ && problem_ == CsvProblem::None
        && IsBlanks(Field(0));
}

bool CsvReader::ReadPlainLine()
{
    // Most records are one line without a quote, whole in the buffer: split at once.
    const char* begin = buffer_.data() + position_;
    const auto available = filled_ - position_;
    const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
    if (!lineEnd)
        return false;
    auto length = static_cast<std::size_t>(lineEnd - begin);
    if (length > limits_.field || length >= limits_.record)
        return false;
    const std::size_t lineLength = length;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    // The fields are read where they stand, split at the delimiters. A quote, or a carriage
    // return alone (which ends a line too), sends the line to the byte-by-byte path.
    for (std::size_t i = 0; i < length; ++i) {
        const char c = begin[i];
        if (endsUnquoted_[static_cast<unsigned char>(c)]) {
            if (c != delimiter_ || c == '"' || c == '\r') {
                ends_.clear();
                return false;
            }
            ends_.push_back(i);
        }
    }
    ends_.push_back(length);
    gap_ = 1;
    position_ += lineLength + 1;
    ++line_;
    // Echoed as it is (from the buffer, untouched until the next record).
    plainLine_ = std::string_view(begin, length);
    return true;
}

bool CsvReader::SkipLineFeedAfterReturn()
{
    if (!afterReturn_)
        return true;
    if (position_ == filled_ && !Fill())
        return fatal_.empty() && !input_.Failed();
    afterReturn_ = false;
    if (buffer_[position_] == '\n')
        ++position_;
    return true;
}

bool CsvReader::EndsField(char c)
{
    // Outside quotes a delimiter ends the field and a line end (LF, CR or CRLF) the record.
    if (c == delimiter_) {
        EndField();
        state_ = State::FieldStart;
        return true;
    }
    if (c != '\n' && c != '\r')
        return false;
    EndField();
    ended_ = true;
    ++line_;
    if (c == '\r')
        afterReturn_ = true; // its line feed, if one follows, belongs to it
    return true;
}

void CsvReader::TakeByte(char c)
{
    any_ = true;
    lineFeedLast_ = c == '\n';
    if (++recordBytes_ > limits_.record && !overlong_) {
        // Not kept, but read to its end: the next record starts after it.
        overlong_ = true;
        problem_ = CsvProblem::RecordTooLong;
        problemField_ = ends_.size();
        text_.clear();
        ends_.clear();
    }
    switch (state_) {
    case State::FieldStart:
        if (c == '"') {
            fieldQuoted_ = true;
            recordQuoted_ = true;
            quoteLine_ = line_;
            state_ = State::Quoted;
            break;
        }
        state_ = State::Unquoted;
        [[fallthrough]];
    case State::Unquoted:
        // A quote here is a character of the field (5" screen).
        if (!EndsField(c)) {
            Append(c);
            AppendRun(false);
        }
        break;
    case State::Quoted:
        if (c == '"') {
            state_ = State::QuoteInQuoted;
        } else {
            if (c == '\n')
                ++line_;
            Append(c);
            AppendRun(true);
        }
        break;
    case State::QuoteInQuoted:
        if (c == '"') {
            Append('"');
            state_ = State::Quoted;
        } else if (!EndsField(c)) {
            MarkProblem(CsvProblem::StrayQuote);
            Append(c);
            state_ = State::Unquoted;
        }
        break;
    }
}

CsvReader::Read CsvReader::AtEndOfInput()
{
    if (!fatal_.empty())
        return Read::Fatal;
    if (input_.Failed()) {
        fatal_ = input_.Error();
        return Read::Fatal;
    }
    if (state_ == State::Quoted) {
        // Most often a quote that opened a field by mistake: it took every line after it.
        const std::string opened = std::to_string(quoteLine_);
        // The input's last line, when it ends in a line break, is the one before line_.
        const long last = lineFeedLast_ ? line_ - 1 : line_;
        fatal_ = (quoteLine_ == last ? "line " + opened
                                     : "lines " + opened + " to " + std::to_string(last))
            + ": the quoted field opened on line " + opened
            + " is never closed (unbalanced quote); the rows from line "
            + std::to_string(recordLine_) + " on are not read";
        return Read::Fatal;
    }
    if (!any_)
        return Read::End;
    EndField();
    return Read::Record;
}

CsvReader::Read CsvReader::ReadRecord()
{
    state_ = State::FieldStart;
    any_ = false;
    ended_ = false;
    while (!ended_) {
        if (position_ == filled_ && !Fill()) {
            const Read read = AtEndOfInput();
            if (read != Read::Record)
                return read;
            break;
        }
        TakeByte(buffer_[position_++]);
    }
    lastLine_ = ended_ ? line_ - 1 : line_;
    return Read::Record;
}

bool CsvReader::Next()
{
    if (!fatal_.empty())
        return false;
    for (;;) {
        // The line feed of a CRLF line end that ended the record before.
        if (!SkipLineFeedAfterReturn() && !fatal_.empty())
            return false;
        StartRecord();
        if (ReadPlainLine()) {
            lastLine_ = recordLine_;
            if (!IsBlankRecord())
                return true;
            continue;
        }
        if (ReadRecord() != Read::Record)
            return false;
        if (overlong_) {
            problemLength_ = recordBytes_ - (ended_ ? 1 : 0); // without its line end
            text_.clear();
            ends_.clear();
            return true;
        }
        if (!IsBlankRecord())
            return true;
    }
}

} // namespace pyrelle::calc
