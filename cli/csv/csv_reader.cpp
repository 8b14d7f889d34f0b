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
    : m_input(input)
    , m_delimiter(delimiter)
    , m_limits(limits)
    , m_beforeWaiting(beforeWaiting)
    , m_context(context)
    , m_buffer(kReadSize)
{
    for (char c : { m_delimiter, '"', '\n', '\r' })
        m_endsUnquoted[static_cast<unsigned char>(c)] = true;
    for (char c : { '"', '\n' })
        m_endsQuoted[static_cast<unsigned char>(c)] = true;
}

bool CsvReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_beforeWaiting)
        m_beforeWaiting(m_context);
    m_position = 0;
    m_filled = m_input.read(m_buffer.data(), m_buffer.size());
    if (!m_started) {
        m_started = true;
        // A pipe may hand over fewer bytes than the mark is long.
        while (m_filled > 0 && m_filled < 6) {
            const std::size_t more
                = m_input.read(m_buffer.data() + m_filled, m_buffer.size() - m_filled);
            if (more == 0)
                break;
            m_filled += more;
        }
        const std::string_view start(m_buffer.data(), m_filled);
        const auto startsWith
            = [&](std::string_view mark) { return start.substr(0, mark.size()) == mark; };
        if (startsWith("\xEF\xBB\xBF\xEF\xBB\xBF")) {
            m_fatal = "the input starts with two UTF-8 byte-order marks; remove one";
        } else if (startsWith("\xEF\xBB\xBF")) {
            m_position = 3;
        } else if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
            m_fatal = std::string("the input is UTF-16 (") + (start[0] == '\xFF' ? "little" : "big")
                + "-endian, by its byte-order mark), not UTF-8: convert it first, for example "
                  "with iconv -f UTF-16 -t UTF-8";
        } else if (m_filled >= 4 && (start[1] == '\0' && start[3] == '\0')) {
            m_fatal = "the input looks like UTF-16 (every second byte is zero), not UTF-8: "
                      "convert it first, for example with iconv -f UTF-16LE -t UTF-8";
        }
        if (!m_fatal.empty()) {
            m_atEnd = true;
            m_filled = 0;
            return false;
        }
    }
    if (m_filled == 0)
        m_atEnd = true;
    return m_position < m_filled;
}

void CsvReader::limitFields(std::vector<bool> limited) { m_limited = std::move(limited); }

void CsvReader::startField()
{
    const std::size_t column = m_ends.size();
    m_fieldLimit
        = column < m_limited.size() && !m_limited[column] ? m_limits.record : m_limits.field;
}

void CsvReader::startRecord()
{
    m_text.clear();
    m_ends.clear();
    m_fieldStart = 0;
    m_fieldLength = 0;
    m_fieldQuoted = false;
    m_recordQuoted = false;
    m_recordBytes = 0;
    m_overlong = false;
    m_recordLine = m_line;
    m_problem = CsvProblem::None;
    m_problemField = 0;
    m_problemLength = 0;
    m_plainLine = {};
    startField();
}

void CsvReader::markProblem(CsvProblem problem)
{
    if (m_problem != CsvProblem::None)
        return;
    m_problem = problem;
    m_problemField = m_ends.size();
}

void CsvReader::append(char c)
{
    ++m_fieldLength;
    if (m_overlong)
        return;
    if (m_fieldLength <= m_fieldLimit) {
        m_text.push_back(c);
        return;
    }
    if (m_fieldLength == m_fieldLimit + 1) {
        // Too long to be a reading: dropped whole, so that no part of it passes for one.
        m_text.resize(m_fieldStart);
        markProblem(CsvProblem::FieldTooLong);
    }
}

void CsvReader::appendRun(bool quoted)
{
    // The rest of a field's plain text at once: up to the next quote or line feed (or, outside
    // quotes, delimiter), as far as the buffer and both limits allow (the byte-by-byte path
    // takes it from there, and checks the limits).
    if (m_fieldLength >= m_fieldLimit || m_recordBytes >= m_limits.record)
        return;
    const std::size_t allowed = std::min(
        { m_filled - m_position, m_fieldLimit - m_fieldLength, m_limits.record - m_recordBytes });
    const char* from = m_buffer.data() + m_position;
    const char* to = from;
    const char* end = from + allowed;
    const bool* ends = quoted ? m_endsQuoted : m_endsUnquoted;
    while (to < end && !ends[static_cast<unsigned char>(*to)])
        ++to;
    const auto length = static_cast<std::size_t>(to - from);
    m_text.append(from, length);
    m_fieldLength += length;
    m_recordBytes += length;
    m_position += length;
}

void CsvReader::endField()
{
    if (m_problem == CsvProblem::FieldTooLong && m_problemField == m_ends.size())
        m_problemLength = m_fieldLength;
    m_fieldLength = 0;
    m_fieldQuoted = false;
    if (m_overlong)
        return; // its fields are not kept
    m_ends.push_back(m_text.size());
    m_fieldStart = m_text.size();
    startField();
}

bool CsvReader::isBlankRecord() const
{
    return m_ends.size() == 1 && !m_recordQuoted && m_problem == CsvProblem::None
        && IsBlanks(field(0));
}

bool CsvReader::readPlainLine()
{
    // Most records are one line without a quote, whole in the buffer: split at once.
    const char* begin = m_buffer.data() + m_position;
    const auto available = m_filled - m_position;
    const auto* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
    if (!lineEnd)
        return false;
    auto length = static_cast<std::size_t>(lineEnd - begin);
    if (length > m_limits.field || length >= m_limits.record
        || std::memchr(begin, '"', length) != nullptr)
        return false;
    const std::size_t lineLength = length;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    // A carriage return alone ends a line too: such a line is split by the byte-by-byte path.
    if (std::memchr(begin, '\r', length) != nullptr)
        return false;
    m_position += lineLength + 1;
    ++m_line;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= length; ++i) {
        if (i == length || begin[i] == m_delimiter) {
            m_text.append(begin + from, i - from);
            m_ends.push_back(m_text.size());
            from = i + 1;
        }
    }
    // Echoed as it is (from the buffer, untouched until the next record).
    m_plainLine = std::string_view(begin, length);
    return true;
}

bool CsvReader::skipLineFeedAfterReturn()
{
    if (!m_afterReturn)
        return true;
    if (m_position == m_filled && !fill())
        return m_fatal.empty() && !m_input.failed();
    m_afterReturn = false;
    if (m_buffer[m_position] == '\n')
        ++m_position;
    return true;
}

bool CsvReader::next()
{
    if (!m_fatal.empty())
        return false;
    for (;;) {
        // The line feed of a CRLF line end that ended the record before.
        if (!skipLineFeedAfterReturn() && !m_fatal.empty())
            return false;
        startRecord();
        if (readPlainLine()) {
            if (!isBlankRecord())
                return true;
            continue;
        }
        State state = State::FieldStart;
        bool any = false;
        bool ended = false;
        const auto endLine = [&] {
            endField();
            ended = true;
            ++m_line;
        };
        while (!ended) {
            if (m_position == m_filled && !fill()) {
                if (!m_fatal.empty())
                    return false;
                if (m_input.failed()) {
                    m_fatal = m_input.error();
                    return false;
                }
                if (state == State::Quoted) {
                    m_fatal = "line " + std::to_string(m_recordLine)
                        + ": a quoted field is never closed (unbalanced quote); the rows "
                          "from this line on are not read";
                    return false;
                }
                if (!any)
                    return false;
                endField();
                break;
            }
            const char c = m_buffer[m_position++];
            any = true;
            if (++m_recordBytes > m_limits.record && !m_overlong) {
                // Not kept, but read to its end: the next record starts after it.
                m_overlong = true;
                m_problem = CsvProblem::RecordTooLong;
                m_problemField = m_ends.size();
                m_text.clear();
                m_ends.clear();
            }
            switch (state) {
            case State::FieldStart:
                if (c == '"') {
                    m_fieldQuoted = true;
                    m_recordQuoted = true;
                    state = State::Quoted;
                    break;
                }
                state = State::Unquoted;
                [[fallthrough]];
            case State::Unquoted:
                if (c == m_delimiter) {
                    endField();
                    state = State::FieldStart;
                } else if (c == '\n') {
                    endLine();
                } else if (c == '\r') {
                    endLine();
                    m_afterReturn = true;
                } else {
                    if (c == '"')
                        markProblem(CsvProblem::StrayQuote);
                    append(c);
                    appendRun(false);
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    if (c == '\n')
                        ++m_line;
                    append(c);
                    appendRun(true);
                }
                break;
            case State::QuoteInQuoted:
                if (c == '"') {
                    append('"');
                    state = State::Quoted;
                } else if (c == m_delimiter) {
                    endField();
                    state = State::FieldStart;
                } else if (c == '\n') {
                    endLine();
                } else if (c == '\r') {
                    endLine();
                    m_afterReturn = true;
                } else {
                    markProblem(CsvProblem::StrayQuote);
                    append(c);
                    state = State::Unquoted;
                }
                break;
            }
        }
        if (m_overlong) {
            m_problemLength = m_recordBytes - (ended ? 1 : 0); // without its line end
            m_text.clear();
            m_ends.clear();
            return true;
        }
        if (!isBlankRecord())
            return true;
    }
}

} // namespace pyrelle::calc
