// Rows per second of each model's CSV batch, through runBatch as pyrelle-calc runs it: the rows
// come from memory, the results go to /dev/null, so the figure is parsing, checking, the engine
// and writing, without the disk. Wall-clock time: a large batch is calculated on other threads
// (the station model's figure is in CPU time, all threads counted).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "batch.h"
#include "model_table.h"
#include "models/event_risk.h"
#include "models/hazard.h"
#include "models/vocabulary.h"

namespace {

using namespace pyrelle;
using namespace pyrelle::calc;

std::string Number(double value)
{
    std::string text = std::to_string(value);
    text.resize(text.find('.') + 2);
    return text;
}

// `rows` rows of varied, valid readings for `model`, with a header.
std::string RowsFor(const ModelSpec& model, int rows)
{
    // The °C readings: their °F twins stand in for them, and are not given beside them.
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < model.inputs.size(); ++i) {
        if (!model.inputs[i].fahrenheit)
            columns.push_back(i);
    }
    std::string csv;
    for (std::size_t i : columns)
        csv += (i ? "," : "") + std::string(model.inputs[i].name);
    csv += '\n';
    for (int r = 0; r < rows; ++r) {
        for (std::size_t i : columns) {
            const InputSpec& input = model.inputs[i];
            if (i)
                csv += ',';
            const auto pick = [&](const auto& list) {
                return std::string(
                    list[static_cast<std::size_t>(r * 7 + static_cast<int>(i)) % list.size()]);
            };
            switch (input.slot) {
            case Slot::RelHumidity:
                csv += std::to_string(10 + (r * 7) % 90);
                break;
            case Slot::WetBulb:
            case Slot::DewPoint:
                csv += Number(5 + (r % 19) * 0.9);
                break;
            case Slot::Hour:
                csv += std::string(
                    kTimesOfDay[static_cast<std::size_t>(r) % kTimesOfDay.size()].name);
                break;
            case Slot::Sky:
                csv += std::string(
                    kSkyConditions[static_cast<std::size_t>(r / 3) % kSkyConditions.size()].name);
                break;
            case Slot::Sport:
                csv += std::string(
                    kSports[static_cast<std::size_t>(r / 13) % kSports.size()].caption);
                break;
            case Slot::Risk: {
                if (input.factor == EventRiskFactor::DryBulb)
                    break; // the WBGT form of factor 1 is given
                std::vector<std::string> choices;
                for (const RiskChoice& choice : RiskChoices(input.factor))
                    choices.emplace_back(choice.text);
                const std::string choice = pick(choices);
                csv += choice.find(',') == std::string::npos ? choice : '"' + choice + '"';
                break;
            }
            // The station model's readings: all hours of a year, both hemispheres.
            case Slot::Time: {
                char time[64]; // room for any int the format could be given
                std::snprintf(time, sizeof time, "2025-%02d-%02dT%02d:%02d", 1 + r % 12,
                    1 + (r / 12) % 28, (r * 5) % 24, (r * 7) % 60);
                csv += time;
                break;
            }
            case Slot::UtcOffset:
                csv += std::to_string(r % 25 - 12);
                break;
            case Slot::Latitude:
                csv += Number(-60 + (r * 37) % 121);
                break;
            case Slot::Longitude:
                csv += Number(-180 + (r * 53) % 361);
                break;
            case Slot::Wind:
                csv += Number((r % 41) * 0.5);
                break;
            case Slot::WindHeight:
                csv += r % 3 ? "10" : "2";
                break;
            case Slot::Solar:
                csv += std::to_string((r * 97) % 1201);
                break;
            case Slot::Pressure:
                csv += Number(950 + r % 80);
                break;
            case Slot::Urban:
                csv += r % 2 ? "1" : "0";
                break;
            default:
                csv += Number(18 + (r % 23) * 1.1);
            }
        }
        csv += '\n';
    }
    return csv;
}

void BmBatch(benchmark::State& state, const char* modelName)
{
    const ModelSpec& model = *FindModel(modelName);
    const int rows = static_cast<int>(state.range(0));
    const std::string csv = RowsFor(model, rows);
    const int devNull = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        Input input = Input::FromMemory(csv, "bench");
        Output out(devNull, "/dev/null");
        Output err(devNull, "/dev/null");
        if (RunBatch(model, input, out, err, BatchOptions {}) != ExitSuccess) {
            state.SkipWithError("a generated row was refused");
            break;
        }
    }
    ::close(devNull);
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_second"] = benchmark::Counter(
        static_cast<double>(csv.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BmBatch, airport, "airport")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmBatch, sling, "sling")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmBatch, digital, "digital")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmBatch, heat_index_wbgt, "heat-index-wbgt")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmBatch, nws_heat_index, "nws-heat-index")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmBatch, dew_point, "dew-point")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmBatch, event_risk, "event-risk")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The station model solves three heat balances a row: counted in CPU seconds of every thread,
// the figure its batch must reach is 300 000 rows a CPU-second.
BENCHMARK_CAPTURE(BmBatch, station, "station")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
