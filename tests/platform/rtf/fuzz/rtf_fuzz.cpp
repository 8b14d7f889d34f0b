// libFuzzer target: any bytes given to the RTF reader must load without crashing, hanging or
// leaving the document in a state its own accessors trip over.

#include "platform/rtf/rtf_reader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    App();
    // Most mutations would not start as RTF; give them the header so the parser sees them.
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!input.startsWith("{\\rtf"))
        input.prepend("{\\rtf1 ");

    QTextDocument doc;
    const pyrelle::rtf::ReadResult result = pyrelle::rtf::ReadRtf(input, doc, 96.0);
    if (result.status != pyrelle::rtf::ReadStatus::Ok
        && result.status != pyrelle::rtf::ReadStatus::Damaged)
        std::abort(); // the header is always there
    if ((result.status == pyrelle::rtf::ReadStatus::Ok) != result.message.isEmpty())
        std::abort();

    // Walk what was built, as the pane and rtf-dump will.
    (void)doc.toPlainText();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            (void)it.fragment().charFormat().font();
    }
    return 0;
}
