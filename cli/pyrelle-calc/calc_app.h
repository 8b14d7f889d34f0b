#pragma once

// pyrelle-calc's command line: one reading from options, printed as a table or as JSON, or a whole
// CSV of readings (a file or standard input) written back as CSV with the results and an error
// column. Results go to `out`, messages to `err`.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class QTextStream;

namespace pyrelle::calc {

struct ModelSpec;

enum ExitStatus {
    kExitSuccess = 0, // every reading was calculated
    kExitRefused = 1, // a reading (or a row of a batch) was missing, malformed or refused
    kExitUsage = 2, // a bad command line, an unreadable file or a malformed CSV: nothing calculated
};

// Runs the command line `arguments` (the program name first); `standardInput` is read only for
// "--csv -". Returns the exit status.
int runCalc(
    const QStringList& arguments, QIODevice& standardInput, QTextStream& out, QTextStream& err);

// The batch behind --csv: checks the whole table first (a malformed one writes nothing to `out`),
// then writes one output row per input row. `sourceName` names the input in messages.
int runBatch(const ModelSpec& model, const QByteArray& csv, const QString& sourceName,
    QTextStream& out, QTextStream& err);

// What --help prints: usage, the models with their inputs and results, and the valid names.
QString helpText();

} // namespace pyrelle::calc
