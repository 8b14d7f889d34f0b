// The week from a forecast, against its goal:
//   ParseAndPlan   a 7-day answer (168 hours) parsed and each day planned
//   WeekDrawn      the same answer opened on the Forecast Week screen (parsed, planned, the
//                  7 × 13 grid written) and the grid drawn                            < 50 ms
#include "models/forecast.h"
#include "platform/services.h"
#include "records/forecast_file.h"
#include "screens/forecast_week_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace pyrelle;

namespace {

// A week in the service's shape: a day's warming and cooling, the sky changing by the hour.
std::string WeekAnswer()
{
    std::string times, air, humidity, cloud, wind, solar, pressure;
    const double pi = std::acos(-1.0);
    char value[64];
    for (int d = 0; d < 7; ++d) {
        for (int h = 0; h < 24; ++h) {
            const char* comma = d == 0 && h == 0 ? "" : ",";
            std::snprintf(value, sizeof value, "%s\"2026-07-%02dT%02d:00\"", comma, 6 + d, h);
            times += value;
            std::snprintf(value, sizeof value, "%s%.1f", comma,
                25 + 7 * std::sin((h - 10) * pi / 12) + 0.5 * d);
            air += value;
            std::snprintf(
                value, sizeof value, "%s%.0f", comma, 70 - 25 * std::sin((h - 10) * pi / 12));
            humidity += value;
            std::snprintf(value, sizeof value, "%s%d", comma, (h * 13 + d * 29) % 101);
            cloud += value;
            std::snprintf(value, sizeof value, "%s%.1f", comma, 2.5 + (h % 5) * 0.5);
            wind += value;
            std::snprintf(value, sizeof value, "%s%.1f", comma,
                std::max(0.0, 850 * std::sin((h - 6) * pi / 14)));
            solar += value;
            pressure += std::string(comma) + "1012.5";
        }
    }
    return "{\"latitude\":51.5,\"longitude\":-0.125,\"utc_offset_seconds\":3600,"
           "\"timezone\":\"Europe/London\",\"elevation\":20,"
           "\"hourly_units\":{\"time\":\"iso8601\",\"temperature_2m\":\"°C\","
           "\"relative_humidity_2m\":\"%\",\"cloud_cover\":\"%\",\"wind_speed_10m\":\"m/s\","
           "\"shortwave_radiation\":\"W/m²\",\"surface_pressure\":\"hPa\"},"
           "\"hourly\":{\"time\":["
        + times + "],\"temperature_2m\":[" + air + "],\"relative_humidity_2m\":[" + humidity
        + "],\"cloud_cover\":[" + cloud + "],\"wind_speed_10m\":[" + wind
        + "],\"shortwave_radiation\":[" + solar + "],\"surface_pressure\":[" + pressure + "]}}";
}

void ParseAndPlan(benchmark::State& state)
{
    const std::string answer = WeekAnswer();
    for (auto _ : state) {
        const records::ForecastRead read = records::ReadForecastJson(answer);
        if (!read.forecast) {
            state.SkipWithError(read.error.c_str());
            return;
        }
        for (const ForecastDay& day : ForecastDays(*read.forecast)) {
            const ForecastDayPlan plan = PlanForecastDay(*read.forecast, day, "Soccer", 2);
            benchmark::DoNotOptimize(plan.plan.window);
        }
    }
}
BENCHMARK(ParseAndPlan)->Unit(benchmark::kMillisecond);

void WeekDrawn(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("week.json"));
    QFile file(path);
    const std::string answer = WeekAnswer();
    if (!file.open(QIODevice::WriteOnly)
        || file.write(answer.data(), qint64(answer.size())) != qint64(answer.size())) {
        state.SkipWithError("the forecast file could not be written");
        return;
    }
    file.close();
    ForecastWeekScreen screen;
    screen.resize(1300, 620);
    screen.show();
    for (auto _ : state) {
        if (!screen.OpenForecastFile(path)) {
            state.SkipWithError("the forecast file could not be read");
            return;
        }
        const QPixmap drawn = screen.Week()->grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
}
BENCHMARK(WeekDrawn)->Unit(benchmark::kMillisecond);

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
