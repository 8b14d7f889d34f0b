#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pyrelle::SetUpApplication(app);

    // The program runs until its last screen is closed; the registry then ends the event loop.
    pyrelle::ScreenRegistry registry;
    pyrelle::RegisterProgramScreens(registry);
    registry.Show(pyrelle::form::kSplash);
    return QApplication::exec();
}
