// One call of each model, as a screen makes it. pyrelle-calc's batches are measured in bench/cli.
#include <benchmark/benchmark.h>

#include "models/airport.h"
#include "models/dew_point.h"
#include "models/event_risk.h"
#include "models/field_calculation.h"
#include "models/heat_index_wbgt.h"
#include "models/mannix.h"
#include "models/nws_heat_index.h"
#include "models/shown_texts.h"
#include "models/sling.h"
#include "models/vocabulary.h"

namespace {

using namespace pyrelle;

void BM_ComputeAirportWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeAirportWbgt(30, 50, 3.9, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeAirportWbgt);

void BM_ComputeSlingWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeSlingWbgt(30, 22, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeSlingWbgt);

void BM_ComputeMannixWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeMannixWbgt(30, 25, 50, 0);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeMannixWbgt);

void BM_ComputeHeatIndexWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeHeatIndexWbgt(40, 0);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeHeatIndexWbgt);

void BM_ComputeNwsHeatIndex(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeNwsHeatIndex(30, 50);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeNwsHeatIndex);

void BM_ComputeDewPointWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeDewPointWbgt(30, 20, 4, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeDewPointWbgt);

void BM_ScoreEventRisk(benchmark::State& state)
{
    EventRiskPoints points;
    points.WBGT = "10";
    points.Duration = "6";
    points.Intensity = "6";
    points.Acclimatization = "5";
    points.Ability = "6";
    points.Age = "2";
    points.Drinks = "6";
    points.Time = "5";
    points.Surface = "2";
    points.Venue = "8";
    points.Medical = "0";
    for (auto _ : state) {
        auto result = ScoreEventRisk(points);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ScoreEventRisk);

// The whole of a field screen's Calculate: model, read-back, ratings, guidance and shown texts.
void BM_CalculateField(benchmark::State& state)
{
    const auto source = static_cast<WeatherSource>(state.range(0));
    FieldReading reading;
    reading.dryBulbC = 30;
    reading.wetBulbC = 25;
    reading.relHumidity = 50;
    reading.time = TimeOfDay::Noon;
    reading.sky = SkyCondition::Sunny;
    reading.sport = Sport::Football;
    state.SetLabel(std::string(WeatherSourceInfo(source).windowCaption));
    for (auto _ : state) {
        auto calculation = CalculateField(source, reading);
        auto texts = ShownTexts(*calculation);
        benchmark::DoNotOptimize(calculation);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_CalculateField)
    ->Arg(static_cast<int>(WeatherSource::AirportData))
    ->Arg(static_cast<int>(WeatherSource::SlingPsychrometer))
    ->Arg(static_cast<int>(WeatherSource::MannixDigitalPsychrometer));

} // namespace

BENCHMARK_MAIN();
