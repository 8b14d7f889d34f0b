// Helpers for the document tests: a document's text as the program's reader shows it, and the
// text the generator says it should show.
#pragma once

#include <QHash>
#include <QString>

#include "platform/rtf/rtf_reader.h"

namespace pyrelle::doctests {

// The folder of the committed documents in the source tree.
QString SourceDocumentsFolder();

// `name` is a catalogue name ("\FootballHigh.rtf"); the result is its path in the source tree.
QString SourceDocumentPath(const QString& name);

struct ShownText {
    rtf::ReadResult result;
    QString text; // the plain text of the loaded document
    bool firstBlockBold = false;
};

// Loads the file with the program's reader, as a pane does.
ShownText ReadShownText(const QString& path);

// What `scripts/make-documents --plain-all` says each document should show, by file name
// ("FootballHigh.rtf"); empty, with `error` set, when the generator fails.
QHash<QString, QString> GeneratorPlainTexts(QString* error);

// Every run of white space (blanks, tabs, line ends, no-break spaces) as one blank, trimmed.
QString NormaliseSpaces(const QString& text);

} // namespace pyrelle::doctests
