#pragma once

// Reading and writing the comma-separated tables of pyrelle-calc's batch mode (RFC 4180).
//
// The parsing is libcsv's, in strict mode, so that a stray or missing quote is an error and not
// a silently merged field. The whole input is read before anything is reported, so that a
// malformed file stops the run before a single output row is written.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pyrelle::calc {

struct CsvRecord {
    int line = 0; // the line on which the record starts, from 1
    QStringList fields;
};

struct CsvTable {
    CsvRecord header;
    QList<CsvRecord> rows;
};

struct CsvReadResult {
    bool ok = false;
    CsvTable table;
    QString error; // "line 3: ..." when !ok
};

// Reads UTF-8 CSV text (a leading byte-order mark is skipped). Blank lines are skipped, blanks and
// tabs around an unquoted field are dropped, and quoted fields may hold commas, doubled quotes and
// line breaks. Fails on a quote inside an unquoted field, text after a closing quote, a quote that
// is never closed, an input without any record, and a record whose field count differs from the
// header's.
CsvReadResult readCsv(const QByteArray& data);

// One field as RFC 4180 writes it: quoted only when it holds a comma, a quote, a line break or
// blanks at either end.
QString csvField(const QString& text);

// One record, its fields quoted as needed, ending in a line feed.
QString csvLine(const QStringList& fields);

} // namespace pyrelle::calc
