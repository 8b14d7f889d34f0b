// Records entries into the readings log in the folder given, as fast as it can, and writes each
// committed entry's id to standard output only after Insert returned: what it has written is
// what it promised. The kill-loop test kills it at random moments; the log screen's test has it
// write a given number of entries while the screen reads.

#include "platform/readings_log.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // A second argument: that many entries, then a clean exit; else until killed.
    const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
    // Whatever the log would tell a user goes to standard error; no window in this process.
    pyrelle::SetMessageSink(
        [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    pyrelle::ReadingsLog log(folder, QDir(folder).filePath(QStringLiteral("settings.ini")));
    pyrelle::ReadingEntry entry;
    entry.screen = QStringLiteral("Sling Psychrometer to WBGT");
    entry.model = QStringLiteral("sling");
    entry.inputs = { { QStringLiteral("dry-bulb"), QStringLiteral("31.5") } };
    for (int i = 0; count < 0 || i < count; ++i) {
        entry.time = QDateTime::currentDateTime();
        entry.wbgt = QString::number(20 + i % 15);
        entry.results = { { QStringLiteral("wbgt-c"), entry.wbgt } };
        const std::optional<qint64> id = log.Insert(entry);
        if (!id)
            return 1;
        const QByteArray line = QByteArray::number(*id) + '\n';
        // One write per line: a line on the pipe is whole or absent.
        if (::write(1, line.constData(), std::size_t(line.size())) != line.size())
            return 1;
    }
    return 0;
}
