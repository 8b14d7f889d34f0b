// What the readings log costs. Each figure is the median of its runs, in ms:
//   log_per_calculate      LogAssessment of an Airport Data calculation: the
//                          whole of what logging adds to a Calculate (one committed insert)
//   open_log_100k          opening a log of 100 000 entries (its quick check), at program start
//   open_screen_100k       the Readings Log screen made and shown on that log, first rows fetched
//   filter_100k            a venue filter applied, first rows fetched
//   export_csv_100k        the CSV of all 100 000 entries
//   heat_record_50         a day's PDF of 50 entries

#include "models/assessment.h"
#include "platform/heat_record.h"
#include "platform/readings_log.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/readings_log_screen.h"
#include "screens/support/calculation_log.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace pyrelle;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100000;

ReadingEntry Sample(int i)
{
    ReadingEntry entry;
    entry.time = QDateTime(QDate(2026, 1, 1).addDays(i / 50), QTime(7, 0).addSecs((i % 50) * 600));
    entry.venue = i % 7 == 0 ? QStringLiteral("Gym") : QStringLiteral("North Field");
    entry.recorder = QStringLiteral("J. Trainer");
    entry.screen = QStringLiteral("Airport Data");
    entry.model = QStringLiteral("airport");
    entry.sport = QStringLiteral("Soccer");
    entry.inputs = { { QStringLiteral("dry-bulb"), QStringLiteral("32") },
        { QStringLiteral("rh"), QStringLiteral("55") },
        { QStringLiteral("hour"), QStringLiteral("3.5") },
        { QStringLiteral("sky"), QStringLiteral("2") } };
    entry.wbgt = QString::number(25 + i % 8) + QStringLiteral(".2");
    entry.results = { { QStringLiteral("wbgt-c"), QLatin1Char(' ') + entry.wbgt },
        { QStringLiteral("wbgt-f"), QStringLiteral(" 88.1") },
        { QStringLiteral("max-hazard"), QStringLiteral(" 4") },
        { QStringLiteral("guidance"), QStringLiteral("SoccerVeryHigh.rtf") } };
    entry.level = QString::number(1 + i % 5);
    entry.documents = { QStringLiteral("SoccerVeryHigh.rtf") };
    return entry;
}

// One log of 100 000 entries for the whole run, made once in a single transaction.
struct BigLog {
    QTemporaryDir folder;
    QString Folder() const { return folder.path() + QStringLiteral("/log"); }
    QString Settings() const { return folder.path() + QStringLiteral("/log.ini"); }
    BigLog()
    {
        ReadingsLog log(Folder(), Settings());
        // Made fast, not kept safe: only the figures read it.
        log.Pragma(QStringLiteral("synchronous=OFF"));
        for (int i = 0; i < kEntries; ++i)
            log.Insert(Sample(i));
    }
};

BigLog& Big()
{
    static BigLog big;
    return big;
}

void ReportMedian(benchmark::State& state, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}

template <class F> double TimeMs(F&& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void LogPerCalculate(benchmark::State& state)
{
    QTemporaryDir folder;
    ScopedServices quiet([](const QString&) {}, [](const QString&) {}, QString());
    ReadingsLog log(folder.path(), folder.path() + QStringLiteral("/log.ini"));
    FieldReading reading;
    reading.dryBulbC = 31.4;
    reading.relHumidity = 60;
    reading.time = TimeOfDay::ThreePm;
    reading.sky = SkyCondition::Cloudy;
    reading.sport = Sport::Soccer;
    const Assessment assessment
        = AssessField(*CalculateField(WeatherSource::AirportData, reading), reading);
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(TimeMs([&] { LogAssessment(assessment); }));
    ReportMedian(state, ms);
}

void OpenLog100k(benchmark::State& state)
{
    BigLog& big = Big();
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(TimeMs([&] { ReadingsLog log(big.Folder(), big.Settings()); }));
    ReportMedian(state, ms);
}

void OpenScreen100k(benchmark::State& state)
{
    BigLog& big = Big();
    ReadingsLog log(big.Folder(), big.Settings());
    std::vector<double> ms;
    for (auto _ : state) {
        ms.push_back(TimeMs([&] {
            ReadingsLogScreen screen;
            screen.show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(screen.Model().rowCount());
        }));
    }
    ReportMedian(state, ms);
}

void Filter100k(benchmark::State& state)
{
    BigLog& big = Big();
    ReadingsLog log(big.Folder(), big.Settings());
    ReadingsLogScreen screen;
    screen.show();
    QApplication::processEvents();
    auto* venues = screen.Control<QComboBox>(QStringLiteral("cboVenue"));
    std::vector<double> ms;
    int turn = 0;
    for (auto _ : state) {
        const QString venue = ++turn % 2 ? QStringLiteral("Gym") : QStringLiteral("North Field");
        ms.push_back(TimeMs([&] {
            venues->setCurrentText(venue);
            QApplication::processEvents();
            benchmark::DoNotOptimize(screen.Model().rowCount());
        }));
    }
    ReportMedian(state, ms);
}

void ExportCsv100k(benchmark::State& state)
{
    BigLog& big = Big();
    ReadingsLog log(big.Folder(), big.Settings());
    const QString path = big.folder.path() + QStringLiteral("/out.csv");
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(TimeMs([&] { log.ExportCsv(path, {}); }));
    ReportMedian(state, ms);
}

void HeatRecord50(benchmark::State& state)
{
    QTemporaryDir folder;
    QList<ReadingEntry> entries;
    for (int i = 0; i < 50; ++i) {
        entries << Sample(i);
        entries.last().note = i % 5 == 0 ? QStringLiteral("moved indoors at 3 pm") : QString();
    }
    const QString path = folder.path() + QStringLiteral("/day.pdf");
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(TimeMs([&] { WriteHeatRecord(path, entries[0].time.date(), entries); }));
    ReportMedian(state, ms);
}

} // namespace

BENCHMARK(LogPerCalculate)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLog100k)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenScreen100k)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter100k)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportCsv100k)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(HeatRecord50)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
