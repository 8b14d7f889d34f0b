// Time of the RTF reader on generated documents of about 5 KB, 50 KB, 1 MB and 10 MB, beside the
// time of building the same QTextDocument from its finished runs: the floor any reader pays.
//
// Also the reader alone on two documents of about 1 MB in shapes that once cost time out of
// proportion to their size: a table of many rows, and text switching among thousands of fonts.
//
// Usage: rtf_bench [benchmark flags] [INPUT_DIR]
//   (INPUT_DIR holds doc-{5k,50k,1m,10m,table,fonts}.rtf, as bench/rtf/make_inputs.py writes)

#include "platform/rtf/rtf_reader.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Input {
    std::string name;
    QByteArray rtf;
};

// A document's content as the reader left it: blocks with their formats and runs.
struct Run {
    QString text;
    QTextCharFormat format;
};
struct Block {
    QTextBlockFormat format;
    QTextCharFormat charFormat;
    std::vector<Run> runs;
};

std::vector<Block> RunsOf(const QTextDocument& doc)
{
    std::vector<Block> blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        Block block { b.blockFormat(), b.charFormat(), {} };
        for (auto it = b.begin(); !it.atEnd(); ++it)
            block.runs.push_back({ it.fragment().text(), it.fragment().charFormat() });
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void Read(benchmark::State& state, const Input* input)
{
    std::int64_t chars = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<QTextDocument>();
        const auto result = pyrelle::rtf::ReadRtf(input->rtf, *doc, 96.0);
        if (result.status != pyrelle::rtf::ReadStatus::Ok) {
            state.SkipWithError(result.message.toStdString().c_str());
            return;
        }
        state.PauseTiming();
        chars = doc->characterCount();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * input->rtf.size());
    state.counters["text_chars"] = static_cast<double>(chars);
}

// The same blocks and runs written with QTextCursor, the reader's own way of writing.
void BuildOnly(benchmark::State& state, const Input* input)
{
    QTextDocument source;
    pyrelle::rtf::ReadRtf(input->rtf, source, 96.0);
    const std::vector<Block> blocks = RunsOf(source);
    for (auto _ : state) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc.get());
        cursor.beginEditBlock();
        bool first = true;
        for (const Block& b : blocks) {
            if (first) {
                cursor.setBlockFormat(b.format);
                cursor.setBlockCharFormat(b.charFormat);
                first = false;
            } else {
                cursor.insertBlock(b.format, b.charFormat);
            }
            for (const Run& r : b.runs)
                cursor.insertText(r.text, r.format);
        }
        cursor.endEditBlock();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * input->rtf.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString dir
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(PYRELLE_RTF_BENCH_INPUTS);

    std::vector<std::unique_ptr<Input>> inputs;
    for (const char* size : { "5k", "50k", "1m", "10m", "table", "fonts" }) {
        QFile file(dir + QStringLiteral("/doc-%1.rtf").arg(QLatin1String(size)));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "rtf_bench: cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        inputs.push_back(std::make_unique<Input>(Input { size, file.readAll() }));
    }
    for (const auto& input : inputs) {
        benchmark::RegisterBenchmark(("Read/" + input->name).c_str(), Read, input.get())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (input->name == "table" || input->name == "fonts")
            continue;
        benchmark::RegisterBenchmark(("BuildOnly/" + input->name).c_str(), BuildOnly, input.get())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
