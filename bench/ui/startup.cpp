// The program's start-up path as its main() takes it, ending once the start-up screen is painted:
// process start to start-up screen shown, timed from outside (scripts/bench-ui).

#include "bench/ui/first_paint.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pyrelle::SetUpApplication(app);
    pyrelle::ScreenRegistry registry;
    registry.SetEndOfProgram([] {});
    pyrelle::RegisterProgramScreens(registry);
    // The start-up screen is made and shown by the same call as in the program; the watch on its
    // paints starts before the event loop first runs, so no paint is missed.
    pyrelle::Screen* splash = registry.Show(pyrelle::form::kSplash);
    if (splash == nullptr)
        return 1;
    pyrelle::bench::FirstPaint painted(*splash);
    return painted.Wait() ? 0 : 1;
}
