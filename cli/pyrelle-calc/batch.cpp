#include "batch.h"

#include <cctype>
#include <string>
#include <vector>

#include "model_table.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    struct Streams {
        Output& out;
        Output& err;
    };

    // Results are handed on whenever the input may make us wait, so that a slow source (a
    // logger's pipe) still sees each row's results promptly.
    void flushBoth(void* context)
    {
        auto* streams = static_cast<Streams*>(context);
        streams->out.flush();
        streams->err.flush();
    }

    // Which bytes make a field need quotes, for one delimiter.
    class CsvQuoting {
    public:
        explicit CsvQuoting(char delimiter)
        {
            for (char c : { delimiter, '"', '\n', '\r' })
                m_special[static_cast<unsigned char>(c)] = true;
        }
        bool needed(std::string_view field) const
        {
            for (char c : field) {
                if (m_special[static_cast<unsigned char>(c)])
                    return true;
            }
            return false;
        }

    private:
        bool m_special[256] = {};
    };

    void writeCsvField(Output& out, std::string_view field, const CsvQuoting& quoting)
    {
        if (!quoting.needed(field)) {
            out.write(field);
            return;
        }
        out.put('"');
        for (char c : field) {
            if (c == '"')
                out.put('"');
            out.put(c);
        }
        out.put('"');
    }

    std::string quotedNames(const std::vector<std::string_view>& names)
    {
        std::string text;
        for (std::string_view name : names) {
            if (!text.empty())
                text += ", ";
            text += excerpt(name);
        }
        return text;
    }

    std::string inputNames(const ModelSpec& model, bool requiredOnly)
    {
        std::string text;
        for (const InputSpec& input : model.inputs) {
            if (requiredOnly && !input.required)
                continue;
            if (!text.empty())
                text += ", ";
            text += input.name;
        }
        return text;
    }

    // What is wrong with the header, or the empty text. Fills `columnOf` (per input, its column
    // or -1) and `passed` (the columns that are no input).
    std::string checkHeader(const ModelSpec& model, const CsvReader& header,
        std::vector<int>& columnOf, std::vector<std::string_view>& passed)
    {
        const std::string at = "line " + std::to_string(header.line()) + ": ";
        if (header.problem() == CsvProblem::StrayQuote)
            return at + "the header has a quote inside an unquoted name";
        if (header.problem() == CsvProblem::FieldTooLong)
            return at + "the header has a name longer than "
                + std::to_string(header.limits().field / 1024) + " KiB";
        columnOf.assign(model.inputs.size(), -1);
        bool any = false;
        for (std::size_t c = 0; c < header.size(); ++c) {
            const std::string_view name = trimBlanks(header.field(c));
            const int input = model.inputIndex(name);
            if (input < 0) {
                passed.push_back(header.field(c));
                continue;
            }
            if (columnOf[static_cast<std::size_t>(input)] >= 0)
                return at + "column " + excerpt(name) + " appears twice";
            columnOf[static_cast<std::size_t>(input)] = static_cast<int>(c);
            any = true;
        }
        if (!any) {
            return at + "no column is an input of " + std::string(model.name) + "; its columns are "
                + inputNames(model, false) + " (the first row must be a header naming the columns)";
        }
        std::vector<std::string_view> missing;
        bool temperature = false;
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            const InputSpec& input = model.inputs[i];
            if (input.factor == EventRiskFactor::WBGT || input.factor == EventRiskFactor::Dry_Bulb)
                temperature = temperature || columnOf[i] >= 0;
            else if (input.required && columnOf[i] < 0)
                missing.push_back(input.name);
        }
        if (model.id == ModelId::EventRisk && !temperature)
            missing.insert(missing.begin(), "wbgt or air-temp");
        if (!missing.empty()) {
            std::string names;
            for (std::string_view name : missing)
                names += (names.empty() ? "" : ", ") + std::string(name);
            return at + "no column " + names + "; " + std::string(model.name) + " needs "
                + inputNames(model, true);
        }
        return {};
    }

    // The error of a row the reader found at fault, or the empty text.
    std::string rowProblem(const ModelSpec& model, const CsvReader& row,
        const std::vector<std::string>& header, const std::vector<int>& columnOf)
    {
        const auto columnName = [&](std::size_t column) {
            for (std::size_t i = 0; i < columnOf.size(); ++i) {
                if (columnOf[i] == static_cast<int>(column))
                    return std::string(model.inputs[i].name);
            }
            return column < header.size() ? "column " + excerpt(header[column])
                                          : "column " + std::to_string(column + 1);
        };
        switch (row.problem()) {
        case CsvProblem::FieldTooLong:
            return columnName(row.problemField()) + ": a field longer than "
                + std::to_string(row.limits().field / 1024) + " KiB ("
                + std::to_string(row.problemLength()) + " bytes)";
        case CsvProblem::StrayQuote:
            return columnName(row.problemField())
                + ": a quote inside an unquoted field, or text after a closing quote (a field "
                  "holding a quote must be quoted, its quotes doubled)";
        case CsvProblem::None:
            break;
        }
        if (row.size() != header.size()) {
            return "the row has " + std::to_string(row.size())
                + (row.size() == 1 ? " field" : " fields") + " where the header has "
                + std::to_string(header.size());
        }
        return {};
    }

} // namespace

void complain(Output& err, std::string_view message)
{
    err << "pyrelle-calc: " << message << '\n';
    err.flush();
}

bool flushOrComplain(Output& out, Output& err)
{
    if (out.flush())
        return true;
    if (!out.failureReported()) {
        complain(err, out.error());
        out.setFailureReported();
    }
    return false;
}

int runBatch(
    const ModelSpec& model, Input& input, Output& out, Output& err, const BatchOptions& options)
{
    Streams streams { out, err };
    CsvReader reader(input, options.delimiter, options.limits, flushBoth, &streams);
    const std::string& source = input.name();

    if (!reader.next()) {
        complain(err,
            source + ": "
                + (reader.fatal().empty() ? std::string("no header row (the input is empty)")
                                          : reader.fatal()));
        return kExitUsage;
    }
    std::vector<int> columnOf;
    std::vector<std::string_view> passed;
    if (const std::string problem = checkHeader(model, reader, columnOf, passed);
        !problem.empty()) {
        complain(err,
            source + ": " + problem + " (see pyrelle-calc " + std::string(model.name) + " --help)");
        return kExitUsage;
    }
    if (!passed.empty()) {
        complain(err,
            source + ": " + (passed.size() == 1 ? "column " : "columns ") + quotedNames(passed)
                + (passed.size() == 1 ? " is not an input" : " are not inputs") + " of "
                + std::string(model.name) + "; passed through unchanged");
    }
    std::vector<std::string> header;
    for (std::size_t c = 0; c < reader.size(); ++c)
        header.emplace_back(reader.field(c));

    const int sportInput = model.inputIndex("sport");
    const bool withSport = sportInput >= 0 && columnOf[static_cast<std::size_t>(sportInput)] >= 0;
    RowCalculator calculator(model, withSport);
    const std::vector<ResultSpec>& results = calculator.results();
    const char delimiter = options.delimiter;
    const CsvQuoting quoting(delimiter);
    // Results are digits, points, signs, "E", names and ";" between document names: with any
    // other delimiter they never need quotes, and are written without a look.
    const bool resultsPlain
        = std::string_view("0123456789.-+E;X ").find(delimiter) == std::string_view::npos
        && !std::isalpha(static_cast<unsigned char>(delimiter));
    const bool json = options.format == BatchFormat::JsonLines;

    // JSON keys, written once.
    std::vector<std::string> keys;
    if (json) {
        for (const std::string& name : header) {
            keys.emplace_back();
            appendJsonString(keys.back(), name);
        }
        for (const ResultSpec& result : results) {
            keys.emplace_back();
            appendJsonString(keys.back(), result.name);
        }
    } else {
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (c > 0)
                out.put(delimiter);
            writeCsvField(out, header[c], quoting);
        }
        for (const ResultSpec& result : results) {
            out.put(delimiter);
            writeCsvField(out, result.name, quoting);
        }
        out.put(delimiter);
        out.write("error\n");
    }

    int status = kExitSuccess;
    long rowNumber = 0;
    std::vector<std::string_view> given(model.inputs.size());
    std::string error;
    std::string line;
    while (!out.failed() && reader.next()) {
        ++rowNumber;
        error = rowProblem(model, reader, header, columnOf);
        bool ok = false;
        if (error.empty()) {
            for (std::size_t i = 0; i < given.size(); ++i) {
                const int column = columnOf[i];
                given[i] = column >= 0 ? reader.field(static_cast<std::size_t>(column))
                                       : std::string_view();
            }
            ok = calculator.calculate(given.data());
            if (!ok)
                error = calculator.errorText();
        }
        if (!ok) {
            status = kExitRefused;
            complain(err,
                source + ": row " + std::to_string(rowNumber) + " (line "
                    + std::to_string(reader.line()) + "), " + error);
        }

        // A ragged row's fields are echoed as far as the header goes.
        const auto echoed = [&](std::size_t c) {
            return c < reader.size() ? reader.field(c) : std::string_view();
        };
        const auto value
            = [&](std::size_t r) { return ok ? calculator.values()[r] : std::string_view(); };
        if (json) {
            line.clear();
            line += '{';
            std::size_t k = 0;
            for (std::size_t c = 0; c < header.size(); ++c, ++k) {
                line += keys[k];
                line += ':';
                appendJsonString(line, echoed(c));
                line += ',';
            }
            for (std::size_t r = 0; r < results.size(); ++r, ++k) {
                line += keys[k];
                line += ':';
                appendJsonValue(line, value(r), results[r].kind);
                line += ',';
            }
            line += "\"error\":";
            if (ok)
                line += "null";
            else
                appendJsonString(line, error);
            line += "}\n";
            out.write(line);
        } else {
            if (!reader.plainLine().empty() && reader.size() == header.size()) {
                out.write(reader.plainLine());
            } else {
                for (std::size_t c = 0; c < header.size(); ++c) {
                    if (c > 0)
                        out.put(delimiter);
                    writeCsvField(out, echoed(c), quoting);
                }
            }
            for (std::size_t r = 0; r < results.size(); ++r) {
                out.put(delimiter);
                if (resultsPlain)
                    out.write(value(r));
                else
                    writeCsvField(out, value(r), quoting);
            }
            out.put(delimiter);
            writeCsvField(out, error, quoting);
            out.put('\n');
        }
    }

    if (!reader.fatal().empty()) {
        out.flush();
        complain(err, source + ": " + reader.fatal());
        status = kExitUsage;
    }
    return flushOrComplain(out, err) ? status : kExitUsage;
}

} // namespace pyrelle::calc
