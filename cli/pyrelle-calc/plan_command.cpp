#include "plan_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <unordered_map>

#include "batch.h"
#include "forecast_command.h"
#include "model_table.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    // A result text as the command line writes it: the screens' leading blank dropped.
    std::string_view Shown(std::string_view text) { return TrimBlanks(text); }

    // ---- the command line -------------------------------------------------------------------

    struct PlanLine {
        std::optional<std::string> csv; // --csv FILE or the one FILE given without an option
        std::vector<std::string> columnMappings; // --column COLUMN=NAME, as given
        std::optional<std::string> sport;
        std::optional<std::string> hours;
        std::optional<std::string> date;
        std::optional<std::string> svg;
        std::optional<std::string> output;
        bool json = false;
        bool help = false;
    };

    const char* const kPlanUsage
        = "Usage: pyrelle-calc plan [FILE|-] --sport SPORT --hours N [--date YYYY-MM-DD]\n"
          "                         [--column COLUMN=NAME]... [--json] [--svg FILE] [-o FILE|-]\n";

    std::string PlanHelp()
    {
        std::string sports;
        for (const SportEntry& entry : kSports)
            sports += (sports.empty() ? "\"" : ", \"") + std::string(entry.caption) + "\"";
        return std::string(kPlanUsage)
            + "\nPlans a day from hourly readings, 7 am to 7 pm: each hour's playing-field WBGT\n"
              "and max hazard as the Airport Data calculator computes them, and the safest\n"
              "window of N consecutive hours with readings (lowest highest hazard, then lowest\n"
              "highest WBGT, then the earliest).\n\n"
              "  FILE, --csv FILE\n"
              "                 the readings (\"-\" or nothing piped in: standard input); columns\n"
              "                 dry-bulb (°C) or dry-bulb-f (°F), rh, hour, sky, and an optional\n"
              "                 date, named in any case; other columns are not read\n"
              "  --column COLUMN=NAME\n"
              "                 the header's name for a column (repeatable): --column "
              "dry-bulb=Temp\n"
              "  --sport SPORT  "
            + sports
            + "\n"
              "  --hours N      the session's length, 1 to 6 hours\n"
              "  --date DATE    the day to plan, YYYY-MM-DD, when the file holds several\n"
              "  --json         print the plan as one JSON object\n"
              "  --svg FILE     also write the chart as SVG (\"-\": standard output, the plan\n"
              "                 then going to -o FILE)\n"
              "  -o FILE        write the plan to FILE (replaced only by a whole run; \"-\":\n"
              "                 standard output)\n"
              "\nReadings: air temperature -90 to 60 °C (-130 to 140 °F), humidity above 0 and at\n"
              "most 150 %; an hour outside them is refused with its range. A row that cannot be\n"
              "read is named by its line, and its hour shows the error.\n"
              "\nExit status: 0 the day was planned from every row; 1 a row or an hour was at\n"
              "fault, or no run of N hours has readings; 2 a bad command line or header, an\n"
              "unreadable input, or output that could not be written.\n";
    }

    std::string ParsePlanLine(const std::vector<std::string>& arguments, PlanLine& line)
    {
        std::vector<std::string> files;
        bool positionalOnly = false;
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            std::string name = arguments[i];
            if (positionalOnly || name == "-" || name.empty() || name[0] != '-') {
                files.push_back(name);
                continue;
            }
            if (name == "--") {
                positionalOnly = true;
                continue;
            }
            if (name == "--json" || name == "--help" || name == "-h") {
                bool& flag = name == "--json" ? line.json : line.help;
                if (flag)
                    return name + " is given more than once";
                flag = true;
                continue;
            }
            std::optional<std::string> inlineValue;
            if (name.compare(0, 2, "--") == 0) {
                if (const auto equals = name.find('='); equals != std::string::npos) {
                    inlineValue = name.substr(equals + 1);
                    name.resize(equals);
                }
            }
            std::optional<std::string> column;
            std::optional<std::string>* option = name == "--csv" ? &line.csv
                : name == "--sport"                              ? &line.sport
                : name == "--hours"                              ? &line.hours
                : name == "--date"                               ? &line.date
                : name == "--svg"                                ? &line.svg
                : name == "-o" || name == "--output"             ? &line.output
                : name == "--column"                             ? &column
                                                                 : nullptr;
            if (!option)
                return "plan takes no " + Excerpt(arguments[i]);
            if (option->has_value())
                return name + " is given more than once";
            if (inlineValue)
                *option = *inlineValue;
            else if (i + 1 < arguments.size())
                *option = arguments[++i];
            else
                return name + " needs a value";
            if (column)
                line.columnMappings.push_back(*column);
        }
        if (files.size() > 1)
            return "plan reads one file, not " + Excerpt(files[0]) + " and " + Excerpt(files[1]);
        if (!files.empty()) {
            if (line.csv)
                return "the readings are given twice: " + Excerpt(*line.csv) + " (--csv) and "
                    + Excerpt(files[0]);
            line.csv = files[0];
        }
        return {};
    }

    // The --column mappings checked: COLUMN=NAME, each column and each name once; or the message
    // of what is wrong.
    std::string ParseColumnMappings(
        const std::vector<std::string>& given, std::vector<PlanColumnMapping>& mappings)
    {
        for (const std::string& text : given) {
            const std::size_t equals = text.find('=');
            if (equals == std::string::npos || TrimBlanks(text.substr(equals + 1)).empty())
                return "--column " + Excerpt(text) + " is not COLUMN=NAME (--column dry-bulb=Temp)";
            PlanColumnMapping mapping { text.substr(0, equals), text.substr(equals + 1) };
            if (!IsPlanColumnName(mapping.column))
                return "--column " + Excerpt(text) + ": the plan has no column "
                    + Excerpt(mapping.column)
                    + "; its columns are date, hour, dry-bulb, dry-bulb-f, rh, sky";
            for (const PlanColumnMapping& earlier : mappings) {
                if (earlier.column == mapping.column)
                    return "--column names " + mapping.column + " more than once";
                if (TrimBlanks(earlier.header) == TrimBlanks(mapping.header))
                    return "--column maps " + earlier.column + " and " + mapping.column
                        + " to the one column " + Excerpt(TrimBlanks(mapping.header));
            }
            mappings.push_back(std::move(mapping));
        }
        return {};
    }

    int UsageError(Output& err, const std::string& message)
    {
        Complain(err, message + " (see pyrelle-calc plan --help)");
        return ExitUsage;
    }

    // Writes `text` to `path` whole, or says why not.
    bool WriteFile(const std::string& path, std::string_view text, Output& err)
    {
        FileOutput file(path);
        if (!file.Open()) {
            Complain(err, file.Error());
            return false;
        }
        file.Stream() << text;
        if (!file.Commit()) {
            Complain(err, file.Error());
            return false;
        }
        return true;
    }

    std::string PlanText(const DayPlan& plan, const PlanContext& context)
    {
        std::string text = "Day plan: " + context.sport;
        if (!context.date.empty())
            text += ", " + context.date;
        text += ", a session of " + std::to_string(plan.sessionHours)
            + (plan.sessionHours == 1 ? " hour\n" : " hours\n");
        text += PlanWindowText(plan) + "\n\n";
        const std::string header[]
            = { "hour", "wbgt-c", "wbgt-f", "max-hazard", "level", "guidance" };
        const std::size_t widths[] = { 9, 8, 8, 12, 8, 0 };
        constexpr std::size_t kCells = std::size(header);
        for (std::size_t i = 0; i < kCells; ++i) {
            text += header[i];
            if (widths[i] > header[i].size())
                text.append(widths[i] - header[i].size(), ' ');
        }
        text += '\n';
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            std::string cells[kCells] = { std::string(HourName(i)) };
            if (hour.HasResult()) {
                cells[1] = Shown(hour.wbgtCText);
                cells[2] = Shown(hour.wbgtFText);
                cells[3] = std::to_string(hour.maxHazard);
                cells[4] = PlanLevelText(hour.level, hour.levels);
                cells[5] = PlanGuidanceText(hour);
            } else if (hour.state == HourState::Faulty) {
                cells[5] = "error: " + hour.fault;
            } else {
                cells[5] = "(no reading)";
            }
            if (plan.window && i >= plan.window->first && i <= plan.window->last)
                cells[0] = "*" + cells[0];
            for (std::size_t c = 0; c < kCells; ++c) {
                text += cells[c];
                if (widths[c] > DisplayWidth(cells[c]))
                    text.append(widths[c] - DisplayWidth(cells[c]), ' ');
            }
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            text += '\n';
        }
        return text + "(* the window)\n";
    }

} // namespace

int RunPlanCommand(
    const std::vector<std::string>& arguments, Input& standardInput, Output& out, Output& err)
{
    if (NamesForecast(arguments))
        return RunForecastPlanCommand(arguments, out, err);
    PlanLine line;
    if (const std::string problem = ParsePlanLine(arguments, line); !problem.empty())
        return UsageError(err, problem);
    if (line.help) {
        out << PlanHelp();
        return FlushOrComplain(out, err) ? ExitSuccess : ExitUsage;
    }
    std::vector<PlanColumnMapping> mappings;
    if (const std::string problem = ParseColumnMappings(line.columnMappings, mappings);
        !problem.empty())
        return UsageError(err, problem);
    if (!line.csv) {
        if (standardInput.IsTerminal())
            return UsageError(err, "plan needs a file of readings (FILE, or - for standard input)");
        line.csv = "-";
    }
    if (!line.sport)
        return UsageError(err, "plan needs --sport SPORT");
    bool knownSport = false;
    for (const SportEntry& entry : kSports)
        knownSport = knownSport || entry.caption == *line.sport;
    if (!knownSport)
        return UsageError(err, "--sport " + Excerpt(*line.sport) + " is not a sport of the list");
    if (!line.hours)
        return UsageError(err, "plan needs --hours N (1 to 6)");
    const std::string_view hoursText = TrimBlanks(*line.hours);
    if (hoursText.size() != 1 || hoursText[0] < '1' || hoursText[0] > '6')
        return UsageError(
            err, "--hours " + Excerpt(*line.hours) + " is not a whole number from 1 to 6");
    const int sessionHours = hoursText[0] - '0';
    if (line.svg && *line.svg == "-" && (!line.output || *line.output == "-"))
        return UsageError(
            err, "--svg - writes the chart to standard output; the plan then needs -o FILE");
    if (line.date && !IsPlanDate(*line.date))
        return UsageError(
            err, "--date " + Excerpt(*line.date) + " is not a date written YYYY-MM-DD");

    PlanCsv csv;
    if (*line.csv == "-") {
        csv = ReadPlanCsv(standardInput, ',', mappings);
    } else {
        csv = ReadPlanFile(*line.csv, ',', mappings);
    }
    const std::string& name = *line.csv == "-" ? std::string("standard input") : *line.csv;
    if (!csv.fatal.empty()) {
        Complain(err, name + ": " + csv.fatal);
        return ExitUsage;
    }
    if (!csv.ignoredColumns.empty()) {
        std::string columns;
        for (const std::string& column : csv.ignoredColumns)
            columns += (columns.empty() ? "" : ", ") + Excerpt(column);
        Complain(err, name + ": the plan does not read the columns " + columns);
    }
    for (const PlanRowProblem& problem : csv.problems)
        Complain(err, name + ":" + std::to_string(problem.line) + ": " + problem.message);

    std::size_t day = 0;
    if (line.date) {
        if (!csv.hasDates)
            return UsageError(err, "--date is given but " + name + " has no date column");
        day = csv.DayOf(*line.date);
        if (day == csv.dates.size()) {
            Complain(err, name + ": no row is dated " + *line.date);
            return ExitUsage;
        }
    } else if (csv.dates.size() > 1) {
        return UsageError(err,
            name + " holds " + std::to_string(csv.dates.size()) + " dates, from "
                + csv.dates.front() + " to " + csv.dates.back() + "; choose one with --date");
    } else if (csv.dates.empty()) {
        Complain(err, name + ": no row to plan");
        return ExitRefused;
    }

    const DayCells& cells = csv.days[day];
    DayPlan plan = PlanDay(cells, csv.unit, *line.sport, sessionHours);
    // A row skipped for its fault leaves its hour without a reading: the hour names the fault
    // (told once on the error output, by its line, above).
    std::array<bool, kPlanHours> faultOfRow {};
    for (const PlanRowProblem& problem : csv.problems) {
        if (!problem.hour || problem.date != csv.dates[day])
            continue;
        PlannedHour& hour = plan.hours[*problem.hour];
        if (hour.state == HourState::Empty) {
            hour.state = HourState::Faulty;
            hour.fault = "line " + std::to_string(problem.line) + ": " + problem.message;
            faultOfRow[*problem.hour] = true;
        }
    }
    PlanContext context { &cells, csv.dates[day], *line.sport, csv.unit };
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        if (plan.hours[i].state == HourState::Faulty && !faultOfRow[i])
            Complain(err, name + ": " + std::string(HourName(i)) + ": " + plan.hours[i].fault);
    }

    if (line.svg && *line.svg == "-") {
        out << PlanChartSvg(plan, context);
        if (!FlushOrComplain(out, err))
            return ExitUsage;
    } else if (line.svg && !WriteFile(*line.svg, PlanChartSvg(plan, context), err)) {
        return ExitUsage;
    }
    const std::string result = line.json ? PlanJson(plan, context) : PlanText(plan, context);
    if (line.output && *line.output != "-") {
        if (!WriteFile(*line.output, result, err))
            return ExitUsage;
    } else {
        out << result;
        if (!FlushOrComplain(out, err))
            return ExitUsage;
    }
    const bool faults = !csv.problems.empty() || plan.FaultyHours() > 0;
    return faults || !plan.window ? ExitRefused : ExitSuccess;
}

} // namespace pyrelle::calc
