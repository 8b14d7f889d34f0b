#include "platform/rtf/rtf_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace pyrelle::rtf {

ReadResult ReadRtf(QByteArrayView data, QTextDocument& into, double dpi)
{
    (void)dpi;
    if (!data.startsWith("{\\rtf"))
        return { ReadStatus::NotRtf, QStringLiteral("The document is not in Rich Text Format.") };
    into.clear();
    return { ReadStatus::Ok, {} };
}

ReadResult ReadRtf(QByteArrayView data, QTextDocument& into) { return ReadRtf(data, into, 96.0); }

ReadResult ReadRtfFile(const QString& path, QTextDocument& into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { ReadStatus::Unreadable,
            QStringLiteral("The document %1 could not be opened.").arg(path) };
    return ReadRtf(file.readAll(), into);
}

} // namespace pyrelle::rtf
