// rtf-dump: loads an RTF file the way the program's document panes do and prints its plain text,
// or with --time the median time of several loads.

#include "platform/rtf/rtf_reader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTimedLoads = 7;

void Print(FILE* stream, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stream);
}

int Usage()
{
    Print(stderr,
        QStringLiteral("Usage: rtf-dump FILE [--time]\n"
                       "Prints the plain text of the RTF document FILE; with --time, prints the "
                       "median time of %1 loads instead.\n")
            .arg(kTimedLoads));
    return 2;
}

int Time(const QString& path)
{
    std::vector<double> ms;
    for (int i = 0; i < kTimedLoads; ++i) {
        QTextDocument doc;
        QElapsedTimer timer;
        timer.start();
        const pyrelle::rtf::ReadResult result = pyrelle::rtf::ReadRtfFile(path, doc);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (result.status == pyrelle::rtf::ReadStatus::NotRtf
            || result.status == pyrelle::rtf::ReadStatus::Unreadable) {
            Print(stderr, result.message + QLatin1Char('\n'));
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double megabytes = static_cast<double>(QFileInfo(path).size()) / 1e6;
    Print(stdout,
        QStringLiteral("median load time: %1 ms over %2 loads (%3 MB/s)\n")
            .arg(median, 0, 'f', 3)
            .arg(kTimedLoads)
            .arg(median > 0 ? megabytes / (median / 1e3) : 0.0, 0, 'f', 1));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts need a GUI application, but no window is shown: run without a display by default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QString path;
    bool time = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString& arg : args) {
        if (arg == QLatin1String("--time"))
            time = true;
        else if (arg.startsWith(QLatin1String("--")) || !path.isEmpty())
            return Usage();
        else
            path = arg;
    }
    if (path.isEmpty())
        return Usage();
    if (time)
        return Time(path);

    QTextDocument doc;
    const pyrelle::rtf::ReadResult result = pyrelle::rtf::ReadRtfFile(path, doc);
    switch (result.status) {
    case pyrelle::rtf::ReadStatus::NotRtf:
    case pyrelle::rtf::ReadStatus::Unreadable:
        Print(stderr, result.message + QLatin1Char('\n'));
        return 1;
    case pyrelle::rtf::ReadStatus::Damaged:
        Print(stderr, result.message + QLatin1Char('\n'));
        break;
    case pyrelle::rtf::ReadStatus::Ok:
        break;
    }
    Print(stdout, doc.toPlainText() + QLatin1Char('\n'));
    return 0;
}
