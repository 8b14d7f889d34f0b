#include "records/log_export.h"

#include "models/readings_log_columns.h"

#include <charconv>
#include <unordered_map>

namespace pyrelle::records {

namespace {
    class JsonCursor {
    public:
        explicit JsonCursor(std::string_view text)
            : text_(text)
        {
        }
        void SkipBlanks()
        {
            while (at_ < text_.size()
                && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'
                    || text_[at_] == '\r'))
                ++at_;
        }
        bool Take(char c)
        {
            SkipBlanks();
            if (at_ < text_.size() && text_[at_] == c) {
                ++at_;
                return true;
            }
            return false;
        }
        bool AtEnd()
        {
            SkipBlanks();
            return at_ == text_.size();
        }
        char Peek()
        {
            SkipBlanks();
            return at_ < text_.size() ? text_[at_] : '\0';
        }

        bool String(std::string& out)
        {
            if (!Take('"'))
                return false;
            out.clear();
            while (at_ < text_.size()) {
                const char c = text_[at_++];
                if (c == '"')
                    return true;
                if (static_cast<unsigned char>(c) < 0x20)
                    return false;
                if (c != '\\') {
                    out += c;
                    continue;
                }
                if (at_ >= text_.size())
                    return false;
                const char escape = text_[at_++];
                switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex(code))
                        return false;
                    if (code >= 0xD800 && code < 0xDC00) {
                        unsigned low = 0;
                        if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u')
                            return false;
                        at_ += 2;
                        if (!Hex(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return false;
                }
            }
            return false;
        }

        // A number, true, false or null as written (null as ""), or a nested value as its JSON.
        bool Other(std::string& out)
        {
            SkipBlanks();
            const std::size_t start = at_;
            const char first = Peek();
            if (first == '{' || first == '[') {
                int depth = 0;
                bool inString = false;
                for (; at_ < text_.size(); ++at_) {
                    const char c = text_[at_];
                    if (inString) {
                        if (c == '\\')
                            ++at_;
                        else if (c == '"')
                            inString = false;
                    } else if (c == '"') {
                        inString = true;
                    } else if (c == '{' || c == '[') {
                        ++depth;
                    } else if ((c == '}' || c == ']') && --depth == 0) {
                        ++at_;
                        out.assign(text_.substr(start, at_ - start));
                        return true;
                    }
                }
                return false;
            }
            while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ' '
                && text_[at_] != '\n' && text_[at_] != '\t' && text_[at_] != '\r')
                ++at_;
            const std::string_view word = text_.substr(start, at_ - start);
            if (word == "null") {
                out.clear();
                return true;
            }
            if (word == "true" || word == "false") {
                out.assign(word);
                return true;
            }
            double number = 0;
            const char* begin = word.data();
            const char* end = word.data() + word.size();
            if (word.empty() || !(word[0] == '-' || (word[0] >= '0' && word[0] <= '9')))
                return false;
            const auto [stop, error] = std::from_chars(begin, end, number);
            if (error != std::errc() || stop != end)
                return false;
            out.assign(word);
            return true;
        }

    private:
        bool Hex(unsigned& code)
        {
            if (at_ + 4 > text_.size())
                return false;
            code = 0;
            for (int i = 0; i < 4; ++i) {
                const char c = text_[at_++];
                code <<= 4;
                if (c >= '0' && c <= '9')
                    code |= unsigned(c - '0');
                else if (c >= 'a' && c <= 'f')
                    code |= unsigned(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    code |= unsigned(c - 'A' + 10);
                else
                    return false;
            }
            return true;
        }
        static void AppendUtf8(std::string& out, unsigned code)
        {
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xF0 | (code >> 18));
                out += char(0x80 | ((code >> 12) & 0x3F));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
        }

        std::string_view text_;
        std::size_t at_ = 0;
    };

    bool IsNumber(std::string_view text)
    {
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            text.remove_prefix(1);
        if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
            return false;
        double number = 0;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc() && stop == text.data() + text.size();
    }

    std::string_view Trimmed(std::string_view text)
    {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }

    void AppendJsonString(std::string& out, std::string_view text)
    {
        out += '"';
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte < 0x20) {
                static const char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            } else {
                out += c;
            }
        }
        out += '"';
    }

    const std::unordered_map<std::string_view, std::size_t>& ValueColumns()
    {
        static const std::unordered_map<std::string_view, std::size_t> kColumns = [] {
            std::unordered_map<std::string_view, std::size_t> columns;
            for (std::size_t i = 0; i < logcolumns::kValues.size(); ++i)
                columns.emplace(logcolumns::kValues[i], i);
            return columns;
        }();
        return kColumns;
    }
} // namespace

bool ReadFlatObject(std::string_view json, std::vector<std::pair<std::string, std::string>>& out)
{
    out.clear();
    JsonCursor cursor(json);
    if (!cursor.Take('{'))
        return false;
    if (cursor.Take('}'))
        return cursor.AtEnd();
    std::string name;
    std::string value;
    do {
        if (!cursor.String(name) || !cursor.Take(':'))
            return false;
        if (cursor.Peek() == '"' ? !cursor.String(value) : !cursor.Other(value))
            return false;
        out.emplace_back(name, value);
    } while (cursor.Take(','));
    return cursor.Take('}') && cursor.AtEnd();
}

std::string GuardedCell(std::string_view text)
{
    if (text.empty())
        return {};
    const char first = text.front();
    const bool risky = first == '=' || first == '+' || first == '-' || first == '@' || first == '\t'
        || first == '\r';
    if (!risky || IsNumber(text))
        return std::string(text);
    return "'" + std::string(text);
}

void AppendCsvCell(std::string& out, std::string_view text)
{
    const std::string guarded = GuardedCell(text);
    if (guarded.find_first_of(",\"\r\n") == std::string::npos) {
        out += guarded;
        return;
    }
    out += '"';
    for (char c : guarded) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::vector<std::string> ExportColumns()
{
    std::vector<std::string> names;
    for (std::string_view name : logcolumns::kLeading)
        names.emplace_back(name);
    for (std::string_view name : logcolumns::kValues)
        names.emplace_back(name);
    for (std::string_view name : logcolumns::kTrailing)
        names.emplace_back(name);
    return names;
}

bool ExportCells(const LogRow& row, std::vector<std::string>& cells, std::string& problem)
{
    cells.assign(
        logcolumns::kLeading.size() + logcolumns::kValues.size() + logcolumns::kTrailing.size(),
        std::string());
    const std::string* const leading[]
        = { &row.time, &row.venue, &row.recorder, &row.model, &row.sport };
    static_assert(std::size(leading) == logcolumns::kLeading.size());
    for (std::size_t i = 0; i < std::size(leading); ++i)
        cells[i] = *leading[i];
    cells[cells.size() - 2] = row.level;
    cells[cells.size() - 1] = row.note;

    const std::size_t first = logcolumns::kLeading.size();
    std::vector<bool> set(logcolumns::kValues.size(), false);
    std::vector<std::pair<std::string, std::string>> members;
    // Results first: where a name is both (the sling's humidity), the result is what showed.
    for (const auto& [json, what] :
        { std::pair { &row.results, "results" }, std::pair { &row.inputs, "readings" } }) {
        if (!ReadFlatObject(*json, members)) {
            problem = std::string("its ") + what + " cannot be read";
            return false;
        }
        for (const auto& [name, value] : members) {
            const auto column = ValueColumns().find(name);
            if (column == ValueColumns().end() || set[column->second])
                continue;
            set[column->second] = true;
            // Numbers go out as the command line writes them, without the screens' leading blank.
            cells[first + column->second] = std::string(Trimmed(value));
        }
    }
    return true;
}

namespace {
    // A text JSON can carry as a number as it stands: "-3.5", "29", not "07", ".5" or "1e3".
    bool IsJsonNumber(std::string_view text)
    {
        std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
        const std::size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == digits || (text[digits] == '0' && i - digits > 1))
            return false;
        if (i < text.size() && text[i] == '.') {
            const std::size_t fraction = ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;
            if (i == fraction)
                return false;
        }
        return i == text.size();
    }

    // The values that are names, whatever their text: the hour, the sky and the documents.
    bool IsNameColumn(std::string_view name)
    {
        return name == "hour" || name == "sky" || name == "guidance" || name == "document";
    }
} // namespace

ExportSummary ExportLog(LogStore& store, const LogQuery& query, ExportFormat format,
    const std::function<void(std::string_view)>& write)
{
    ExportSummary summary;
    const std::vector<std::string> names = ExportColumns();
    std::string text;
    if (format == ExportFormat::Csv) {
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? "" : ",") + names[i];
        text += '\n';
        write(text);
    }
    const std::size_t valuesFrom = logcolumns::kLeading.size();
    const std::size_t valuesTo = valuesFrom + logcolumns::kValues.size();
    std::vector<std::string> cells;
    std::string problem;
    const bool read = store.ForEach(query, LogStore::Order::Oldest, 0, 0, [&](const LogRow& row) {
        if (!ExportCells(row, cells, problem)) {
            summary.problems.push_back(
                "entry " + std::to_string(row.id) + " (" + row.time + "): " + problem);
            return true;
        }
        text.clear();
        if (format == ExportFormat::Csv) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i > 0)
                    text += ',';
                AppendCsvCell(text, cells[i]);
            }
            text += '\n';
        } else {
            // JSON lines carry the entry's own fields always and only the values it has.
            text += '{';
            bool firstMember = true;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i >= valuesFrom && i < valuesTo && cells[i].empty())
                    continue;
                if (!firstMember)
                    text += ',';
                firstMember = false;
                AppendJsonString(text, names[i]);
                text += ':';
                // Readings and results are numbers, as `pyrelle-calc --json` writes them.
                const bool value = i >= valuesFrom && i < valuesTo;
                if (value && !IsNameColumn(names[i]) && IsJsonNumber(cells[i]))
                    text += cells[i];
                else
                    AppendJsonString(text, cells[i]);
            }
            text += "}\n";
        }
        write(text);
        ++summary.written;
        return true;
    });
    if (!read) {
        summary.complete = false;
        summary.cause = store.Cause();
    }
    return summary;
}

} // namespace pyrelle::records
