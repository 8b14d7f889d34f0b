#include "platform/rtf/rtf_reader.h"

#include "platform/rtf/parser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace pyrelle::rtf {
namespace {

    // Far beyond any document the program ships; keeps a stray huge file from filling memory.
    constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    QString Subject(const QString& path)
    {
        if (path.isEmpty())
            return QStringLiteral("The document");
        return QStringLiteral("The document \"%1\"").arg(QDir::toNativeSeparators(path));
    }

    QString DamageText(detail::Damage damage)
    {
        switch (damage) {
        case detail::Damage::Unclosed:
            return QStringLiteral(
                "it ends before all of its groups are closed, so it may be cut off");
        case detail::Damage::ExtraBrace:
            return QStringLiteral("it has a closing brace that matches no opening brace");
        case detail::Damage::TooDeep:
            return QStringLiteral("its groups are nested more than %1 levels deep")
                .arg(detail::kMaxDepth);
        case detail::Damage::CutOff:
            return QStringLiteral("it ends in the middle of a control word or of binary data");
        case detail::Damage::Junk:
            return QStringLiteral("it contains bytes that do not belong in a text document");
        case detail::Damage::None:
            break;
        }
        return {};
    }

    // Where the RTF header starts: after a byte-order mark and blanks some editors leave.
    qsizetype HeaderStart(QByteArrayView data)
    {
        qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        while (i < data.size()
            && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
            ++i;
        return data.sliced(i).startsWith("{\\rtf") ? i : -1;
    }

    double ScreenDpi()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                return screen->logicalDotsPerInchX();
        }
        return 96.0;
    }

    ReadResult Read(QByteArrayView data, QTextDocument& into, double dpi, const QString& path)
    {
        if (data.isEmpty())
            return { ReadStatus::Unreadable, QStringLiteral("%1 is empty.").arg(Subject(path)) };
        const qsizetype start = HeaderStart(data);
        if (start < 0) {
            return { ReadStatus::NotRtf,
                QStringLiteral("%1 is not a Rich Text Format (RTF) document.").arg(Subject(path)) };
        }
        if (!(std::isfinite(dpi) && dpi > 0 && dpi < 10000))
            dpi = 96.0;
        detail::Parser parser(data.sliced(start), dpi);
        const detail::Damage damage = parser.Read(into);
        if (damage == detail::Damage::None)
            return { ReadStatus::Ok, {} };
        return { ReadStatus::Damaged,
            QStringLiteral("%1 is damaged: %2. Only the part that could be read is shown.")
                .arg(Subject(path), DamageText(damage)) };
    }

} // namespace

ReadResult ReadRtf(QByteArrayView data, QTextDocument& into, double dpi)
{
    return Read(data, into, dpi, {});
}

ReadResult ReadRtf(QByteArrayView data, QTextDocument& into)
{
    return Read(data, into, ScreenDpi(), {});
}

ReadResult ReadRtfFile(const QString& path, QTextDocument& into)
{
    const QFileInfo info(path);
    const QString subject = Subject(path);
    if (path.isEmpty() || !info.exists())
        return { ReadStatus::Unreadable, QStringLiteral("%1 could not be found.").arg(subject) };
    if (info.isDir())
        return { ReadStatus::Unreadable,
            QStringLiteral("%1 is a folder, not a file.").arg(subject) };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return { ReadStatus::Unreadable,
            QStringLiteral("%1 could not be read (%2).").arg(subject, file.errorString()) };
    }
    const ReadResult tooLarge { ReadStatus::Unreadable,
        QStringLiteral("%1 is too large to show (over %2 MB).")
            .arg(subject)
            .arg(kMaxFileBytes / (1024 * 1024)) };
    if (file.size() > kMaxFileBytes)
        return tooLarge;
    // Read until the end rather than trust the size: devices and pipes report none and may
    // never end, so the limit holds whatever the file is.
    QByteArray data(std::min(file.size(), kMaxFileBytes) + 1, Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > kMaxFileBytes)
                return tooLarge;
            data.resize(std::min(std::max<qint64>(2 * used, 65536), kMaxFileBytes + 1));
        }
        const qint64 n = file.read(data.data() + used, data.size() - used);
        if (n < 0) {
            return { ReadStatus::Unreadable,
                QStringLiteral("%1 could not be read (%2).").arg(subject, file.errorString()) };
        }
        if (n == 0)
            break;
        used += n;
    }
    if (used > kMaxFileBytes)
        return tooLarge;
    data.truncate(used);
    return Read(data, into, ScreenDpi(), path);
}

} // namespace pyrelle::rtf
