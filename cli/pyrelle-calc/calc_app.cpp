#include "calc_app.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

#include "csv_table.h"
#include "model_table.h"

#ifndef PYRELLE_VERSION
#define PYRELLE_VERSION "unknown"
#endif

namespace pyrelle::calc {

namespace {

    const QString kProgram = QStringLiteral("pyrelle-calc");

    QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

    void complain(QTextStream& err, const QString& message)
    {
        err << kProgram << ": " << message << '\n';
        err.flush();
    }

    int usageError(QTextStream& err, const QString& message)
    {
        complain(err, message + QStringLiteral(" (see pyrelle-calc --help)"));
        return kExitUsage;
    }

    QStringList modelNames()
    {
        QStringList names;
        for (const ModelSpec& spec : modelSpecs())
            names.append(spec.name);
        return names;
    }

    // Every input name of every model, once, in the order they first appear.
    QStringList allInputNames()
    {
        QStringList names;
        for (const ModelSpec& spec : modelSpecs()) {
            for (const InputSpec& input : spec.inputs) {
                if (!names.contains(input.name))
                    names.append(input.name);
            }
        }
        return names;
    }

    QStringList dashed(const QStringList& names)
    {
        QStringList options;
        for (const QString& name : names)
            options.append(QStringLiteral("--") + name);
        return options;
    }

    QStringList inputNames(const ModelSpec& model)
    {
        QStringList names;
        for (const InputSpec& input : model.inputs)
            names.append(input.name);
        return names;
    }

    // `pieces` joined by `separator` and filled into lines of at most `width` characters (a piece
    // longer than that gets a line of its own); the first line goes on from `firstColumn`, each
    // later one starts with `indent`.
    QString filled(const QStringList& pieces, const QString& separator, qsizetype width,
        const QString& indent, qsizetype firstColumn)
    {
        QString result;
        qsizetype lineLength = firstColumn;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString piece
                = pieces[i] + (i + 1 < pieces.size() ? separator.trimmed() : QString());
            if (!result.isEmpty() && lineLength + 1 + piece.size() > width) {
                result += QLatin1Char('\n') + indent;
                lineLength = indent.size();
            } else if (!result.isEmpty()) {
                result += QLatin1Char(' ');
                ++lineLength;
            }
            result += piece;
            lineLength += piece.size();
        }
        return result;
    }

    // Prose filled word by word.
    QString wrapped(
        const QString& text, qsizetype width, const QString& indent, qsizetype firstColumn)
    {
        return filled(
            text.split(QLatin1Char(' ')), QStringLiteral(" "), width, indent, firstColumn);
    }

    // Names for --help, each quoted (some hold commas), filled without breaking a name.
    QString listed(
        const QStringList& names, qsizetype width, const QString& indent, qsizetype firstColumn)
    {
        QStringList quotedNames;
        for (const QString& name : names)
            quotedNames.append(quoted(name));
        return filled(quotedNames, QStringLiteral(", "), width, indent, firstColumn);
    }

    // ---- one reading ----------------------------------------------------------------------

    struct Line {
        QString name;
        QString value;
        QString description;
    };

    void printTable(QTextStream& out, const ModelSpec& model, const QList<Line>& inputs,
        const QList<Line>& results)
    {
        qsizetype nameWidth = 0;
        qsizetype valueWidth = 0;
        for (const QList<Line>* lines : { &inputs, &results }) {
            for (const Line& line : *lines) {
                nameWidth = std::max(nameWidth, line.name.size());
                valueWidth = std::max(valueWidth, std::min<qsizetype>(line.value.size(), 40));
            }
        }
        const auto print = [&](const QString& heading, const QList<Line>& lines) {
            out << heading << '\n';
            for (const Line& line : lines) {
                out << "  " << line.name.leftJustified(nameWidth + 2)
                    << line.value.leftJustified(valueWidth + 2) << line.description;
                out << '\n';
            }
        };
        out << model.title << '\n';
        print(QStringLiteral("Inputs"), inputs);
        print(QStringLiteral("Results"), results);
    }

    void printJson(QTextStream& out, const ModelSpec& model, const QList<Line>& inputs,
        const QList<Line>& results)
    {
        QJsonObject given;
        for (const Line& line : inputs)
            given.insert(line.name, line.value);
        QJsonObject computed;
        for (const Line& line : results)
            computed.insert(line.name, line.value);
        QJsonObject object;
        object.insert(QStringLiteral("model"), model.name);
        object.insert(QStringLiteral("inputs"), given);
        object.insert(QStringLiteral("results"), computed);
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    }

    int runSingle(const ModelSpec& model, const QCommandLineParser& parser, bool json,
        QTextStream& out, QTextStream& err)
    {
        GivenInputs given;
        QList<Line> inputLines;
        for (const InputSpec& input : model.inputs) {
            if (!parser.isSet(input.name))
                continue;
            const QString value = parser.value(input.name);
            given.insert(input.name, value);
            if (!value.isEmpty())
                inputLines.append({ input.name, value, input.description });
        }
        const bool withSport
            = model.takesSport() && !given.value(QStringLiteral("sport")).isEmpty();
        const RowOutcome outcome = calculateRow(model, given, withSport);
        if (!outcome.ok) {
            complain(err,
                outcome.field.isEmpty()
                    ? outcome.message
                    : dashed(outcome.field.split(QStringLiteral(", "))).join(QStringLiteral(", "))
                        + QStringLiteral(": ") + outcome.message);
            return kExitRefused;
        }

        QList<Line> resultLines;
        const QList<ResultSpec> results = model.results(withSport);
        for (qsizetype i = 0; i < results.size(); ++i) {
            resultLines.append(
                { results[i].name, outcome.values.value(i), results[i].description });
        }
        if (json) {
            printJson(out, model, inputLines, resultLines);
        } else {
            for (Line& line : resultLines) {
                if (line.value.isEmpty())
                    line.value = QStringLiteral("(none)");
            }
            printTable(out, model, inputLines, resultLines);
        }
        return kExitSuccess;
    }

} // namespace

// ---- batch ------------------------------------------------------------------------------------

int runBatch(const ModelSpec& model, const QByteArray& csv, const QString& sourceName,
    QTextStream& out, QTextStream& err)
{
    const CsvReadResult read = readCsv(csv);
    if (!read.ok)
        return usageError(err, sourceName + QStringLiteral(": ") + read.error);

    const CsvRecord& header = read.table.header;
    QStringList seen;
    for (const QString& column : header.fields) {
        if (!model.input(column)) {
            QString message = sourceName
                + QStringLiteral(": line %1: unknown column %2 for %3; its columns are %4")
                      .arg(header.line)
                      .arg(
                          quoted(column), model.name, inputNames(model).join(QStringLiteral(", ")));
            if (isNumberText(column))
                message += QStringLiteral(" (the first row must be a header naming the columns)");
            return usageError(err, message);
        }
        if (seen.contains(column)) {
            return usageError(err,
                sourceName
                    + QStringLiteral(": line %1: column %2 appears twice")
                          .arg(header.line)
                          .arg(quoted(column)));
        }
        seen.append(column);
    }

    const bool withSport = seen.contains(QStringLiteral("sport"));
    out << csvLine(
        header.fields + model.resultNames(withSport) + QStringList { QStringLiteral("error") });

    const qsizetype resultCount = model.resultNames(withSport).size();
    int status = kExitSuccess;
    GivenInputs given;
    for (qsizetype r = 0; r < read.table.rows.size(); ++r) {
        const CsvRecord& row = read.table.rows[r];
        given.clear();
        for (qsizetype c = 0; c < header.fields.size(); ++c)
            given.insert(header.fields[c], row.fields[c]);
        const RowOutcome outcome = calculateRow(model, given, withSport);
        QStringList fields = row.fields;
        if (outcome.ok) {
            fields += outcome.values;
            fields.append(QString());
        } else {
            for (qsizetype i = 0; i < resultCount; ++i)
                fields.append(QString());
            fields.append(outcome.errorText());
            complain(err,
                QStringLiteral("%1: row %2 (line %3), %4")
                    .arg(sourceName)
                    .arg(r + 1)
                    .arg(row.line)
                    .arg(outcome.errorText()));
            status = kExitRefused;
        }
        out << csvLine(fields);
    }
    out.flush();
    return status;
}

// ---- the command line ---------------------------------------------------------------------------

int runCalc(
    const QStringList& arguments, QIODevice& standardInput, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QStringList inputs = allInputNames();
    for (const QString& name : inputs)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("file"));
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({ json, csv, help, version });
    parser.addPositionalArgument(QStringLiteral("model"), QString());

    if (!parser.parse(arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(help)) {
        out << helpText();
        return kExitSuccess;
    }
    if (parser.isSet(version)) {
        out << kProgram << ' ' << PYRELLE_VERSION << '\n';
        return kExitSuccess;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(err,
            QStringLiteral("no model given; use one of ")
                + modelNames().join(QStringLiteral(", ")));
    const ModelSpec* model = findModel(positional.first());
    if (!model)
        return usageError(err,
            QStringLiteral("unknown model %1; use one of %2")
                .arg(quoted(positional.first()), modelNames().join(QStringLiteral(", "))));
    if (positional.size() > 1)
        return usageError(err,
            QStringLiteral("unexpected argument %1 (a value that holds blanks needs quotes: "
                           "--hour \"12 Noon\")")
                .arg(quoted(positional[1])));

    QStringList given;
    for (const QString& name : parser.optionNames()) {
        if (!inputs.contains(name))
            continue;
        if (!model->input(name))
            return usageError(err,
                QStringLiteral("%1 takes no --%2; its options are %3")
                    .arg(model->name, name, dashed(inputNames(*model)).join(QStringLiteral(", "))));
        if (given.contains(name))
            return usageError(err, QStringLiteral("--%1 is given more than once").arg(name));
        given.append(name);
    }
    for (const QCommandLineOption* option : { &json, &csv }) {
        const QString name = option->names().constFirst();
        if (parser.optionNames().count(name) > 1)
            return usageError(err, QStringLiteral("--%1 is given more than once").arg(name));
    }

    if (!parser.isSet(csv))
        return runSingle(*model, parser, parser.isSet(json), out, err);

    if (parser.isSet(json))
        return usageError(err, QStringLiteral("--json prints one reading; --csv writes CSV"));
    if (!given.isEmpty())
        return usageError(err,
            QStringLiteral("--%1 cannot be combined with --csv: give it as a column of the CSV")
                .arg(given.first()));

    const QString path = parser.value(csv);
    QByteArray data;
    QString sourceName = path;
    if (path == QStringLiteral("-")) {
        data = standardInput.readAll();
        sourceName = QStringLiteral("standard input");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return usageError(
                err, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        data = file.readAll();
    }
    return runBatch(*model, data, sourceName, out, err);
}

// ---- help ---------------------------------------------------------------------------------------

QString helpText()
{
    constexpr qsizetype kWidth = 100;
    QString text;
    QTextStream help(&text);
    help << "Usage: pyrelle-calc MODEL [--OPTION VALUE]... [--json]\n"
            "       pyrelle-calc MODEL --csv FILE\n\n";
    help << wrapped(
        QStringLiteral("Estimates the playing-field Wet Bulb Globe Temperature (WBGT), rates the "
                       "heat hazard and names the sport guidance documents, as Pyrelle's "
                       "calculator screens do, for one reading or for a CSV of readings. The "
                       "figures are estimates, not measurements and not medical advice."),
        kWidth, QString(), 0)
         << "\n\n";

    help << "Models, their options (* required) and results:\n";
    for (const ModelSpec& model : modelSpecs()) {
        help << "\n  " << model.name.leftJustified(18) << model.title << '\n';
        for (const InputSpec& input : model.inputs) {
            QString option = QStringLiteral("--") + input.name;
            option += input.required ? QStringLiteral(" *") : QString();
            QString description = input.description;
            if (input.kind == InputKind::RiskChoice && !input.required)
                description += QStringLiteral(" (give --wbgt or --air-temp)");
            help << "    " << option.leftJustified(20) << description << '\n';
        }
        const bool sport = model.takesSport();
        QString results = QStringLiteral("results: ")
            + model.resultNames(false).join(QStringLiteral(", "))
            + (sport ? QStringLiteral(", and guidance with --sport") : QString());
        help << "    " << wrapped(results, kWidth, QStringLiteral("      "), 4) << '\n';
    }

    help << "\nOther options:\n"
            "  --json              print the one reading's inputs and results as one JSON object\n"
            "  --csv FILE          calculate every row of a CSV file (\"-\" reads standard input)\n"
            "  -h, --help          print this help\n"
            "  --version           print the version\n";

    help << "\nValues:\n"
            "  Readings are numbers as typed: 30, -5, 22.5 (\".\" is the decimal point); anything\n"
            "  else is refused. Names and choices are compared exactly, case and blanks included;\n"
            "  quote those that hold blanks: --hour \"12 Noon\".\n";
    help << "  Hours (--hour), local daylight saving time:\n    "
         << listed(hourNames(), kWidth, QStringLiteral("    "), 4) << '\n';
    help << "  Cloud covers (--sky):\n    " << listed(skyNames(), kWidth, QStringLiteral("    "), 4)
         << '\n';
    help << "  Sports (--sport):\n    " << listed(sportNames(), kWidth, QStringLiteral("    "), 4)
         << '\n';
    help << "  Event-risk choices:\n";
    for (const InputSpec& input : findModel(QStringLiteral("event-risk"))->inputs) {
        const QString option = QStringLiteral("    --") + input.name + QStringLiteral(": ");
        help << option
             << listed(riskChoiceTexts(input.factor), kWidth, QStringLiteral("        "),
                    option.size())
             << '\n';
    }

    help << "\nBatch (--csv):\n  "
         << wrapped(QStringLiteral(
                        "The first row names the columns after the model's options, without "
                        "dashes (dry-bulb,rh,hour,sky,sport); fields follow RFC 4180 (quote a "
                        "field that holds a comma or a quote, doubling its quotes). The output is "
                        "CSV: the input columns, one column per result, then error, which is "
                        "empty for a calculated row and says what is wrong otherwise (that row's "
                        "results are then empty, and the other rows go on). A malformed CSV (no "
                        "header row, an unknown or repeated column, an unbalanced quote, a row "
                        "with the wrong number of fields) stops before any output."),
                kWidth, QStringLiteral("  "), 2)
         << '\n';

    help
        << "\nExit status:\n"
           "  0  every reading was calculated\n"
           "  1  a reading was missing, not a number, not a listed name or outside what the model\n"
           "     can calculate\n"
           "  2  a bad command line, an unreadable file or a malformed CSV\n";
    help.flush();
    return text;
}

} // namespace pyrelle::calc
