#include "calc_app.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

#include "all_sports.h"
#include "forecast_command.h"
#include "log_command.h"
#include "model_table.h"
#include "models/hazard.h"
#include "models/vocabulary.h"
#include "plan_command.h"
#include "text.h"

#ifndef PYRELLE_VERSION
#define PYRELLE_VERSION "unknown"
#endif

namespace pyrelle::calc {

namespace {

    constexpr std::size_t kHelpWidth = 100;

    int UsageError(Output& err, const std::string& message)
    {
        Complain(err, message + " (see pyrelle-calc --help)");
        return ExitUsage;
    }

    std::string ModelNames()
    {
        std::string names;
        for (const ModelSpec& spec : ModelSpecs())
            names += (names.empty() ? "" : ", ") + std::string(spec.name);
        return names;
    }

    std::string DashedInputNames(const ModelSpec& model)
    {
        std::string names;
        for (const InputSpec& input : model.inputs)
            names += (names.empty() ? "--" : ", --") + std::string(input.name);
        return names;
    }

    bool IsInputName(std::string_view name)
    {
        for (const ModelSpec& spec : ModelSpecs()) {
            if (spec.Input(name))
                return true;
        }
        return false;
    }

    // ---- the command line -----------------------------------------------------------------

    struct CommandLine {
        bool help = false;
        bool version = false;
        bool json = false;
        bool quiet = false;
        bool allErrors = false;
        bool noHeader = false;
        std::optional<std::string> csv;
        std::optional<std::string> output;
        std::optional<std::string> format;
        std::optional<std::string> delimiter;
        std::optional<std::string> outputDelimiter;
        std::optional<std::string> columns;
        std::optional<std::string> maxErrors;
        std::vector<std::string> columnMappings; // --column INPUT=NAME, as given
        std::vector<std::pair<std::string, std::string>> inputs; // name, value as given
        std::vector<std::string> positional;
    };

    bool IsOptionName(std::string_view name)
    {
        for (std::string_view known :
            { "help", "version", "json", "quiet", "all-errors", "no-header", "csv", "output",
                "format", "delimiter", "output-delimiter", "columns", "max-errors", "column" }) {
            if (name == known)
                return true;
        }
        return IsInputName(name);
    }

    // Parses `arguments`; the empty text, or the message of what is wrong.
    std::string Parse(const std::vector<std::string>& arguments, CommandLine& line)
    {
        std::vector<std::string> seen;
        const auto once = [&](const std::string& name) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                return false;
            seen.push_back(name);
            return true;
        };
        bool positionalOnly = false;
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (positionalOnly || argument.size() < 2 || argument[0] != '-') {
                line.positional.push_back(argument);
                continue;
            }
            if (argument == "--") {
                positionalOnly = true;
                continue;
            }
            std::string name;
            std::optional<std::string> inlineValue;
            if (argument == "-h" || argument == "-o" || argument == "-d" || argument == "-V") {
                name = argument == "-h" ? "help"
                    : argument == "-o"  ? "output"
                    : argument == "-d"  ? "delimiter"
                                        : "version";
            } else if (argument.compare(0, 2, "--") == 0) {
                name = argument.substr(2);
                if (const auto equals = name.find('='); equals != std::string::npos) {
                    inlineValue = name.substr(equals + 1);
                    name.resize(equals);
                }
            } else {
                return "unknown option " + Excerpt(argument);
            }

            bool* flag = name == "help" ? &line.help
                : name == "version"     ? &line.version
                : name == "json"        ? &line.json
                : name == "quiet"       ? &line.quiet
                : name == "all-errors"  ? &line.allErrors
                : name == "no-header"   ? &line.noHeader
                                        : nullptr;
            if (flag) {
                if (inlineValue)
                    return "--" + name + " takes no value";
                if (!once(name))
                    return "--" + name + " is given more than once";
                *flag = true;
                continue;
            }
            std::optional<std::string>* option = name == "csv" ? &line.csv
                : name == "output"                             ? &line.output
                : name == "format"                             ? &line.format
                : name == "delimiter"                          ? &line.delimiter
                : name == "output-delimiter"                   ? &line.outputDelimiter
                : name == "columns"                            ? &line.columns
                : name == "max-errors"                         ? &line.maxErrors
                                                               : nullptr;
            const bool repeatable = name == "column";
            if (!option && !repeatable && !IsInputName(name))
                return "unknown option " + Excerpt(argument);
            if (!repeatable && !once(name))
                return "--" + name + " is given more than once";
            const std::string shown = name == "output" && argument == "-o" ? std::string("-o")
                : name == "delimiter" && argument == "-d"                  ? std::string("-d")
                                                                           : "--" + name;
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                // Taken whatever it looks like ("--dew-point -10" gives a negative reading),
                // unless it is one of the options: then the value was left out.
                value = arguments[++i];
                if (value.size() > 2 && value.compare(0, 2, "--") == 0
                    && IsOptionName(std::string_view(value).substr(2, value.find('=') - 2)))
                    return shown + " needs a value (" + Excerpt(value) + " is the next option)";
            } else {
                return shown + " needs a value";
            }
            if (option)
                *option = std::move(value);
            else if (repeatable)
                line.columnMappings.push_back(std::move(value));
            else
                line.inputs.emplace_back(name, std::move(value));
        }
        return {};
    }

    std::optional<char> DelimiterOf(const std::string& text)
    {
        if (text == "tab" || text == "\\t" || text == "\t")
            return '\t';
        if (text.size() == 1 && text[0] != '"' && text[0] != '\n' && text[0] != '\r')
            return text[0];
        return std::nullopt;
    }

    std::string DelimiterProblem(std::string_view option, const std::string& text)
    {
        return std::string(option) + " " + Excerpt(text)
            + " is not one byte (\",\", \";\", \"tab\"; not a quote or a line break; a "
              "character such as \"é\" takes two bytes or more)";
    }

    // ---- one reading ----------------------------------------------------------------------

    struct Line {
        std::string_view name;
        std::string_view value;
        std::string_view description;
    };

    void Pad(Output& out, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            out.Put(' ');
    }

    void PrintTable(Output& out, const ModelSpec& model, const std::vector<Line>& inputs,
        const std::vector<Line>& results)
    {
        std::size_t nameWidth = 0;
        std::size_t valueWidth = 0;
        for (const auto* lines : { &inputs, &results }) {
            for (const Line& line : *lines) {
                nameWidth = std::max(nameWidth, DisplayWidth(line.name));
                valueWidth
                    = std::max(valueWidth, std::min<std::size_t>(DisplayWidth(line.value), 40));
            }
        }
        // At least two blanks between columns, however long a value is.
        const auto print = [&](std::string_view heading, const std::vector<Line>& lines) {
            out << heading << '\n';
            for (const Line& line : lines) {
                out << "  " << line.name;
                Pad(out, nameWidth - DisplayWidth(line.name) + 2);
                out << line.value;
                const std::size_t width = DisplayWidth(line.value);
                Pad(out, (width < valueWidth ? valueWidth - width : 0) + 2);
                out << line.description << '\n';
            }
        };
        out << model.title << '\n';
        print("Inputs", inputs);
        print("Results", results);
    }

    // One reading's results are the texts the screen shows (its JSON has been read that way
    // since the first release); a batch's JSON lines give numbers.
    void PrintJson(Output& out, const ModelSpec& model, const std::vector<Line>& inputs,
        const std::vector<Line>& results)
    {
        std::string text = "{\n    \"model\": ";
        AppendJsonString(text, model.name);
        text += ",\n    \"inputs\": {";
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            text += i == 0 ? "\n        " : ",\n        ";
            AppendJsonString(text, inputs[i].name);
            text += ": ";
            AppendJsonString(text, inputs[i].value);
        }
        text += "\n    },\n    \"results\": {";
        for (std::size_t i = 0; i < results.size(); ++i) {
            text += i == 0 ? "\n        " : ",\n        ";
            AppendJsonString(text, results[i].name);
            text += ": ";
            AppendJsonString(text, results[i].value);
        }
        text += "\n    }\n}\n";
        out << text;
    }

    int RunSingle(const ModelSpec& model, const CommandLine& line, Output& out, Output& err)
    {
        std::vector<std::string_view> given(model.inputs.size());
        std::vector<Line> inputLines;
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            for (const auto& [name, value] : line.inputs) {
                if (name == model.inputs[i].name)
                    given[i] = value;
            }
            if (!given[i].empty())
                inputLines.push_back(
                    { model.inputs[i].name, given[i], model.inputs[i].description });
        }
        const int sport = model.InputIndex("sport");
        const bool withSport
            = sport >= 0 && !TrimBlanks(given[static_cast<std::size_t>(sport)]).empty();
        RowCalculator calculator(model, withSport);
        if (!calculator.Calculate(given.data())) {
            Complain(err, calculator.ErrorText("--"));
            return ExitRefused;
        }
        const std::vector<ResultSpec>& results = calculator.Results();
        std::vector<Line> resultLines;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const std::string_view value = calculator.Values()[i];
            resultLines.push_back(
                { results[i].name, line.json || !value.empty() ? value : std::string_view("(none)"),
                    results[i].description });
        }
        if (line.json)
            PrintJson(out, model, inputLines, resultLines);
        else
            PrintTable(out, model, inputLines, resultLines);
        return ExitSuccess;
    }

    // ---- the batch ------------------------------------------------------------------------

    // The inputs of a batch: --csv FILE, then the files named after the model; standard input
    // when there are none.
    std::vector<std::string> BatchPaths(const CommandLine& line)
    {
        std::vector<std::string> paths;
        if (line.csv)
            paths.push_back(*line.csv);
        paths.insert(paths.end(), line.positional.begin() + 1, line.positional.end());
        if (paths.empty())
            paths.emplace_back("-");
        return paths;
    }

    int RunCsv(const ModelSpec& model, const CommandLine& line, Input& standardInput, Output& out,
        Output& err)
    {
        BatchOptions options;
        if (line.format) {
            if (*line.format == "jsonl")
                options.format = BatchFormat::JsonLines;
            else if (*line.format == "tsv")
                options.format = BatchFormat::Tsv;
            else if (*line.format != "csv")
                return UsageError(
                    err, "--format " + Excerpt(*line.format) + " is not csv, tsv or jsonl");
        }
        if (line.delimiter) {
            const auto delimiter = DelimiterOf(*line.delimiter);
            if (!delimiter)
                return UsageError(err, DelimiterProblem("--delimiter", *line.delimiter));
            options.delimiter = *delimiter;
        }
        if (line.outputDelimiter) {
            const auto delimiter = DelimiterOf(*line.outputDelimiter);
            if (!delimiter)
                return UsageError(
                    err, DelimiterProblem("--output-delimiter", *line.outputDelimiter));
            if (options.format != BatchFormat::Csv)
                return UsageError(err, "--output-delimiter applies to CSV output");
            options.outputDelimiter = *delimiter;
        }
        for (const std::string& mapping : line.columnMappings) {
            const std::size_t equals = mapping.find('=');
            const std::string input = mapping.substr(0, std::min(equals, mapping.size()));
            if (equals == std::string::npos || TrimBlanks(mapping.substr(equals + 1)).empty())
                return UsageError(err,
                    "--column " + Excerpt(mapping) + " is not INPUT=NAME (--column dry-bulb=Temp)");
            if (!model.Input(input))
                return UsageError(err,
                    "--column " + Excerpt(mapping) + ": " + std::string(model.name)
                        + " has no input " + Excerpt(input) + "; its inputs are "
                        + DashedInputNames(model).substr(2));
            for (const auto& given : options.columns) {
                if (given.first == input)
                    return UsageError(err, "--column names " + input + " more than once");
            }
            options.columns.emplace_back(input, mapping.substr(equals + 1));
        }
        if (line.noHeader != line.columns.has_value())
            return UsageError(err,
                "--no-header and --columns go together: a file without a header needs its "
                "columns named (--no-header --columns dry-bulb,rh,hour,sky)");
        if (line.columns) {
            options.noHeader = true;
            for (std::size_t from = 0; from <= line.columns->size();) {
                const std::size_t comma
                    = std::min(line.columns->find(',', from), line.columns->size());
                options.names.push_back(line.columns->substr(from, comma - from));
                from = comma + 1;
            }
        }
        options.quiet = line.quiet;
        options.allErrors = line.allErrors;
        if (line.quiet && line.allErrors)
            return UsageError(err, "--quiet and --all-errors ask for opposite things; give one");
        if (line.maxErrors) {
            const std::string& text = *line.maxErrors;
            const bool digits = !text.empty() && text.size() <= 9
                && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stol(text) == 0)
                return UsageError(
                    err, "--max-errors " + Excerpt(text) + " is not a whole number from 1");
            options.maxErrors = std::stol(text);
        }

        // Every file is opened before anything is read: a name mistyped costs no output.
        std::vector<Input> files;
        std::vector<int> descriptors;
        std::vector<Input*> inputs;
        const std::vector<std::string> paths = BatchPaths(line);
        files.reserve(paths.size());
        const auto closeAll = [&] {
            for (int fd : descriptors)
                ::close(fd);
        };
        for (const std::string& path : paths) {
            if (path == "-") {
                inputs.push_back(&standardInput);
                continue;
            }
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                closeAll();
                return UsageError(err, "cannot read " + path + ": " + std::strerror(errno));
            }
            descriptors.push_back(fd);
            files.push_back(Input::FromDescriptor(fd, path));
            inputs.push_back(&files.back());
        }
        const int status = RunBatch(model, inputs, out, err, options);
        closeAll();
        return status;
    }

    // Everything but where the results go.
    int Run(const CommandLine& line, Input& standardInput, Output& out, Output& err)
    {
        const ModelSpec* model = nullptr;
        if (!line.positional.empty()) {
            model = FindModel(line.positional.front());
            if (!model)
                return UsageError(err,
                    "unknown model " + Excerpt(line.positional.front()) + "; use one of "
                        + ModelNames());
        }
        if (line.help) {
            out << (model ? HelpText(*model) : HelpText());
            return ExitSuccess;
        }
        if (line.version) {
            out << "pyrelle-calc " << PYRELLE_VERSION << '\n';
            return ExitSuccess;
        }
        if (!model)
            return UsageError(err, "no model given; use one of " + ModelNames());
        if (!line.inputs.empty() && line.positional.size() > 1)
            return UsageError(err,
                "unexpected argument " + Excerpt(line.positional[1])
                    + " (a value that holds blanks needs quotes: --hour \"12 Noon\")");
        for (const auto& input : line.inputs) {
            if (!model->Input(input.first))
                return UsageError(err,
                    std::string(model->name) + " takes no --" + input.first + "; its options are "
                        + DashedInputNames(*model));
        }

        // A batch: a file given, or rows piped in with no reading on the command line.
        const bool batchOptions = line.format || line.delimiter || line.outputDelimiter
            || line.columns || line.noHeader || line.maxErrors || line.quiet || line.allErrors
            || !line.columnMappings.empty();
        const bool batch = line.csv || line.positional.size() > 1
            || (line.inputs.empty() && !line.json && !standardInput.IsTerminal());
        if (!batch) {
            if (line.format)
                return UsageError(
                    err, "--format applies to a batch (a CSV file); one reading takes --json");
            if (batchOptions)
                return UsageError(err,
                    "--delimiter, --output-delimiter, --column, --columns, --no-header, --quiet, "
                    "--all-errors and --max-errors apply to a batch (a CSV file)");
            return RunSingle(*model, line, out, err);
        }
        if (line.json)
            return UsageError(err, "--json prints one reading; a batch takes --format jsonl");
        if (!line.inputs.empty())
            return UsageError(err,
                "--" + line.inputs.front().first
                    + " cannot be combined with a batch: give it as a column of the CSV");
        return RunCsv(*model, line, standardInput, out, err);
    }

    // ---- help -----------------------------------------------------------------------------

    // `pieces` joined by `separator` and filled into lines of at most `width` characters (a piece
    // longer than that gets a line of its own); the first line goes on from `firstColumn`, each
    // later one starts with `indent`.
    std::string Filled(const std::vector<std::string>& pieces, std::string_view separator,
        std::string_view indent, std::size_t firstColumn)
    {
        std::string result;
        std::size_t lineLength = firstColumn;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string piece
                = pieces[i] + (i + 1 < pieces.size() ? std::string(TrimBlanks(separator)) : "");
            const std::size_t width = DisplayWidth(piece);
            if (!result.empty() && lineLength + 1 + width > kHelpWidth) {
                result += '\n';
                result += indent;
                lineLength = indent.size();
            } else if (!result.empty()) {
                result += ' ';
                ++lineLength;
            }
            result += piece;
            lineLength += width;
        }
        return result;
    }

    std::string Wrapped(std::string_view text, std::string_view indent, std::size_t firstColumn)
    {
        std::vector<std::string> words;
        for (std::size_t from = 0; from <= text.size();) {
            const std::size_t blank = std::min(text.find(' ', from), text.size());
            words.emplace_back(text.substr(from, blank - from));
            from = blank + 1;
        }
        return Filled(words, " ", indent, firstColumn);
    }

    template <typename Entries, typename NameOf>
    std::string Listed(
        const Entries& entries, NameOf nameOf, std::string_view indent, std::size_t firstColumn)
    {
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back("\"" + std::string(nameOf(entry)) + "\"");
        return Filled(names, ", ", indent, firstColumn);
    }

    std::string Padded(std::string text, std::size_t width)
    {
        const std::size_t shown = DisplayWidth(text);
        if (shown < width)
            text.append(width - shown, ' ');
        else
            text += ' ';
        return text;
    }

    std::string ModelSection(const ModelSpec& model)
    {
        std::string text
            = "\n  " + Padded(std::string(model.name), 18) + std::string(model.title) + '\n';
        for (const InputSpec& input : model.inputs) {
            std::string option = "--" + std::string(input.name) + (input.required ? " *" : "");
            std::string description(input.description);
            if (input.kind == InputKind::RiskChoice && !input.required)
                description += " (give --wbgt or --air-temp)";
            if (const int twin
                = model.TwinOf(static_cast<std::size_t>(&input - model.inputs.data()));
                twin >= 0)
                description += ", in place of --"
                    + std::string(model.inputs[static_cast<std::size_t>(twin)].name);
            text += "    " + Padded(option, 20) + description + '\n';
        }
        std::string results = "results: ";
        for (const ResultSpec& result : model.Results(false))
            results += (results.size() > 9 ? ", " : "") + result.name;
        if (model.TakesSport())
            results += ", and guidance with --sport";
        text += "    " + Wrapped(results, "      ", 4) + '\n';
        return text;
    }

    bool Uses(const ModelSpec* model, InputKind kind)
    {
        if (!model)
            return true;
        for (const InputSpec& input : model->inputs) {
            if (input.kind == kind)
                return true;
        }
        return false;
    }

    std::string NamesSection(const ModelSpec* model)
    {
        std::string text;
        const auto name = [](const auto& entry) { return entry.name; };
        if (Uses(model, InputKind::Hour))
            text += "  Hours (--hour), local daylight saving time:\n    "
                + Listed(kTimesOfDay, name, "    ", 4) + '\n';
        if (Uses(model, InputKind::Sky))
            text
                += "  Cloud covers (--sky):\n    " + Listed(kSkyConditions, name, "    ", 4) + '\n';
        if (Uses(model, InputKind::Sport))
            text += "  Sports (--sport):\n    "
                + Listed(
                    kSports, [](const auto& entry) { return entry.caption; }, "    ", 4)
                + '\n';
        if (Uses(model, InputKind::Time))
            text += "  Station readings (station):\n    "
                + Wrapped("--time is the venue's clock time, YYYY-MM-DDTHH:MM (2024-07-15T14:30), "
                          "and --utc-offset how many hours that clock is ahead of UTC (-5, 5.5). "
                          "Latitude is north positive and longitude east positive, in degrees. "
                          "--urban is 1 in a town, 0 in open country. The wind is brought to 2 m "
                          "by the stability of the air, judged by day from the wind and the "
                          "sunshine; at night, when that needs a vertical temperature difference "
                          "that a weather station does not give, the air is taken as neutral "
                          "(class D). The WBGT risk rates the WBGT, the wet-bulb hazard the "
                          "psychrometric wet bulb. Valid: -10 to 50 °C, 1 to 100 %, wind 0 to 20 "
                          "m/s measured at 1 to 30 m, 0 to 1500 W/m², 600 to 1100 hPa, the years "
                          "1950 to 2049.",
                    "    ", 4)
                + '\n';
        if (Uses(model, InputKind::RiskChoice)) {
            text += "  Event-risk choices:\n";
            for (const InputSpec& input : FindModel("event-risk")->inputs) {
                const std::string option = "    --" + std::string(input.name) + ": ";
                text += option
                    + Listed(
                        RiskChoices(input.factor), [](const auto& choice) { return choice.text; },
                        "        ", DisplayWidth(option))
                    + '\n';
            }
        }
        return text;
    }

    // The usage lines: a model's own, or every form the command takes.
    std::string UsageSection(const ModelSpec* model)
    {
        const std::string name = model ? std::string(model->name) : std::string("MODEL");
        std::string help = "Usage: pyrelle-calc " + name
            + " [--OPTION VALUE]... [--json] [-o FILE]\n"
              "       pyrelle-calc "
            + name + " [BATCH OPTION]... [FILE|-]... [-o FILE|-]\n";
        if (!model) {
            help += "       pyrelle-calc MODEL [--OPTION VALUE]... --all-sports [--json]\n"
                    "       pyrelle-calc plan [FILE|-] --sport SPORT --hours N [OPTION]...\n"
                    "       pyrelle-calc plan --forecast FILE --sport SPORT --hours N [OPTION]...\n"
                    "       pyrelle-calc forecast --latitude LAT --longitude LON [-o FILE]\n"
                    "       pyrelle-calc log [FILE] [OPTION]...\n"
                    "       pyrelle-calc [MODEL|plan|log|forecast] --help\n\n";
        } else {
            help += "       pyrelle-calc [MODEL] --help\n\n";
        }
        return help;
    }

    // What the command does, with every model and command; or the one model's options.
    std::string ModelsSection(const ModelSpec* model)
    {
        std::string help;
        if (!model) {
            help += Wrapped("Estimates the playing-field Wet Bulb Globe Temperature (WBGT), rates "
                            "the heat hazard and names the sport guidance documents, as Pyrelle's "
                            "calculator screens do, for one reading or for a CSV of readings. The "
                            "figures are estimates, not measurements and not medical advice.",
                        "", 0)
                + "\n\nModels, their options (* required) and results:\n";
            for (const ModelSpec& spec : ModelSpecs())
                help += ModelSection(spec);
            help += "\nCommands (each with its own --help):\n"
                    "  plan                a day from hourly readings: each hour's WBGT and max "
                    "hazard, and the\n"
                    "                      safest window of N hours for a sport\n"
                    "  log                 the readings the program logged, as CSV or JSON lines\n";
        } else {
            help += "Options (* required) and results:\n" + ModelSection(*model);
        }
        return help;
    }

    std::string OptionsSection()
    {
        return "\nOther options:\n"
               "  --json              print the one reading's inputs and results as one JSON "
               "object\n"
               "  --all-sports        one reading, every sport: its level N of M, name, verdict "
               "and guidance\n"
               "                      (with --json an array of one object per sport)\n"
               "  -o, --output FILE   write the results to FILE (replaced only by a whole run; "
               "\"-\": standard output)\n"
               "  -h, --help          print this help (after MODEL: that model's part)\n"
               "  -V, --version       print the version\n"
               "\nBatch options (a CSV of readings: the FILEs in turn, \"-\" or nothing for "
               "standard input):\n"
               "  --csv FILE          calculate every row of FILE (as FILE after MODEL does)\n"
               "  --format FORMAT     the output: csv (the default), tsv, or jsonl (one JSON "
               "object a row)\n"
               "  -d, --delimiter CHAR\n"
               "                      the field separator, in and out: \",\" (the default), "
               "\";\", \"tab\"\n"
               "  --output-delimiter CHAR\n"
               "                      the separator of CSV output, when it differs\n"
               "  --column INPUT=NAME the header's name for an input (repeatable): --column "
               "dry-bulb=Temp\n"
               "  --no-header --columns A,B,...\n"
               "                      the files have no header row; these are their columns\n"
               "  --quiet             no message per refused row, only the count at the end\n"
               "  --all-errors        a message for every refused row (by default the first 100)\n"
               "  --max-errors N      stop after N refused rows: a run cut short (exit status 2;\n"
               "                      an -o FILE keeps what it held)\n";
    }

    // The readings' physical ranges (models/reading_ranges.h), for the models that take them; the
    // station says its own.
    std::string RangesSentence(const ModelSpec* model)
    {
        if (model && (!Uses(model, InputKind::Number) || Uses(model, InputKind::Time)))
            return {};
        return std::string(" A ") + (model ? "" : "field calculator's ")
            + "reading outside its physical range is refused, with the range: air temperature, "
              "wet bulb and dew point -90 to 60 °C (-130 to 140 °F), heat index -90 to 100 °C "
              "(-130 to 212 °F), relative humidity above 0 and at most 150 % (over 100 % is "
              "calculated, with a warning).";
    }

    // How values are written, the example speaking of the model's own inputs; then the names.
    std::string ValuesSection(const ModelSpec* model)
    {
        std::string quoteExample = ": --hour \"12 Noon\"";
        if (model) {
            quoteExample = Uses(model, InputKind::Hour) ? quoteExample
                : Uses(model, InputKind::Sky)           ? ": --sky \"Partly Cloudy\""
                : Uses(model, InputKind::RiskChoice)    ? ": --intensity \"Easy pace throughout\""
                                                        : "";
        }
        return "\nValues:\n  "
            + Wrapped("A reading is an optional minus, then digits with at most one decimal point: "
                      "30, -5, 22.5, .5 (no plus, no exponent, no nan or inf). Names and choices "
                      "are compared exactly, case included. Blanks around a value are ignored, on "
                      "the command line and in a CSV alike; quote a value that holds blanks"
                    + quoteExample + "." + RangesSentence(model),
                "  ", 2)
            + '\n' + NamesSection(model);
    }

    // The batch's CSV, its header naming the model's own inputs.
    std::string BatchSection(const ModelSpec* model)
    {
        std::string columns = "dry-bulb,rh,hour,sky,sport";
        if (model) {
            columns.clear();
            for (const InputSpec& input : model->inputs) {
                if (!input.fahrenheit)
                    columns += (columns.empty() ? "" : ",") + std::string(input.name);
            }
        }
        return "\nBatch:\n  "
            + Wrapped("The first row names the columns after the model's options, without dashes "
                      "("
                    + columns
                    + "), whatever their case, or as --column maps them; a mapping outranks an "
                      "input's own name (--column dry-bulb-f=dry-bulb reads a column named "
                      "dry-bulb in °F), and one column cannot feed two inputs. A reading in °F may "
                      "come in a column of its own (dry-bulb-f in place of dry-bulb, and likewise "
                      "wet-bulb-f, dew-point-f, heat-index-f); a row that gives both forms is "
                      "refused unless they agree. Other columns (an id, a date, notes) are passed "
                      "through unchanged, with a warning naming them. Fields follow RFC 4180: "
                      "quote a field that holds the delimiter or a line break, or starts with a "
                      "quote, doubling its quotes; a quote inside an unquoted field is a plain "
                      "character (5\" screen); lines end in LF, CRLF or CR. Several files are "
                      "read in turn, each with the same header. The output repeats the input "
                      "columns as given, then one column per result, then error: empty for a "
                      "calculated row, otherwise what is wrong (that row's results are then empty, "
                      "and the other rows go on). No two output columns share a name, case aside: "
                      "a column named like an input wins over a result of that name (sling's "
                      "dry-bulb-f column holds the reading, and the result is left out); any other "
                      "column whose name is taken is written with -in after it (wbgt-c-in), or "
                      "with -2, -3 after a name an earlier column has, and a warning says so. Rows "
                      "are read, calculated and written as they come, in their order, so any "
                      "number of rows runs in the same memory. A row at fault (a bad value, the "
                      "wrong number of fields, text after a closing quote, an input field over 64 "
                      "KiB, a row over 1 MiB) gets its error; only a quote never closed ends the "
                      "batch after the rows before it, naming the lines it took. The first 100 "
                      "refused rows are named on the error output (--all-errors: every one), and "
                      "a run that refused rows ends with the line \"N of M rows refused\". In JSON "
                      "lines the results are numbers, null when empty; in TSV a tab, line break or "
                      "backslash in a field is written \\t, \\n, \\r or \\\\.",
                "  ", 2)
            + '\n';
    }

    std::string ExitStatusSection()
    {
        return "\nExit status:\n"
               "  0  every reading was calculated\n"
               "  1  a reading, or a row of a batch, was missing, not a number, not a listed "
               "name,\n"
               "     malformed or outside what the model can calculate\n"
               "  2  a bad command line or header, an unreadable input, a batch cut short, or "
               "output\n"
               "     that could not be written\n"
               "  A run whose output pipe closes early (| head) ends quietly, by SIGPIPE.\n";
    }

    std::string HelpFor(const ModelSpec* model)
    {
        return UsageSection(model) + ModelsSection(model) + OptionsSection() + ValuesSection(model)
            + BatchSection(model) + ExitStatusSection();
    }

} // namespace

std::string HelpText() { return HelpFor(nullptr); }

std::string HelpText(const ModelSpec& model) { return HelpFor(&model); }

int RunCalc(
    const std::vector<std::string>& arguments, Input& standardInput, Output& out, Output& err)
{
    if (arguments.size() > 1 && arguments[1] == "plan")
        return RunPlanCommand(arguments, standardInput, out, err);
    if (arguments.size() > 1 && arguments[1] == "log")
        return RunLog(arguments, out, err);
    if (arguments.size() > 1 && arguments[1] == "forecast")
        return RunForecastCommand(arguments, out, err);
    if (AsksForAllSports(arguments)) {
        const int status = RunAllSports(arguments, out, err);
        return FlushOrComplain(out, err) ? status : ExitUsage;
    }
    CommandLine line;
    if (const std::string problem = Parse(arguments, line); !problem.empty())
        return UsageError(err, problem);

    if (!line.output || *line.output == "-") {
        const int status = Run(line, standardInput, out, err);
        return FlushOrComplain(out, err) ? status : ExitUsage;
    }

    FileOutput file(*line.output);
    if (!file.Open())
        return UsageError(err, file.Error());
    const int status = Run(line, standardInput, file.Stream(), err);
    if (!FlushOrComplain(file.Stream(), err))
        return ExitUsage;
    // Nothing written (a refused reading, a bad header) or a batch cut short: whatever was
    // there stays.
    if (status == ExitUsage || !file.Stream().Used())
        return status;
    if (!file.Commit()) {
        Complain(err, file.Error());
        return ExitUsage;
    }
    return status;
}

} // namespace pyrelle::calc
