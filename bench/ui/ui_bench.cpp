// Response of the screens, in one process on the window system it is started on:
//   open   each screen of the list, from Show to its first paint (a fresh registry each time, so
//          every screen is made anew), median of the repetitions after one warm-up;
//   calculate  on the airport data screen with a reading typed in, from Calculate to the
//          guidance pane painted with the document;
//   memory peak resident size after opening every screen of the list in one registry.
// Prints one line per figure: "open <form> <median ms> <max ms>", "calculate <median ms> <max
// ms>"; with "memory" as its argument, only "peak-memory <MB>" (a process of its own, so that
// the repeated openings of the timings do not count).
// Usage: ui_bench [REPETITIONS] | ui_bench memory

#include "bench/ui/first_paint.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pyrelle;

namespace {

// The screens to open: every screen the program registers.
QStringList ProgramScreens()
{
    ScreenRegistry registry;
    RegisterProgramScreens(registry);
    return registry.RegisteredNames();
}

struct Times {
    double median = 0;
    double max = 0;
};

Times Summary(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Show to first paint, in a fresh registry; -1 if the screen never painted.
double OpenOnce(const QString& formName)
{
    ScreenRegistry registry;
    registry.SetEndOfProgram([] {});
    RegisterProgramScreens(registry);
    QElapsedTimer timer;
    timer.start();
    Screen* screen = registry.Show(formName);
    if (screen == nullptr)
        return -1;
    bench::FirstPaint painted(*screen);
    const bool shown = painted.Wait();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return shown ? ms : -1;
}

// The reading the walk under test uses; Calculate loads its guidance document.
bool TypeReading(Screen& calculator)
{
    auto* sport = calculator.Control<QLineEdit>(QStringLiteral("txtSportName"));
    auto* dryBulb = calculator.Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
    auto* humidity = calculator.Control<QLineEdit>(QStringLiteral("txtRH"));
    auto* hour = calculator.Control<DropDownBox>(QStringLiteral("cboTime"));
    auto* sky = calculator.Control<DropDownBox>(QStringLiteral("cboCloud_Cover"));
    if (sport == nullptr || dryBulb == nullptr || humidity == nullptr || hour == nullptr
        || sky == nullptr)
        return false;
    sport->setText(QStringLiteral("Soccer"));
    dryBulb->setText(QStringLiteral("32"));
    humidity->setText(QStringLiteral("55"));
    hour->SetListIndex(hour->findText(QStringLiteral("2 pm")));
    sky->SetListIndex(sky->findText(QStringLiteral("Sunny")));
    return true;
}

std::vector<double> CalculateTimes(int repetitions)
{
    std::vector<double> ms;
    ScreenRegistry registry;
    registry.SetEndOfProgram([] {});
    RegisterProgramScreens(registry);
    Screen* calculator = registry.Show(form::kAirportData);
    if (calculator == nullptr || !TypeReading(*calculator))
        return ms;
    bench::FirstPaint(*calculator).Wait();
    auto* calculate = calculator->Control<QPushButton>(QStringLiteral("cmdCalculate"));
    auto* pane = calculator->Control<RichTextPane>(QStringLiteral("txtGuidelines"));
    if (calculate == nullptr || pane == nullptr)
        return ms;
    for (int i = 0; i <= repetitions; ++i) {
        pane->SetText(QString()); // each Calculate loads the document afresh
        Settle();
        bench::FirstPaint painted(*pane->viewport());
        QElapsedTimer timer;
        timer.start();
        calculate->click();
        if (!painted.Wait())
            return {};
        if (i > 0) // the first is the warm-up
            ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

double PeakMegabytesAfterOpeningEveryScreen()
{
    ScreenRegistry registry;
    registry.SetEndOfProgram([] {});
    RegisterProgramScreens(registry);
    for (const QString& formName : ProgramScreens()) {
        if (Screen* screen = registry.Show(formName))
            bench::FirstPaint(*screen).Wait();
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A picture of every screen as it first shows, each in a fresh registry, saved as
// <folder>/<form name>.png at the screen's device pixels (QT_SCALE_FACTOR applies).
bool SaveScreenshots(const QString& folder)
{
    for (const QString& formName : ProgramScreens()) {
        ScreenRegistry registry;
        registry.SetEndOfProgram([] {});
        RegisterProgramScreens(registry);
        Screen* screen = registry.Show(formName);
        if (screen == nullptr || !bench::FirstPaint(*screen).Wait())
            return false;
        if (!screen->grab().save(QStringLiteral("%1/%2.png").arg(folder, formName)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    // Messages go nowhere: a refused reading must not stop the run behind a modal box.
    SetMessageSink([](const QString&) {});
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argument == QLatin1String("shots") && argc > 2)
        return SaveScreenshots(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argument == QLatin1String("memory")) {
        std::printf("peak-memory %.1f\n", PeakMegabytesAfterOpeningEveryScreen());
        return 0;
    }
    const int repetitions = argument.isEmpty() ? 15 : std::max(1, argument.toInt());

    for (const QString& formName : ProgramScreens()) {
        std::vector<double> ms;
        for (int i = 0; i <= repetitions; ++i) {
            const double once = OpenOnce(formName);
            if (once < 0) {
                std::fprintf(stderr, "%s did not show\n", qPrintable(formName));
                return 1;
            }
            if (i > 0)
                ms.push_back(once);
            Settle();
        }
        const Times times = Summary(ms);
        std::printf("open %s %.2f %.2f\n", qPrintable(formName), times.median, times.max);
    }

    const std::vector<double> calculate = CalculateTimes(repetitions);
    if (calculate.empty()) {
        std::fprintf(stderr, "Calculate did not show the guidance document\n");
        return 1;
    }
    const Times times = Summary(calculate);
    std::printf("calculate %.2f %.2f\n", times.median, times.max);
    return 0;
}
