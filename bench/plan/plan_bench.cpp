// The Day Plan's costs, each against its goal:
//   PlanAndChart   13 hours planned and the chart drawn (900 × 420)          < 30 ms
//   PlanPdf        the one-page PDF written                                 < 300 ms
//   YearImport     365 days × 13 hours imported into the screen, its dates
//                  offered and the first day planned and charted            < 200 ms
//   YearRead       the same file read alone (the CSV reader's share)
#include "models/day_plan.h"
#include "platform/services.h"
#include "records/plan_files.h"
#include "screens/day_plan_chart.h"
#include "screens/day_plan_print.h"
#include "screens/day_plan_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace pyrelle;

namespace {

DayCells HotDay()
{
    DayCells cells;
    const char* skies[] = { "Sunny", "Mostly Sunny", "Partly Cloudy", "Cloudy" };
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const double air = 21 + 12.0 * double(i) / 12.0;
        cells[i]
            = { std::to_string(int(air)) + ".5", std::to_string(75 - int(i) * 2), skies[i % 4] };
    }
    return cells;
}

std::string YearFile()
{
    std::string csv = "date,hour,dry-bulb,rh,sky\n";
    char line[128];
    int days = 0;
    const int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= monthDays[month - 1]; ++day, ++days) {
            for (std::size_t hour = 0; hour < kPlanHours; ++hour) {
                std::snprintf(line, sizeof line, "2026-%02d-%02d,%s,%d.%d,%d,%s\n", month, day,
                    std::string(kTimesOfDay[hour].name).c_str(), 10 + (days + int(hour)) % 25,
                    int(hour) % 10, 40 + (days * 7 + int(hour)) % 50,
                    std::string(kSkyConditions[(days + hour) % 7].name).c_str());
                csv += line;
            }
        }
    }
    return csv;
}

void PlanAndChart(benchmark::State& state)
{
    const DayCells cells = HotDay();
    for (auto _ : state) {
        const DayPlan plan = PlanDay(cells, TemperatureUnit::Celsius, "Soccer", 2);
        const QImage image = RenderPlanChart(
            plan, TemperatureUnit::Celsius, QStringLiteral("WBGT by hour"), QSize(900, 420), 1);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PlanAndChart)->Unit(benchmark::kMillisecond);

void PlanPdf(benchmark::State& state)
{
    const DayCells cells = HotDay();
    const DayPlan plan = PlanDay(cells, TemperatureUnit::Celsius, "Soccer", 2);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("plan.pdf"));
    for (auto _ : state) {
        const bool written = WritePlanPdf(plan,
            { QStringLiteral("2026-07-14"), QStringLiteral("North Field"), QStringLiteral("Soccer"),
                TemperatureUnit::Celsius, &cells },
            path);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(PlanPdf)->Unit(benchmark::kMillisecond);

void YearImport(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("year.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const std::string csv = YearFile();
    file.write(csv.data(), qint64(csv.size()));
    file.close();
    for (auto _ : state) {
        DayPlanScreen screen;
        const bool imported = screen.ImportCsv(path);
        if (!imported || screen.OfferedDates().size() != 365)
            state.SkipWithError("the year was not imported whole");
    }
}
BENCHMARK(YearImport)->Unit(benchmark::kMillisecond);

void YearRead(benchmark::State& state)
{
    const std::string csv = YearFile();
    for (auto _ : state) {
        calc::Input input = calc::Input::FromMemory(csv, "year");
        const calc::PlanCsv read = calc::ReadPlanCsv(input);
        benchmark::DoNotOptimize(read.days.size());
    }
}
BENCHMARK(YearRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
