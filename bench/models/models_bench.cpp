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

void BmComputeAirportWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeAirportWbgt(30, 50, 3.9, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmComputeAirportWbgt);

void BmComputeSlingWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeSlingWbgt(30, 22, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmComputeSlingWbgt);

void BmComputeMannixWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeMannixWbgt(30, 25, 50, 0);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmComputeMannixWbgt);

void BmComputeHeatIndexWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeHeatIndexWbgt(40, 0);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmComputeHeatIndexWbgt);

void BmComputeNwsHeatIndex(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeNwsHeatIndex(30, 50);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmComputeNwsHeatIndex);

void BmComputeDewPointWbgt(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = ComputeDewPointWbgt(30, 20, 4, 2);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmComputeDewPointWbgt);

void BmScoreEventRisk(benchmark::State& state)
{
    EventRiskPoints points;
    points.wbgt = "10";
    points.duration = "6";
    points.intensity = "6";
    points.acclimatization = "5";
    points.ability = "6";
    points.age = "2";
    points.drinks = "6";
    points.time = "5";
    points.surface = "2";
    points.venue = "8";
    points.medical = "0";
    for (auto _ : state) {
        auto result = ScoreEventRisk(points);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BmScoreEventRisk);

// The whole of a field screen's Calculate: model, read-back, ratings, guidance and shown texts.
void BmCalculateField(benchmark::State& state)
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
BENCHMARK(BmCalculateField)
    ->Arg(static_cast<int>(WeatherSource::AirportData))
    ->Arg(static_cast<int>(WeatherSource::SlingPsychrometer))
    ->Arg(static_cast<int>(WeatherSource::MannixDigitalPsychrometer));

} // namespace

BENCHMARK_MAIN();
