#include "batch.h"

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model_table.h"
#include "ordered_pipeline.h"
#include "row_writer.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    std::string quotedNames(const std::vector<std::string_view>& names)
    {
        std::string text;
        for (std::string_view name : names) {
            if (!text.empty())
                text += ", ";
            text += excerpt(name);
        }
        return text;
    }

    std::string inputNames(const ModelSpec& model, bool requiredOnly)
    {
        std::string text;
        for (const InputSpec& input : model.inputs) {
            if ((requiredOnly && !input.required) || input.fahrenheit)
                continue;
            if (!text.empty())
                text += ", ";
            text += input.name;
        }
        return text;
    }

    std::string sizeText(std::size_t bytes)
    {
        if (bytes % (1024 * 1024) == 0)
            return std::to_string(bytes / (1024 * 1024)) + " MiB";
        if (bytes % 1024 == 0)
            return std::to_string(bytes / 1024) + " KiB";
        return std::to_string(bytes) + " bytes";
    }

    bool sameIgnoringCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i]))
                != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }

    // The input a header name stands for, or -1: its --column name when it has one, otherwise
    // its own; case and surrounding blanks aside.
    int inputOfName(const ModelSpec& model, const BatchOptions& options, std::string_view name)
    {
        name = trimBlanks(name);
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            std::string_view wanted = model.inputs[i].name;
            for (const auto& [input, column] : options.columns) {
                if (input == model.inputs[i].name)
                    wanted = trimBlanks(column);
            }
            if (sameIgnoringCase(name, wanted))
                return static_cast<int>(i);
        }
        return -1;
    }

    std::string_view mappedName(const BatchOptions& options, std::string_view input)
    {
        for (const auto& [name, column] : options.columns) {
            if (name == input)
                return column;
        }
        return {};
    }

    // What is wrong with the header `names`, or the empty text. Fills `columnOf` (per input, its
    // column or -1) and `passed` (the columns that are no input).
    std::string checkHeader(const ModelSpec& model, const std::vector<std::string>& names,
        long line, const BatchOptions& options, std::vector<int>& columnOf,
        std::vector<std::string_view>& passed)
    {
        const std::string at = "line " + std::to_string(line) + ": ";
        columnOf.assign(model.inputs.size(), -1);
        bool any = false;
        for (std::size_t c = 0; c < names.size(); ++c) {
            const std::string_view name = trimBlanks(names[c]);
            const int input = inputOfName(model, options, name);
            if (input < 0) {
                passed.push_back(names[c]);
                continue;
            }
            if (columnOf[static_cast<std::size_t>(input)] >= 0)
                return at + "column " + excerpt(name) + " appears twice";
            columnOf[static_cast<std::size_t>(input)] = static_cast<int>(c);
            any = true;
        }
        if (!any) {
            return at + "no column is an input of " + std::string(model.name) + "; its columns are "
                + inputNames(model, false) + " (the first row must be a header naming the columns)";
        }
        std::vector<std::string> missing;
        bool temperature = false;
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            const InputSpec& input = model.inputs[i];
            if (input.factor == EventRiskFactor::WBGT
                || input.factor == EventRiskFactor::Dry_Bulb) {
                temperature = temperature || columnOf[i] >= 0;
                continue;
            }
            if (!input.required || columnOf[i] >= 0)
                continue;
            // A °C reading may come as its °F twin.
            bool twinGiven = false;
            for (std::size_t t = 0; t < model.inputs.size(); ++t)
                twinGiven
                    = twinGiven || (model.twinOf(t) == static_cast<int>(i) && columnOf[t] >= 0);
            if (twinGiven)
                continue;
            const std::string_view mapped = mappedName(options, input.name);
            missing.push_back(std::string(input.name)
                + (mapped.empty() ? "" : " (named " + excerpt(mapped) + " by --column)"));
        }
        if (model.id == ModelId::EventRisk && !temperature)
            missing.insert(missing.begin(), "wbgt or air-temp");
        if (!missing.empty()) {
            std::string text;
            for (const std::string& name : missing)
                text += (text.empty() ? "" : ", ") + name;
            return at + "no column " + text + "; " + std::string(model.name) + " needs "
                + inputNames(model, true);
        }
        return {};
    }

    // A column echoed under the name of a result (or of the error column) would be shadowed by
    // it in JSON and doubled in CSV; the empty text when there is none.
    std::string checkResultNames(const ModelSpec& model, const std::vector<ResultSpec>& results,
        const std::vector<std::string>& names, const std::vector<int>& columnOf, long line)
    {
        for (std::size_t c = 0; c < names.size(); ++c) {
            const std::string_view trimmed = trimBlanks(names[c]);
            bool taken = trimmed == "error";
            for (const ResultSpec& result : results)
                taken = taken || trimmed == result.name;
            if (!taken)
                continue;
            const std::string renamed = std::string(trimmed) + "-in";
            std::string text = "line " + std::to_string(line) + ": column " + excerpt(trimmed)
                + " has the name of a column that " + std::string(model.name)
                + " adds to its output; rename it in the header (say to " + excerpt(renamed);
            // An input's column renamed needs its name given.
            for (std::size_t i = 0; i < columnOf.size(); ++i) {
                if (columnOf[i] == static_cast<int>(c))
                    text += " with --column " + std::string(model.inputs[i].name) + "=" + renamed;
            }
            return text + ")";
        }
        return {};
    }

    // A record as the reader gave it, wherever it is kept.
    struct RowView {
        std::size_t size = 0;
        CsvProblem problem = CsvProblem::None;
        std::size_t problemField = 0;
        std::size_t problemLength = 0;
    };

    // The error of a row the reader found at fault, or the empty text.
    std::string rowProblem(const ModelSpec& model, const RowView& row, const CsvLimits& limits,
        const std::vector<std::string>& header, const std::vector<int>& columnOf)
    {
        const auto columnName = [&](std::size_t column) {
            for (std::size_t i = 0; i < columnOf.size(); ++i) {
                if (columnOf[i] == static_cast<int>(column))
                    return std::string(model.inputs[i].name);
            }
            return column < header.size() ? "column " + excerpt(header[column])
                                          : "column " + std::to_string(column + 1);
        };
        switch (row.problem) {
        case CsvProblem::FieldTooLong:
            return columnName(row.problemField) + ": a field longer than "
                + std::to_string(limits.field / 1024) + " KiB (" + std::to_string(row.problemLength)
                + " bytes)";
        case CsvProblem::RecordTooLong:
            return "a row longer than " + sizeText(limits.record) + " ("
                + std::to_string(row.problemLength) + " bytes)";
        case CsvProblem::StrayQuote:
            return columnName(row.problemField)
                + ": a quote inside an unquoted field, or text after a closing quote (a field "
                  "holding a quote must be quoted, its quotes doubled)";
        case CsvProblem::None:
            break;
        }
        if (row.size != header.size()) {
            return "the row has " + std::to_string(row.size)
                + (row.size == 1 ? " field" : " fields") + " where the header has "
                + std::to_string(header.size());
        }
        return {};
    }

    // ---- rows in chunks -------------------------------------------------------------------------

    // Rows travel from the reader to the calculation and on to the output in chunks: a chunk
    // holds the records as read and, once calculated, each row's output and message.
    struct Chunk {
        struct Row {
            std::size_t firstField = 0; // in `ends`
            std::size_t textBegin = 0; // in `text`, where its first field starts
            RowView view;
            long line = 0;
            bool plain = false; // written as the fields joined by the delimiter, nothing quoted
        };

        long firstRow = 0; // the number of its first row, from 1
        std::string text; // the records' fields, end to end
        std::vector<std::size_t> ends; // where each field ends in `text`
        std::vector<Row> rows;

        std::string output; // the rows' output, end to end
        std::vector<std::size_t> outputEnds; // per row
        std::string messages; // per row its message (without "pyrelle-calc: "), or nothing
        std::vector<std::size_t> messageEnds;
        bool refused = false; // a row was refused
        bool done = false; // calculated
        std::size_t weight = 0; // its share of the memory in flight

        std::string_view field(const Row& row, std::size_t i) const
        {
            const std::size_t begin = i == 0 ? row.textBegin : ends[row.firstField + i - 1];
            return std::string_view(text).substr(begin, ends[row.firstField + i] - begin);
        }

        // Empties the chunk; one that held long rows gives their memory back, so that the
        // chunks waiting to be filled again stay small.
        void clear()
        {
            constexpr std::size_t kKept = 256 * 1024;
            for (std::string* buffer : { &text, &output, &messages }) {
                if (buffer->capacity() > kKept)
                    std::string().swap(*buffer);
            }
            text.clear();
            ends.clear();
            rows.clear();
            output.clear();
            outputEnds.clear();
            messages.clear();
            messageEnds.clear();
            refused = false;
            done = false;
        }

        // Takes the reader's current record.
        void add(const CsvReader& reader)
        {
            Row row;
            row.firstField = ends.size();
            row.textBegin = text.size();
            row.view = { reader.size(), reader.problem(), reader.problemField(),
                reader.problemLength() };
            row.line = reader.line();
            row.plain = !reader.plainLine().empty();
            text += reader.fields();
            for (std::size_t c = 0; c < reader.size(); ++c)
                ends.push_back(row.textBegin + reader.fieldEnd(c));
            rows.push_back(row);
        }
    };

    // What every row shares: the model, where its inputs are, and how rows are written.
    struct Layout {
        Layout(const ModelSpec& model, CsvLimits limits)
            : model(model)
            , limits(limits)
        {
        }

        const ModelSpec& model;
        std::string source; // the input being read, for messages
        CsvLimits limits;
        std::vector<std::string> header;
        std::vector<int> columnOf;
        bool withSport = false;
        bool echoAsWritten = false; // a plain input line is also a plain output line
        std::unique_ptr<RowWriter> writer;
    };

    // The rows of every input so far, counted as they are written.
    struct Tally {
        long rows = 0;
        long refused = 0;
        long maxErrors = 0; // stop after this many refused rows; 0: never
        bool quiet = false; // no message per refused row
        bool stoppedAtMax = false;
    };

    // Calculates chunks: one per thread, since a RowCalculator holds a row's state.
    class ChunkCalculator {
    public:
        explicit ChunkCalculator(const Layout& layout)
            : m_layout(layout)
            , m_calculator(layout.model, layout.withSport)
            , m_given(layout.model.inputs.size())
        {
        }

        void calculate(Chunk& chunk)
        {
            const Layout& layout = m_layout;
            Appender output(chunk.output);
            for (std::size_t index = 0; index < chunk.rows.size(); ++index) {
                const Chunk::Row& row = chunk.rows[index];
                std::string error = rowProblem(
                    layout.model, row.view, layout.limits, layout.header, layout.columnOf);
                bool ok = false;
                if (error.empty()) {
                    for (std::size_t i = 0; i < m_given.size(); ++i) {
                        const int column = layout.columnOf[i];
                        m_given[i] = column >= 0
                            ? chunk.field(row, static_cast<std::size_t>(column))
                            : std::string_view();
                    }
                    ok = m_calculator.calculate(m_given.data());
                    if (!ok)
                        error = m_calculator.errorText();
                }
                if (!ok) {
                    chunk.refused = true;
                    chunk.messages += layout.source;
                    chunk.messages += ": row ";
                    chunk.messages += std::to_string(chunk.firstRow + static_cast<long>(index));
                    chunk.messages += " (line ";
                    chunk.messages += std::to_string(row.line);
                    chunk.messages += "), ";
                    chunk.messages += error;
                }
                chunk.messageEnds.push_back(chunk.messages.size());
                const RowFields fields { chunk.text.data(), row.textBegin,
                    chunk.ends.data() + row.firstField, row.view.size,
                    row.plain && layout.echoAsWritten };
                layout.writer->AppendRow(output, fields, m_calculator.values(), ok, error);
                chunk.outputEnds.push_back(output.Size());
            }
        }

    private:
        const Layout& m_layout;
        RowCalculator m_calculator;
        std::vector<std::string_view> m_given;
    };

    // Writes a calculated chunk's rows, each after its message, until the output fails or the
    // refused rows reach their limit; false then.
    bool writeChunk(const Chunk& chunk, Output& out, Output& err, Tally& tally)
    {
        std::size_t outputBegin = 0;
        std::size_t messageBegin = 0;
        for (std::size_t r = 0; r < chunk.rows.size(); ++r) {
            if (out.failed())
                return false;
            const std::size_t messageEnd = chunk.messageEnds[r];
            const bool refused = messageEnd > messageBegin;
            if (refused && !tally.quiet) {
                complain(err,
                    std::string_view(chunk.messages)
                        .substr(messageBegin, messageEnd - messageBegin));
            }
            messageBegin = messageEnd;
            out.write(std::string_view(chunk.output)
                          .substr(outputBegin, chunk.outputEnds[r] - outputBegin));
            outputBegin = chunk.outputEnds[r];
            ++tally.rows;
            if (refused && ++tally.refused == tally.maxErrors) {
                tally.stoppedAtMax = true;
                return false;
            }
        }
        return !out.failed();
    }

    // Reads the rows into chunks and has them calculated and written: a small batch (one chunk)
    // on this thread alone, a larger one on other threads through an ordered pipeline, which
    // writes them in input order while the next are read.
    class BatchRun {
    public:
        BatchRun(const Layout& layout, unsigned threads, Output& out, Output& err, Tally& tally)
            : m_layout(layout)
            , m_threads(threads)
            , m_out(out)
            , m_err(err)
            , m_tally(tally)
            , m_chunk(std::make_unique<Chunk>())
        {
        }

        // Called before the reader may wait for input: the rows read so far go on their way
        // rather than waiting with it.
        static void beforeWaiting(void* context)
        {
            auto* run = static_cast<BatchRun*>(context);
            if (run->m_active)
                run->handOn(HandOn::BeforeWaiting);
            else {
                run->m_out.flush();
                run->m_err.flush();
            }
        }

        // Reads and handles every row; false when the output failed or the refused rows reached
        // their limit.
        bool run(CsvReader& reader)
        {
            m_active = true;
            long rowNumber = 0;
            while (!m_stopped && reader.next()) {
                if (m_chunk->rows.empty())
                    m_chunk->firstRow = rowNumber + 1;
                m_chunk->add(reader);
                ++rowNumber;
                if (m_chunk->rows.size() >= kChunkRows || m_chunk->text.size() >= kChunkBytes)
                    handOn(HandOn::Full);
            }
            handOn(HandOn::AtTheEnd);
            m_active = false;
            if (m_pipeline)
                m_pipeline->Finish();
            return !m_out.failed() && !m_tally.stoppedAtMax;
        }

    private:
        static constexpr std::size_t kChunkRows = 1024;
        static constexpr std::size_t kChunkBytes = 64 * 1024;
        // At most 8 chunks in flight, and 4 MiB of their records and output together.
        static constexpr OrderedPipeline<Chunk>::Bounds kBounds { 8, 4 * 1024 * 1024 };

        enum class HandOn {
            Full, // the chunk is full
            BeforeWaiting, // the reader may wait for input
            AtTheEnd, // of the input
        };

        // Writes a calculated chunk and empties it; false when nothing more is to be written. On
        // whichever thread has the chunk, one at a time.
        bool writeOut(Chunk& chunk)
        {
            const bool more = writeChunk(chunk, m_out, m_err, m_tally);
            // Handed on at once, so that a reader of a slow source sees each row soon.
            m_out.flush();
            chunk.clear();
            return more && !m_out.failed();
        }

        bool startPipeline()
        {
            // Two calculating threads keep two cores busy: the reader takes less than one.
            const unsigned cores = std::thread::hardware_concurrency();
            const unsigned threads = m_threads > 0 ? m_threads : cores > 2 ? 2 : cores;
            if (m_threads == 0 && cores <= 1)
                return false;
            const Layout& layout = m_layout;
            OrderedPipeline<Chunk>::Stages stages;
            stages.makeWorker = [&layout]() -> OrderedPipeline<Chunk>::Worker {
                auto calculator = std::make_shared<ChunkCalculator>(layout);
                return [calculator](Chunk& chunk) { calculator->calculate(chunk); };
            };
            stages.write = [this](Chunk& chunk) { return writeOut(chunk); };
            // Its records and the most their output can take: JSON escapes a byte in up to six.
            const std::size_t factor = layout.writer->Format() == BatchFormat::JsonLines ? 7 : 3;
            stages.weigh = [factor](const Chunk& chunk) { return chunk.text.size() * factor; };
            m_pipeline = std::make_unique<OrderedPipeline<Chunk>>(std::move(stages), kBounds);
            if (m_pipeline->Start(threads) > 0)
                return true;
            m_pipeline.reset();
            return false;
        }

        // The chunk so far to the pipeline, which a large chunk starts (a full one, or a quarter
        // of one read before a wait: a file's rows may be too long for a chunk to fill between
        // two reads); until then rows are calculated and written here, as they come.
        void handOn(HandOn reason)
        {
            if (m_stopped)
                return;
            if (m_chunk->rows.empty()) {
                // The header, or rows written already, go out before the wait.
                if (!m_pipeline)
                    m_out.flush();
                return;
            }
            const bool large = reason == HandOn::Full
                || (reason == HandOn::BeforeWaiting
                    && (m_chunk->rows.size() >= kChunkRows / 4
                        || m_chunk->text.size() >= kChunkBytes / 4));
            if (!m_pipeline && large && !m_single)
                m_single = !startPipeline();
            const long next = m_chunk->firstRow + static_cast<long>(m_chunk->rows.size());
            if (m_pipeline) {
                std::unique_ptr<Chunk> fresh = m_pipeline->Take();
                fresh->clear();
                fresh->firstRow = next;
                if (!m_pipeline->Submit(std::exchange(m_chunk, std::move(fresh))))
                    m_stopped = true;
                return;
            }
            if (!m_calculator)
                m_calculator = std::make_unique<ChunkCalculator>(m_layout);
            m_calculator->calculate(*m_chunk);
            m_stopped = !writeOut(*m_chunk);
            m_chunk->firstRow = next;
        }

        const Layout& m_layout;
        unsigned m_threads;
        Output& m_out;
        Output& m_err;
        Tally& m_tally; // written to by whichever thread writes
        std::unique_ptr<Chunk> m_chunk;
        std::unique_ptr<ChunkCalculator> m_calculator; // for rows handled here
        std::unique_ptr<OrderedPipeline<Chunk>> m_pipeline;
        bool m_single = false; // no threads could be had: every row is handled here
        bool m_active = false; // rows are being read
        bool m_stopped = false; // nothing more is to be written
    };

    std::vector<std::string> recordFields(const CsvReader& reader)
    {
        std::vector<std::string> fields;
        for (std::size_t c = 0; c < reader.size(); ++c)
            fields.emplace_back(reader.field(c));
        return fields;
    }

    // The header problems the reader finds, or the empty text.
    std::string headerRecordProblem(const CsvReader& header)
    {
        const std::string at = "line " + std::to_string(header.line()) + ": ";
        switch (header.problem()) {
        case CsvProblem::StrayQuote:
            return at + "the header has a quote inside an unquoted name";
        case CsvProblem::FieldTooLong:
            return at + "the header has a name longer than "
                + std::to_string(header.limits().field / 1024) + " KiB";
        case CsvProblem::RecordTooLong:
            return at + "the header is longer than " + sizeText(header.limits().record);
        case CsvProblem::None:
            break;
        }
        return {};
    }

    // Where a header differs from the first input's, for the message.
    std::string headerDifference(
        const std::vector<std::string>& first, const std::vector<std::string>& other)
    {
        for (std::size_t c = 0; c < std::max(first.size(), other.size()); ++c) {
            const auto name = [c](const std::vector<std::string>& names) {
                return c < names.size() ? excerpt(names[c]) : std::string("none");
            };
            if (c >= first.size() || c >= other.size() || first[c] != other[c])
                return "column " + std::to_string(c + 1) + " is " + name(other) + " here, "
                    + name(first) + " in the first";
        }
        return {};
    }

} // namespace

void complain(Output& err, std::string_view message)
{
    err << "pyrelle-calc: " << message << '\n';
    err.flush();
}

bool flushOrComplain(Output& out, Output& err)
{
    if (out.flush())
        return true;
    if (!out.failureReported()) {
        // A reader that went away (| head) is no fault: the run ends quietly.
        if (!out.brokenPipe())
            complain(err, out.error());
        out.setFailureReported();
    }
    return false;
}

int runBatch(
    const ModelSpec& model, Input& input, Output& out, Output& err, const BatchOptions& options)
{
    return runBatch(model, std::vector<Input*> { &input }, out, err, options);
}

int runBatch(const ModelSpec& model, const std::vector<Input*>& inputs, Output& out, Output& err,
    const BatchOptions& options)
{
    Layout layout(model, options.limits);
    Tally tally;
    tally.maxErrors = options.maxErrors;
    tally.quiet = options.quiet;
    std::string firstSource;
    int status = kExitSuccess;
    for (Input* input : inputs) {
        const std::string& source = input->name();
        layout.source = source;
        BatchRun batch(layout, options.threads, out, err, tally);
        CsvReader reader(
            *input, options.delimiter, options.limits, BatchRun::beforeWaiting, &batch);

        std::vector<std::string> names = options.names;
        long headerLine = 0;
        if (!options.noHeader) {
            if (!reader.next()) {
                complain(err,
                    source + ": "
                        + (reader.fatal().empty()
                                ? std::string("no header row (the input is empty)")
                                : reader.fatal()));
                return kExitUsage;
            }
            if (const std::string problem = headerRecordProblem(reader); !problem.empty()) {
                complain(err,
                    source + ": " + problem + " (see pyrelle-calc " + std::string(model.name)
                        + " --help)");
                return kExitUsage;
            }
            names = recordFields(reader);
            headerLine = reader.line();
        }

        if (!layout.writer) {
            // The first input sets the columns.
            firstSource = source;
            std::vector<std::string_view> passed;
            std::string problem
                = checkHeader(model, names, headerLine, options, layout.columnOf, passed);
            const int sportInput = model.inputIndex("sport");
            layout.withSport
                = sportInput >= 0 && layout.columnOf[static_cast<std::size_t>(sportInput)] >= 0;
            std::vector<ResultSpec> results = model.results(layout.withSport && model.takesSport());
            if (problem.empty())
                problem = checkResultNames(model, results, names, layout.columnOf, headerLine);
            if (!problem.empty()) {
                if (options.noHeader)
                    problem = "--columns: " + problem.substr(problem.find(": ") + 2);
                complain(err,
                    source + ": " + problem + " (see pyrelle-calc " + std::string(model.name)
                        + " --help)");
                return kExitUsage;
            }
            if (!passed.empty() && !options.quiet) {
                complain(err,
                    source + ": " + (passed.size() == 1 ? "column " : "columns ")
                        + quotedNames(passed)
                        + (passed.size() == 1 ? " is not an input" : " are not inputs") + " of "
                        + std::string(model.name) + "; passed through unchanged");
            }
            layout.header = names;
            const char delimiter = options.outputDelimiter.value_or(options.delimiter);
            layout.echoAsWritten
                = options.format == BatchFormat::Csv && delimiter == options.delimiter;
            layout.writer = std::make_unique<RowWriter>(
                layout.header, std::move(results), options.format, delimiter);
            out.write(layout.writer->HeaderLine());
        } else if (names != layout.header) {
            complain(err,
                source + ": line " + std::to_string(headerLine) + ": the header differs from "
                    + firstSource + "'s (" + headerDifference(layout.header, names)
                    + "); the rows from this line on are not read");
            status = kExitUsage;
            break;
        }
        // The field limit keeps readings short; a column passed through may be as long as a row.
        std::vector<bool> limited(layout.header.size(), false);
        for (int column : layout.columnOf) {
            if (column >= 0)
                limited[static_cast<std::size_t>(column)] = true;
        }
        reader.limitFields(std::move(limited));

        const bool written = batch.run(reader);
        if (tally.stoppedAtMax) {
            complain(err,
                source + ": stopped at the refused row number " + std::to_string(tally.maxErrors)
                    + " (--max-errors); the rows after it are not read");
            break;
        }
        // Once the output failed, nothing after it was read, as far as the user can tell.
        if (!written)
            break;
        if (!reader.fatal().empty()) {
            out.flush();
            complain(err, source + ": " + reader.fatal());
            status = kExitUsage;
            break;
        }
    }
    if (tally.refused > 0 && status != kExitUsage)
        status = kExitRefused;
    if (!flushOrComplain(out, err))
        return kExitUsage;
    if (tally.refused > 0)
        complain(err,
            std::to_string(tally.refused) + " of " + std::to_string(tally.rows) + " rows refused");
    return status;
}

} // namespace pyrelle::calc
