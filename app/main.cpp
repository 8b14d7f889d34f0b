#include "platform/readings_log.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#ifndef PYRELLE_VERSION
#define PYRELLE_VERSION "unknown"
#endif

namespace {

constexpr const char* kHelp
    = "Usage: pyrelle [--version | --help]\n"
      "Estimates the playing-field Wet Bulb Globe Temperature from a few weather readings,\n"
      "rates the heat hazard for a sport and shows the guidance for it, on the program's\n"
      "screens. Other arguments go to Qt (-platform, -style, ...).\n"
      "\n"
      "  --version   print the version and exit\n"
      "  -h, --help  print this help and exit\n"
      "\n"
      "pyrelle-calc makes the same calculations on the command line; see pyrelle(1).\n";

// --version and --help are answered before the application object is made, so they need no
// display. Returns the exit status when one of them was asked for.
std::optional<int> AnswerInformationOption(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* text = nullptr;
        if (std::strcmp(argv[i], "--version") == 0)
            text = "pyrelle " PYRELLE_VERSION "\n";
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            text = kHelp;
        if (text != nullptr) {
            // A full disk or a closed pipe is a failure, not an answer.
            const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
            return written ? 0 : 1;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = AnswerInformationOption(argc, argv))
        return *status;

    QApplication app(argc, argv);
    pyrelle::SetUpApplication(app);
    // Opened before any screen: a log that had to be set aside is told before the first window.
    pyrelle::ReadingsLog readingsLog(pyrelle::ReadingsLog::DefaultFolder());

    // The program runs until its last screen is closed; the registry then ends the event loop.
    pyrelle::ScreenRegistry registry;
    pyrelle::RegisterProgramScreens(registry);
    registry.Show(pyrelle::form::kSplash);
    return QApplication::exec();
}
