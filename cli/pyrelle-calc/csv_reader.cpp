#include "csv_reader.h"

#include <algorithm>
#include <cstring>

#include "text.h"

namespace pyrelle::calc {

namespace {

    constexpr std::size_t kReadSize = 64 * 1024;

    std::string sizeText(std::size_t bytes)
    {
        if (bytes % (1024 * 1024) == 0)
            return std::to_string(bytes / (1024 * 1024)) + " MiB";
        if (bytes % 1024 == 0)
            return std::to_string(bytes / 1024) + " KiB";
        return std::to_string(bytes) + " bytes";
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
    for (char c : { m_delimiter, '"', '\n' })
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
        while (m_filled > 0 && m_filled < 3) {
            const std::size_t more
                = m_input.read(m_buffer.data() + m_filled, m_buffer.size() - m_filled);
            if (more == 0)
                break;
            m_filled += more;
        }
        if (m_filled >= 3 && std::string_view(m_buffer.data(), 3) == "\xEF\xBB\xBF")
            m_position = 3;
    }
    if (m_filled == 0)
        m_atEnd = true;
    return m_position < m_filled;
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
    m_recordLine = m_line;
    m_problem = CsvProblem::None;
    m_problemField = 0;
    m_problemLength = 0;
    m_plainLine = {};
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
    if (m_fieldLength <= m_limits.field) {
        m_text.push_back(c);
        return;
    }
    if (m_fieldLength == m_limits.field + 1) {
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
    if (m_fieldLength >= m_limits.field || m_recordBytes >= m_limits.record)
        return;
    const std::size_t allowed = std::min(
        { m_filled - m_position, m_limits.field - m_fieldLength, m_limits.record - m_recordBytes });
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
    m_ends.push_back(m_text.size());
    m_fieldStart = m_text.size();
    m_fieldLength = 0;
    m_fieldQuoted = false;
}

bool CsvReader::isBlankRecord() const
{
    return m_ends.size() == 1 && !m_recordQuoted && m_problem == CsvProblem::None
        && trimBlanks(field(0)).empty();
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
    m_position += length + 1;
    ++m_line;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= length; ++i) {
        if (i == length || begin[i] == m_delimiter) {
            m_text.append(begin + from, i - from);
            m_ends.push_back(m_text.size());
            from = i + 1;
        }
    }
    // Echoed as it is (from the buffer, untouched until the next record), unless a carriage
    // return inside it would need quotes.
    if (std::memchr(begin, '\r', length) == nullptr)
        m_plainLine = std::string_view(begin, length);
    return true;
}

bool CsvReader::next()
{
    if (!m_fatal.empty())
        return false;
    for (;;) {
        startRecord();
        if (readPlainLine()) {
            if (!isBlankRecord())
                return true;
            continue;
        }
        State state = State::FieldStart;
        bool any = false;
        bool ended = false;
        // The carriage return of a CRLF line end belongs to no field.
        const auto endLine = [&] {
            if (state == State::Unquoted && m_fieldLength <= m_limits.field
                && m_text.size() > m_fieldStart && m_text.back() == '\r')
                m_text.pop_back();
            endField();
            ended = true;
        };
        while (!ended) {
            if (m_position == m_filled && !fill()) {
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
                endLine();
                break;
            }
            const char c = m_buffer[m_position++];
            any = true;
            if (++m_recordBytes > m_limits.record) {
                m_fatal = "line " + std::to_string(m_recordLine) + ": a row longer than "
                    + sizeText(m_limits.record)
                    + (state == State::Quoted ? " (is a quoted field never closed?)"
                                              : " (is this a CSV file?)")
                    + "; the rows from this line on are not read";
                return false;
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
                    ++m_line;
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
                    ++m_line;
                } else if (c == '\r') {
                    state = State::AfterClosingQuote;
                } else {
                    markProblem(CsvProblem::StrayQuote);
                    append(c);
                    state = State::Unquoted;
                }
                break;
            case State::AfterClosingQuote:
                if (c == '\n') {
                    endLine();
                    ++m_line;
                } else {
                    // A carriage return that does not end the line is text after the quote.
                    markProblem(CsvProblem::StrayQuote);
                    append('\r');
                    state = State::Unquoted;
                    --m_position;
                    --m_recordBytes;
                }
                break;
            }
        }
        if (!isBlankRecord())
            return true;
    }
}

} // namespace pyrelle::calc
