#include "log_command.h"

#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

#include "batch.h"
#include "model_table.h"
#include "models/readings_log_columns.h"

namespace pyrelle::calc {

namespace {
    // The marks the program gives its log (platform/readings_log.h): an application id and the
    // newest schema this reader knows.
    constexpr int kApplicationId = 0x50797231;
    constexpr int kNewestSchema = 2;
    constexpr int kBusyTimeoutMs = 5000;

    enum class Format { Csv, Jsonl };

    struct LogLine {
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<std::string> venue;
        Format format = Format::Csv;
        std::optional<std::string> output;
        bool help = false;
    };

    int UsageError(Output& err, const std::string& message)
    {
        Complain(err, message + " (see pyrelle-calc log --help)");
        return ExitUsage;
    }

    bool IsDate(const std::string& text)
    {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-')
            return false;
        for (std::size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
            if (text[i] < '0' || text[i] > '9')
                return false;
        }
        const int month = std::stoi(text.substr(5, 2));
        const int day = std::stoi(text.substr(8, 2));
        return month >= 1 && month <= 12 && day >= 1 && day <= 31;
    }

    std::string Parse(const std::vector<std::string>& arguments, LogLine& line)
    {
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            const std::string& option = arguments[i];
            if (option == "--help" || option == "-h") {
                line.help = true;
                continue;
            }
            std::optional<std::string>* target = nullptr;
            std::string formatText;
            if (option == "--from")
                target = &line.from;
            else if (option == "--to")
                target = &line.to;
            else if (option == "--venue")
                target = &line.venue;
            else if (option == "-o" || option == "--output")
                target = &line.output;
            else if (option != "--format")
                return "unknown option " + option;
            if (i + 1 >= arguments.size())
                return option + " needs a value";
            const std::string& value = arguments[++i];
            if (target == nullptr) {
                if (value == "csv")
                    line.format = Format::Csv;
                else if (value == "jsonl")
                    line.format = Format::Jsonl;
                else
                    return "--format is csv or jsonl, not " + value;
                continue;
            }
            if (target->has_value())
                return option + " is given twice";
            if ((target == &line.from || target == &line.to) && !IsDate(value))
                return option + " takes a date as YYYY-MM-DD, not " + value;
            *target = value;
        }
        return {};
    }

    std::string Column(std::string_view name) { return std::string(name); }

    void AppendCsvField(std::string& out, std::string_view text)
    {
        if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
            out += text;
            return;
        }
        out += '"';
        for (char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }

    std::string_view Trimmed(std::string_view text)
    {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }

    class Database {
    public:
        ~Database() { sqlite3_close(db_); }
        bool Open(const std::string& path)
        {
            // Read-only: the export never changes the log, even one that needs a migration.
            if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
                return false;
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            return true;
        }
        sqlite3* Handle() const { return db_; }
        std::string Error() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }
        std::optional<int> Pragma(const char* statement) const
        {
            sqlite3_stmt* query = nullptr;
            std::optional<int> value;
            if (sqlite3_prepare_v2(db_, statement, -1, &query, nullptr) == SQLITE_OK
                && sqlite3_step(query) == SQLITE_ROW)
                value = sqlite3_column_int(query, 0);
            sqlite3_finalize(query);
            return value;
        }

    private:
        sqlite3* db_ = nullptr;
    };

    int Export(const LogLine& line, const std::string& path, Output& out, Output& err)
    {
        struct stat info { };
        if (::stat(path.c_str(), &info) != 0)
            return Complain(err, "no readings log at " + path), ExitUsage;
        Database db;
        if (!db.Open(path))
            return Complain(err, "cannot open the readings log " + path + ": " + db.Error()),
                   ExitUsage;
        const std::optional<int> id = db.Pragma("PRAGMA application_id");
        const std::optional<int> version = db.Pragma("PRAGMA user_version");
        if (!id || !version)
            return Complain(err, "cannot read the readings log " + path + ": " + db.Error()),
                   ExitUsage;
        if (*id != kApplicationId)
            return Complain(err, path + " is not a readings log"), ExitUsage;
        if (*version < 1 || *version > kNewestSchema)
            return Complain(err,
                       "the readings log " + path + " has schema version "
                           + std::to_string(*version) + ", which this pyrelle-calc cannot read"),
                   ExitUsage;
        // A log of the first version has no day or note column: the day is the time's date.
        const std::string day = *version >= 2 ? "day" : "substr(time, 1, 10)";
        const std::string note = *version >= 2 ? "note" : "''";

        std::vector<std::string> names;
        std::string select;
        auto add = [&](std::string_view name, const std::string& expression) {
            names.emplace_back(name);
            select += (select.empty() ? "" : ", ") + expression;
        };
        for (std::string_view name : logcolumns::kLeading)
            add(name, Column(name));
        for (std::string_view name : logcolumns::kValues) {
            const std::string key = "'$.\"" + std::string(name) + "\"'";
            add(name,
                "coalesce(json_extract(results, " + key + "), json_extract(inputs, " + key
                    + "), '')");
        }
        add("level", "level");
        add("note", note);

        std::string sql = "SELECT " + select + " FROM entries WHERE 1";
        std::vector<std::string> values;
        if (line.from) {
            sql += " AND " + day + " >= ?";
            values.push_back(*line.from);
        }
        if (line.to) {
            sql += " AND " + day + " <= ?";
            values.push_back(*line.to);
        }
        if (line.venue) {
            sql += " AND venue = ?";
            values.push_back(*line.venue);
        }
        sql += " ORDER BY id";

        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
            Complain(err, "cannot read the readings log " + path + ": " + db.Error());
            return ExitUsage;
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(
                query, int(i + 1), values[i].c_str(), int(values[i].size()), SQLITE_TRANSIENT);

        const std::size_t valuesFrom = logcolumns::kLeading.size();
        const std::size_t valuesTo = valuesFrom + logcolumns::kValues.size();
        std::string text;
        if (line.format == Format::Csv) {
            for (std::size_t i = 0; i < names.size(); ++i)
                text += (i == 0 ? "" : ",") + names[i];
            out << text << '\n';
        }
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(query)) == SQLITE_ROW) {
            text.clear();
            bool first = true;
            if (line.format == Format::Jsonl)
                text += '{';
            for (std::size_t i = 0; i < names.size(); ++i) {
                const auto* bytes
                    = reinterpret_cast<const char*>(sqlite3_column_text(query, int(i)));
                std::string_view value = bytes != nullptr
                    ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(query, int(i))))
                    : std::string_view();
                const bool isValue = i >= valuesFrom && i < valuesTo;
                if (isValue)
                    value = Trimmed(value);
                if (line.format == Format::Csv) {
                    if (i > 0)
                        text += ',';
                    AppendCsvField(text, value);
                    continue;
                }
                // JSON lines carry the entry's own fields always and only the values it has.
                if (isValue && value.empty())
                    continue;
                if (!first)
                    text += ',';
                first = false;
                AppendJsonString(text, names[i]);
                text += ':';
                AppendJsonString(text, value);
            }
            text += line.format == Format::Jsonl ? "}\n" : "\n";
            out << text;
        }
        sqlite3_finalize(query);
        if (status != SQLITE_DONE) {
            Complain(err, "cannot read the readings log " + path + ": " + db.Error());
            return ExitUsage;
        }
        return ExitSuccess;
    }
} // namespace

std::string DefaultLogPath(const char* (*getenv)(const char* name))
{
    // The rule of QStandardPaths::AppDataLocation on Linux, which the program uses: XDG_DATA_HOME
    // when set and not empty, else ~/.local/share (the root folder when HOME is unset); then the
    // application's name (the program sets no organisation name).
    std::string data;
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        data = xdg;
    } else {
        const char* home = getenv("HOME");
        data = (home != nullptr && *home != '\0' ? std::string(home) : std::string("/"));
        if (data.back() != '/')
            data += '/';
        data += ".local/share";
    }
    if (data.back() != '/')
        data += '/';
    return data + "Pyrelle/readings.sqlite";
}

std::string LogHelpText()
{
    return "Usage: pyrelle-calc log [--from DATE] [--to DATE] [--venue TEXT] [--format csv|jsonl] "
           "[-o FILE]\n"
           "Writes the readings the program logged, oldest first, as CSV (the default) or JSON "
           "lines.\n"
           "  --from DATE, --to DATE   first and last day, YYYY-MM-DD, by the local date of the "
           "reading\n"
           "  --venue TEXT             only the readings of this venue\n"
           "  -o FILE                  write to FILE instead of standard output\n"
           "The log is read from $XDG_DATA_HOME/Pyrelle/readings.sqlite (or "
           "~/.local/share/Pyrelle/...).\n";
}

int RunLog(const std::vector<std::string>& arguments, Output& out, Output& err)
{
    LogLine line;
    if (const std::string problem = Parse(arguments, line); !problem.empty())
        return UsageError(err, problem);
    if (line.help) {
        out << LogHelpText();
        return FlushOrComplain(out, err) ? ExitSuccess : ExitUsage;
    }
    const std::string path
        = DefaultLogPath([](const char* name) -> const char* { return std::getenv(name); });
    if (!line.output) {
        const int status = Export(line, path, out, err);
        return FlushOrComplain(out, err) ? status : ExitUsage;
    }
    FileOutput file(*line.output);
    if (!file.Open())
        return UsageError(err, file.Error());
    const int status = Export(line, path, file.Stream(), err);
    if (!FlushOrComplain(file.Stream(), err))
        return ExitUsage;
    if (status == ExitSuccess && !file.Commit()) {
        Complain(err, file.Error());
        return ExitUsage;
    }
    return status;
}

} // namespace pyrelle::calc
