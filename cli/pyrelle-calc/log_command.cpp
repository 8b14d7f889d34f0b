#include "log_command.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "batch.h"
#include "model_table.h"
#include "records/log_export.h"
#include "records/log_store.h"
#include "text.h"

namespace pyrelle::calc {

namespace {
    // The longest the export waits on the program's lock.
    constexpr int kWaitMs = 1000;

    enum class Format { Csv, Jsonl };

    struct LogLine {
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<std::string> venue;
        Format format = Format::Csv;
        std::optional<std::string> output;
        std::optional<std::string> file; // the log to read, in place of the program's own
        bool formatGiven = false;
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
        bool positionalOnly = false;
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            std::string option = arguments[i];
            if (positionalOnly || option == "-" || option.empty() || option[0] != '-') {
                if (option == "-")
                    return "the readings log is a database, read where it lies: give its path, "
                           "not - (standard input)";
                if (line.file)
                    return "log reads one readings log, not " + Excerpt(*line.file) + " and "
                        + Excerpt(option);
                line.file = option;
                continue;
            }
            if (option == "--") {
                positionalOnly = true;
                continue;
            }
            if (option == "--help" || option == "-h") {
                line.help = true;
                continue;
            }
            std::optional<std::string> inlineValue;
            if (option.compare(0, 2, "--") == 0) {
                if (const auto equals = option.find('='); equals != std::string::npos) {
                    inlineValue = option.substr(equals + 1);
                    option.resize(equals);
                }
            }
            std::optional<std::string>* target = nullptr;
            if (option == "--from")
                target = &line.from;
            else if (option == "--to")
                target = &line.to;
            else if (option == "--venue")
                target = &line.venue;
            else if (option == "-o" || option == "--output")
                target = &line.output;
            else if (option != "--format")
                return "unknown option " + Excerpt(arguments[i]);
            if (!inlineValue && i + 1 >= arguments.size())
                return option + " needs a value";
            const std::string value = inlineValue ? *inlineValue : arguments[++i];
            if (target == nullptr) {
                if (std::exchange(line.formatGiven, true))
                    return "--format is given twice";
                if (value == "csv")
                    line.format = Format::Csv;
                else if (value == "jsonl")
                    line.format = Format::Jsonl;
                else
                    return "--format is csv or jsonl, not " + Excerpt(value);
                continue;
            }
            if (target->has_value())
                return option + " is given twice";
            if ((target == &line.from || target == &line.to) && !IsDate(value))
                return option + " takes a date as YYYY-MM-DD, not " + Excerpt(value);
            *target = value;
        }
        return {};
    }

    int Export(const LogLine& line, const std::string& path, Output& out, Output& err)
    {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return Complain(err, "no readings log at " + path), ExitUsage;
        records::LogStore store;
        const records::LogStore::Status status
            = store.OpenForReading(path, std::chrono::milliseconds(kWaitMs));
        if (status.outcome != records::LogStore::Outcome::Open)
            return Complain(err, "cannot read the readings log " + path + ": " + status.cause),
                   ExitUsage;
        records::LogQuery query;
        query.from = line.from;
        query.to = line.to;
        query.venue = line.venue.value_or(std::string());
        const records::ExportSummary summary = records::ExportLog(store, query,
            line.format == Format::Csv ? records::ExportFormat::Csv : records::ExportFormat::Jsonl,
            [&out](std::string_view text) { out << text; });
        for (const std::string& problem : summary.problems)
            Complain(err, "readings log " + problem + "; left out");
        if (!summary.complete) {
            Complain(err, "cannot read the readings log " + path + ": " + summary.cause);
            return ExitUsage;
        }
        if (!summary.problems.empty()) {
            Complain(err,
                std::to_string(summary.problems.size()) + " of "
                    + std::to_string(summary.problems.size() + summary.written)
                    + " entries could not be read");
            return ExitRefused;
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
    return "Usage: pyrelle-calc log [FILE] [--from DATE] [--to DATE] [--venue TEXT]\n"
           "                        [--format csv|jsonl] [-o FILE|-]\n"
           "Writes the readings the program logged, oldest first, as CSV (the default) or JSON "
           "lines.\n"
           "  --from DATE, --to DATE   first and last day, YYYY-MM-DD, by the local date of the "
           "reading\n"
           "  --venue TEXT             only the readings of this venue\n"
           "  --format FORMAT          csv (the default) or jsonl\n"
           "  -o FILE                  write to FILE (replaced only by a whole run; \"-\": "
           "standard output)\n"
           "The log is read from FILE, or else from $XDG_DATA_HOME/Pyrelle/readings.sqlite\n"
           "(or ~/.local/share/Pyrelle/...).\n";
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
    const std::string path = line.file
        ? *line.file
        : DefaultLogPath([](const char* name) -> const char* { return std::getenv(name); });
    if (!line.output || *line.output == "-") {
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
