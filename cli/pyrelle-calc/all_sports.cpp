#include "all_sports.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "batch.h"
#include "model_table.h"
#include "models/all_sports.h"
#include "models/hazard.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    constexpr std::string_view kFlag = "--all-sports";

    int UsageError(Output& err, const std::string& message)
    {
        Complain(err, message + " (see pyrelle-calc --help)");
        return ExitUsage;
    }

    std::string SportModels()
    {
        std::string names;
        for (const ModelSpec& spec : ModelSpecs())
            if (spec.TakesSport())
                names += (names.empty() ? "" : ", ") + std::string(spec.name);
        return names;
    }

    struct AllSportsLine {
        const ModelSpec* model = nullptr;
        bool json = false;
        std::vector<std::pair<std::string, std::string>> inputs; // name, value as given
    };

    // The empty text, or what is wrong. Takes the model's options, --json and --all-sports.
    std::string Parse(const std::vector<std::string>& arguments, AllSportsLine& line)
    {
        if (arguments.size() < 2 || arguments[1].empty() || arguments[1][0] == '-')
            return "--all-sports needs a model first: pyrelle-calc MODEL --OPTION VALUE... "
                   "--all-sports";
        line.model = FindModel(arguments[1]);
        if (line.model == nullptr)
            return "unknown model " + Excerpt(arguments[1]) + "; use one of " + SportModels();
        if (!line.model->TakesSport())
            return std::string(line.model->name) + " rates no sport; --all-sports applies to "
                + SportModels();
        bool flagSeen = false;
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument == kFlag) {
                if (flagSeen)
                    return "--all-sports is given more than once";
                flagSeen = true;
                continue;
            }
            if (argument == "--json") {
                if (line.json)
                    return "--json is given more than once";
                line.json = true;
                continue;
            }
            if (argument.size() < 3 || argument.compare(0, 2, "--") != 0)
                return "--all-sports takes one reading from options; unexpected "
                    + Excerpt(argument);
            std::string name = argument.substr(2);
            std::optional<std::string> value;
            if (const std::size_t equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            if (name == "sport")
                return "--all-sports gives every sport; leave --sport out";
            if (line.model->Input(name) == nullptr)
                return "--all-sports takes the model's options and --json; " + Excerpt(argument)
                    + " is not one of them";
            for (const auto& given : line.inputs)
                if (given.first == name)
                    return "--" + name + " is given more than once";
            if (!value) {
                if (i + 1 >= arguments.size())
                    return "--" + name + " needs a value";
                value = arguments[++i];
            }
            line.inputs.emplace_back(std::move(name), std::move(*value));
        }
        return {};
    }

    void AppendJsonNumber(std::string& out, int number) { out += std::to_string(number); }

    void PrintJson(Output& out, const std::vector<SportAtReading>& rows,
        const std::vector<std::string>& guidance)
    {
        std::string text = "[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SportAtReading& row = rows[i];
            text += i == 0 ? "\n    {\n        \"sport\": " : ",\n    {\n        \"sport\": ";
            AppendJsonString(text, SportCaption(row.sport));
            text += ",\n        \"level\": ";
            AppendJsonNumber(text, row.level.level);
            text += ",\n        \"levels\": ";
            AppendJsonNumber(text, row.level.levels);
            text += ",\n        \"name\": ";
            AppendJsonString(text, row.level.name);
            text += ",\n        \"verdict\": ";
            AppendJsonString(text, row.verdict);
            text += ",\n        \"guidance\": ";
            AppendJsonString(text, guidance[i]);
            text += "\n    }";
        }
        text += "\n]\n";
        out << text;
    }

    void PrintTable(Output& out, const ModelSpec& model, const std::vector<SportAtReading>& rows,
        const std::vector<std::string>& guidance)
    {
        std::vector<std::vector<std::string>> cells { { "Sport", "Level", "Name", "Guidance",
            "Verdict" } };
        for (std::size_t i = 0; i < rows.size(); ++i)
            cells.push_back({ std::string(SportCaption(rows[i].sport)), rows[i].LevelText(),
                std::string(rows[i].level.name), guidance[i], rows[i].verdict });
        std::vector<std::size_t> widths(cells.front().size(), 0);
        for (const auto& line : cells)
            for (std::size_t c = 0; c < line.size(); ++c)
                widths[c] = std::max(widths[c], DisplayWidth(line[c]));
        out << model.title << ": every sport at this reading\n";
        for (const auto& line : cells) {
            std::string text = " ";
            for (std::size_t c = 0; c < line.size(); ++c) {
                text += ' ';
                text += line[c];
                // The verdict, last, runs on unpadded.
                if (c + 1 < line.size())
                    text += std::string(widths[c] - DisplayWidth(line[c]) + 1, ' ');
            }
            out << text << '\n';
        }
    }

} // namespace

bool AsksForAllSports(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--")
            return false;
        if (arguments[i] == kFlag)
            return true;
    }
    return false;
}

int RunAllSports(const std::vector<std::string>& arguments, Output& out, Output& err)
{
    AllSportsLine line;
    if (const std::string problem = Parse(arguments, line); !problem.empty())
        return UsageError(err, problem);
    const ModelSpec& model = *line.model;
    const int sportIndex = model.InputIndex("sport");

    // Each sport is calculated as `--sport` calculates it: the same checks, the same refusals,
    // the same documents under the same names.
    std::vector<SportAtReading> rows;
    std::vector<std::string> guidance;
    for (const SportEntry& entry : kSports) {
        std::vector<std::string> given(model.inputs.size());
        for (std::size_t i = 0; i < model.inputs.size(); ++i)
            for (const auto& [name, value] : line.inputs)
                if (name == model.inputs[i].name)
                    given[i] = value;
        given[static_cast<std::size_t>(sportIndex)] = std::string(entry.caption);
        const std::vector<std::string_view> views(given.begin(), given.end());
        RowCalculator calculator(model, true);
        if (!calculator.Calculate(views.data())) {
            Complain(err, calculator.ErrorText("--"));
            return ExitRefused;
        }
        const std::string_view documents = calculator.Values().back();
        std::vector<std::string> names;
        for (std::size_t from = 0; from < documents.size();) {
            const std::size_t end = std::min(documents.find(';', from), documents.size());
            names.emplace_back(documents.substr(from, end - from));
            from = end + 1;
        }
        rows.push_back(SportAtReadingOf(entry.sport, names));
        guidance.emplace_back(documents);
    }
    if (line.json)
        PrintJson(out, rows, guidance);
    else
        PrintTable(out, model, rows, guidance);
    return ExitSuccess;
}

} // namespace pyrelle::calc
