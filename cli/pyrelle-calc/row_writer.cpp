#include "row_writer.h"

#include <cctype>
#include <utility>

#include "json_text.h"

namespace pyrelle::calc {

RowWriter::RowWriter(std::vector<std::string> header, std::vector<ResultSpec> results,
    BatchFormat format, char delimiter, std::vector<bool> leftOut)
    : header_(std::move(header))
    , format_(format)
    , delimiter_(delimiter)
{
    for (std::size_t r = 0; r < results.size(); ++r) {
        if (r < leftOut.size() && leftOut[r])
            continue;
        results_.push_back(std::move(results[r]));
        valueOf_.push_back(r);
    }
    if (format_ == BatchFormat::Tsv)
        delimiter_ = '\t';
    for (char c : { delimiter_, '"', '\n', '\r' })
        special_[static_cast<unsigned char>(c)] = true;
    // Results are digits, points, signs, "E", names and ";" between document names: with any
    // other delimiter they never need quotes, and are written without a look.
    resultsPlain_ = std::string_view("0123456789.-+E;X ").find(delimiter_) == std::string_view::npos
        && !std::isalpha(static_cast<unsigned char>(delimiter_));
    if (format_ == BatchFormat::JsonLines) {
        // Each key with what goes before and after it: "{" before the first, "," before the
        // others, ":" after all.
        const auto addKey = [this](std::string_view name) {
            keys_.emplace_back(keys_.empty() ? "{" : ",");
            AppendJsonString(keys_.back(), name);
            keys_.back() += ':';
        };
        for (const std::string& name : header_)
            addKey(name);
        for (const ResultSpec& result : results_)
            addKey(result.name);
        addKey("error");
        for (const std::string& key : keys_)
            keysSize_ += key.size();
    }
}

bool RowWriter::NeedsQuotes(std::string_view field) const
{
    for (char c : field) {
        if (special_[static_cast<unsigned char>(c)])
            return true;
    }
    return false;
}

void RowWriter::AppendCsvField(Appender& line, std::string_view field) const
{
    if (format_ == BatchFormat::Tsv) {
        for (char c : field) {
            const char* escaped = c == '\t' ? "\\t"
                : c == '\n'                 ? "\\n"
                : c == '\r'                 ? "\\r"
                : c == '\\'                 ? "\\\\"
                                            : nullptr;
            if (escaped)
                line += std::string_view(escaped, 2);
            else
                line += c;
        }
        return;
    }
    if (!NeedsQuotes(field)) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

void RowWriter::AppendCsvField(std::string& line, std::string_view field) const
{
    Appender appender(line);
    AppendCsvField(appender, field);
}

std::string RowWriter::HeaderLine() const
{
    if (format_ == BatchFormat::JsonLines)
        return {};
    std::string line;
    for (std::size_t c = 0; c < header_.size(); ++c) {
        if (c > 0)
            line += delimiter_;
        AppendCsvField(line, header_[c]);
    }
    for (const ResultSpec& result : results_) {
        line += delimiter_;
        AppendCsvField(line, result.name);
    }
    line += delimiter_;
    line += "error\n";
    return line;
}

void RowWriter::AppendRow(Appender& line, const RowFields& fields,
    const std::vector<std::string_view>& values, bool calculated, std::string_view error) const
{
    const auto echoed
        = [&](std::size_t c) { return c < fields.count ? fields.Field(c) : std::string_view(); };
    const auto value
        = [&](std::size_t r) { return calculated ? values[valueOf_[r]] : std::string_view(); };
    if (format_ == BatchFormat::JsonLines) {
        // The most it can take: each field escaped byte by byte, six bytes for one.
        std::size_t most = keysSize_ + 8 * keys_.size() + 6 * error.size() + 16;
        if (fields.count > 0)
            most += 6 * (fields.ends[fields.count - 1] - fields.begin);
        if (calculated) {
            for (std::size_t r = 0; r < results_.size(); ++r)
                most += 6 * values[valueOf_[r]].size();
        }
        RoomWriter out { line.Begin(most) };
        std::size_t k = 0;
        for (std::size_t c = 0; c < header_.size(); ++c, ++k) {
            out += keys_[k];
            json::AppendString(out, echoed(c));
        }
        for (std::size_t r = 0; r < results_.size(); ++r, ++k) {
            out += keys_[k];
            json::AppendValue(out, value(r), results_[r].kind);
        }
        out += keys_[k];
        if (calculated)
            out += std::string_view("null");
        else
            json::AppendString(out, error);
        out += std::string_view("}\n");
        line.Commit(out.to);
        return;
    }
    if (fields.plain && fields.count > 0 && fields.count == header_.size() && calculated
        && resultsPlain_) {
        // The common row, nothing to quote: its size is known, so room is made once. Fields
        // that stand in their line with this delimiter between them go in one step.
        const std::string_view echoed(
            fields.text + fields.begin, fields.ends[fields.count - 1] - fields.begin);
        const bool asOneText = fields.gap == 1;
        std::size_t size = echoed.size() + (asOneText ? 0 : fields.count - 1);
        size += results_.size() + 2;
        for (std::size_t r = 0; r < results_.size(); ++r)
            size += values[valueOf_[r]].size();
        char* to = line.Extend(size);
        const auto put = [&to](std::string_view text) {
            Copy(to, text);
            to += text.size();
        };
        if (asOneText) {
            put(echoed);
        } else {
            put(fields.Field(0));
            for (std::size_t c = 1; c < fields.count; ++c) {
                *to++ = delimiter_;
                put(fields.Field(c));
            }
        }
        for (std::size_t r = 0; r < results_.size(); ++r) {
            *to++ = delimiter_;
            put(values[valueOf_[r]]);
        }
        *to++ = delimiter_;
        *to = '\n';
        return;
    }
    if (fields.plain && fields.count == header_.size()) {
        // As written: no field of it needs quotes.
        for (std::size_t c = 0; c < fields.count; ++c) {
            if (c > 0)
                line += delimiter_;
            line += fields.Field(c);
        }
    } else {
        for (std::size_t c = 0; c < header_.size(); ++c) {
            if (c > 0)
                line += delimiter_;
            AppendCsvField(line, echoed(c));
        }
    }
    for (std::size_t r = 0; r < results_.size(); ++r) {
        line += delimiter_;
        if (resultsPlain_)
            line += value(r);
        else
            AppendCsvField(line, value(r));
    }
    line += delimiter_;
    AppendCsvField(line, error);
    line += '\n';
}

} // namespace pyrelle::calc
