// Reads Rich Text Format documents into a QTextDocument.
#pragma once

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace pyrelle::rtf {

enum class ReadStatus { Ok, Damaged, NotRtf, Unreadable };

struct ReadResult {
    ReadStatus status;
    // A sentence for people when the status is NotRtf, Unreadable or Damaged; empty when Ok.
    QString message;
};

// Replaces `into`'s content with the document. On NotRtf and Unreadable `into` is left untouched.
// Damaged: the data was RTF but broken (unbalanced braces, cut off...); `into` shows what could
// be read. Indents are converted to pixels at the logical DPI of the primary screen (96 when
// there is none).
ReadResult ReadRtf(QByteArrayView data, QTextDocument& into);

// Same, converting indents to pixels at `dpi` logical dots per inch (see TwipsToPixels).
ReadResult ReadRtf(QByteArrayView data, QTextDocument& into, double dpi);

// Same, reading the file at `path`. Unreadable when it is missing, unreadable or empty; the
// messages name the file.
ReadResult ReadRtfFile(const QString& path, QTextDocument& into);

} // namespace pyrelle::rtf
