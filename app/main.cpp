#include "platform/readings_log.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/form_names.h"
#include "screens/program_screens.h"

#include <QApplication>

int main(int argc, char* argv[])
{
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
