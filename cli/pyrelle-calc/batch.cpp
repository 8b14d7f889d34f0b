#include "batch.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

#include "model_table.h"
#include "ordered_pipeline.h"
#include "row_writer.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    std::string QuotedNames(const std::vector<std::string_view>& names)
    {
        std::string text;
        for (std::string_view name : names) {
            if (!text.empty())
                text += ", ";
            text += Excerpt(name);
        }
        return text;
    }

    std::string InputNames(const ModelSpec& model, bool requiredOnly)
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

    std::string SizeText(std::size_t bytes)
    {
        if (bytes % (1024 * 1024) == 0)
            return std::to_string(bytes / (1024 * 1024)) + " MiB";
        if (bytes % 1024 == 0)
            return std::to_string(bytes / 1024) + " KiB";
        return std::to_string(bytes) + " bytes";
    }

    bool SameIgnoringCase(std::string_view a, std::string_view b)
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

    // Two column names are one name whatever their case, blanks around them aside.
    bool SameName(std::string_view a, std::string_view b)
    {
        return SameIgnoringCase(TrimBlanks(a), TrimBlanks(b));
    }

    std::string_view MappedName(const BatchOptions& options, std::string_view input)
    {
        for (const auto& [name, column] : options.columns) {
            if (name == input)
                return column;
        }
        return {};
    }

    // The --column mappings that cannot all hold: one input named twice, or one column named
    // for two inputs (which of them would it feed?). The empty text when they can.
    std::string CheckMappings(const BatchOptions& options)
    {
        const auto& columns = options.columns;
        for (std::size_t a = 0; a < columns.size(); ++a) {
            for (std::size_t b = a + 1; b < columns.size(); ++b) {
                if (columns[a].first == columns[b].first)
                    return "--column names " + columns[a].first + " more than once";
                if (SameName(columns[a].second, columns[b].second)) {
                    return "--column " + columns[a].first + "=" + Excerpt(columns[a].second)
                        + " and --column " + columns[b].first + "=" + Excerpt(columns[b].second)
                        + " name one column for two inputs; map each input to a column of its "
                          "own";
                }
            }
        }
        return {};
    }

    // The other form of a reading: a °C input's °F twin, or a °F input's °C one; -1 for none.
    int TwinInput(const ModelSpec& model, std::size_t index)
    {
        if (const int celsius = model.TwinOf(index); celsius >= 0)
            return celsius;
        for (std::size_t t = 0; t < model.inputs.size(); ++t) {
            if (model.TwinOf(t) == static_cast<int>(index))
                return static_cast<int>(t);
        }
        return -1;
    }

    // The header name each input is read from: its --column name; otherwise its own, unless a
    // mapping takes that name or maps the input's twin (the mapping says where that reading is).
    // Empty: the input is read from no column.
    std::vector<std::string_view> WantedNames(const ModelSpec& model, const BatchOptions& options)
    {
        std::vector<std::string_view> wanted(model.inputs.size());
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            const std::string_view name = model.inputs[i].name;
            if (const std::string_view mapped = MappedName(options, name); !mapped.empty()) {
                wanted[i] = TrimBlanks(mapped);
                continue;
            }
            const int twin = TwinInput(model, i);
            bool taken = twin >= 0
                && !MappedName(options, model.inputs[static_cast<std::size_t>(twin)].name).empty();
            for (const auto& mapping : options.columns)
                taken = taken || SameName(mapping.second, name);
            if (!taken)
                wanted[i] = name;
        }
        return wanted;
    }

    // The inputs a header lacks: each required one that neither it nor its twin has a column
    // for, and each one a mapping names that is not there.
    std::vector<std::string> MissingInputs(
        const ModelSpec& model, const BatchOptions& options, const std::vector<int>& columnOf)
    {
        std::vector<std::string> missing;
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            const InputSpec& input = model.inputs[i];
            if (columnOf[i] >= 0 || input.factor == EventRiskFactor::WBGT
                || input.factor == EventRiskFactor::DryBulb)
                continue;
            const std::string_view mapped = MappedName(options, input.name);
            const int twin = TwinInput(model, i);
            // A twin given, or mapped and missing (its own entry says so), stands for it.
            const bool twinStands = twin >= 0
                && (columnOf[static_cast<std::size_t>(twin)] >= 0
                    || !MappedName(options, model.inputs[static_cast<std::size_t>(twin)].name)
                            .empty());
            if (mapped.empty() && (!input.required || twinStands))
                continue;
            missing.push_back(std::string(input.name)
                + (mapped.empty() ? "" : " (named " + Excerpt(mapped) + " by --column)"));
        }
        if (model.id == ModelId::EventRisk) {
            bool temperature = false;
            for (std::size_t i = 0; i < model.inputs.size(); ++i) {
                const EventRiskFactor factor = model.inputs[i].factor;
                temperature = temperature
                    || ((factor == EventRiskFactor::WBGT || factor == EventRiskFactor::DryBulb)
                        && columnOf[i] >= 0);
            }
            if (!temperature)
                missing.insert(missing.begin(), "wbgt or air-temp");
        }
        return missing;
    }

    // What is wrong with the header `names`, or the empty text. Fills `columnOf` (per input, its
    // column or -1) and `passed` (the columns that are no input). A column goes to the input
    // --column names it for, or else to the input of its name; a name that is also a result's
    // (sling's dry-bulb-f) is the input's.
    std::string CheckHeader(const ModelSpec& model, const std::vector<std::string>& names,
        long line, const BatchOptions& options, std::vector<int>& columnOf,
        std::vector<std::string_view>& passed)
    {
        const std::string at = "line " + std::to_string(line) + ": ";
        const std::vector<std::string_view> wanted = WantedNames(model, options);
        columnOf.assign(model.inputs.size(), -1);
        bool any = false;
        for (std::size_t c = 0; c < names.size(); ++c) {
            const std::string_view name = TrimBlanks(names[c]);
            std::size_t input = 0;
            while (
                input < wanted.size() && (wanted[input].empty() || !SameName(name, wanted[input])))
                ++input;
            if (input == wanted.size()) {
                passed.push_back(names[c]);
                continue;
            }
            if (columnOf[input] >= 0)
                return at + "column " + Excerpt(name) + " appears twice";
            columnOf[input] = static_cast<int>(c);
            any = true;
        }
        if (!any) {
            return at + "no column is an input of " + std::string(model.name) + "; its columns are "
                + InputNames(model, false) + " (the first row must be a header naming the columns)";
        }
        const std::vector<std::string> missing = MissingInputs(model, options, columnOf);
        if (!missing.empty()) {
            std::string text;
            for (const std::string& name : missing)
                text += (text.empty() ? "" : ", ") + name;
            return at + "no column " + text + "; " + std::string(model.name) + " needs "
                + InputNames(model, true);
        }
        return {};
    }

    std::string LowerCase(std::string_view text)
    {
        std::string lower(TrimBlanks(text));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }

    // The output's columns: the input's, then the results, then error, no two of one name (case
    // and blanks aside), so that no JSON object has a key twice.
    struct OutputColumns {
        std::vector<std::string> names; // of the input's columns, as written out
        std::vector<bool> leftOut; // per result
        std::string renamed; // "\"wbgt-c\" as \"wbgt-c-in\", ...", for the warning
    };

    // A result of the name of the input column that gives it (sling's dry-bulb-f) is left out:
    // that column holds the reading as given. Any other column of a name taken is written with
    // "-in" after it when a result or error has the name, and then with "-2", "-3"... while an
    // earlier column has it.
    OutputColumns NameOutputColumns(const ModelSpec& model, const std::vector<std::string>& header,
        const std::vector<int>& columnOf, const std::vector<ResultSpec>& results)
    {
        OutputColumns output;
        output.leftOut.assign(results.size(), false);
        for (std::size_t i = 0; i < columnOf.size(); ++i) {
            if (columnOf[i] < 0
                || !SameName(header[static_cast<std::size_t>(columnOf[i])], model.inputs[i].name))
                continue;
            for (std::size_t r = 0; r < results.size(); ++r)
                output.leftOut[r] = output.leftOut[r] || results[r].name == model.inputs[i].name;
        }
        std::vector<std::string> reserved { "error" };
        for (std::size_t r = 0; r < results.size(); ++r) {
            if (!output.leftOut[r])
                reserved.push_back(results[r].name);
        }
        std::vector<std::string> taken;
        const auto isIn = [](const std::vector<std::string>& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        for (const std::string& name : header) {
            std::string written = name;
            if (isIn(reserved, LowerCase(name)))
                written = std::string(TrimBlanks(name)) + "-in";
            const std::string stem = std::string(TrimBlanks(written));
            for (int n = 2; isIn(taken, LowerCase(written)) || isIn(reserved, LowerCase(written));
                 ++n)
                written = stem + "-" + std::to_string(n);
            taken.push_back(LowerCase(written));
            if (written != name) {
                output.renamed += (output.renamed.empty() ? "" : ", ") + Excerpt(name) + " as "
                    + Excerpt(written);
            }
            output.names.push_back(std::move(written));
        }
        return output;
    }

    // A record as the reader gave it, wherever it is kept.
    struct RowView {
        std::size_t size = 0;
        CsvProblem problem = CsvProblem::None;
        std::size_t problemField = 0;
        std::size_t problemLength = 0;
    };

    // The error of a row the reader found at fault, or the empty text.
    std::string RowProblem(const ModelSpec& model, const RowView& row, const CsvLimits& limits,
        const std::vector<std::string>& header, const std::vector<int>& columnOf)
    {
        const auto columnName = [&](std::size_t column) {
            for (std::size_t i = 0; i < columnOf.size(); ++i) {
                if (columnOf[i] == static_cast<int>(column))
                    return std::string(model.inputs[i].name);
            }
            return column < header.size() ? "column " + Excerpt(header[column])
                                          : "column " + std::to_string(column + 1);
        };
        switch (row.problem) {
        case CsvProblem::FieldTooLong:
            return columnName(row.problemField) + ": a field longer than "
                + std::to_string(limits.field / 1024) + " KiB (" + std::to_string(row.problemLength)
                + " bytes)";
        case CsvProblem::RecordTooLong:
            return "a row longer than " + SizeText(limits.record) + " ("
                + std::to_string(row.problemLength) + " bytes)";
        case CsvProblem::StrayQuote:
            return columnName(row.problemField)
                + ": text after a closing quote (a quoted field ends at its closing quote; a "
                  "quote inside it is doubled)";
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
            long lastLine = 0; // later than `line` when a quoted field holds line breaks
            bool plain = false; // written as the fields joined by the delimiter, nothing quoted
            std::size_t gap = 0; // bytes between two of its fields in `text` (its delimiter)
        };

        long firstRow = 0; // the number of its first row, from 1
        std::string text; // the records' texts (CsvReader::Fields), end to end
        std::vector<std::size_t> ends; // where each field ends in `text`
        std::vector<Row> rows;

        // The rows' output, end to end, up to outputEnds.back(); what follows is room kept from
        // earlier uses.
        std::string output;
        std::vector<std::size_t> outputEnds; // per row
        std::string messages; // per row its message (without "pyrelle-calc: "), or nothing
        std::vector<std::size_t> messageEnds;
        bool refused = false; // a row was refused
        bool done = false; // calculated
        std::size_t weight = 0; // its share of the memory in flight

        std::string_view Field(const Row& row, std::size_t i) const
        {
            const std::size_t begin
                = i == 0 ? row.textBegin : ends[row.firstField + i - 1] + row.gap;
            return std::string_view(text).substr(begin, ends[row.firstField + i] - begin);
        }

        // Empties the chunk; one that held long rows gives their memory back, so that the
        // chunks waiting to be filled again stay small. The output of a full chunk of short rows
        // as JSON (some 450 KiB) is kept: handing it back and asking again would cost a page
        // fault a page, every chunk.
        void Clear()
        {
            constexpr std::size_t kKept = 256 * 1024;
            constexpr std::size_t kOutputKept = 1024 * 1024;
            for (std::string* buffer : { &text, &output, &messages }) {
                if (buffer->capacity() > (buffer == &output ? kOutputKept : kKept))
                    std::string().swap(*buffer);
            }
            text.clear();
            ends.clear();
            rows.clear();
            // Written over from its start next time (outputEnds says how far); clearing it would
            // have its room filled with zeros again.
            outputEnds.clear();
            messages.clear();
            messageEnds.clear();
            refused = false;
            done = false;
        }

        // Takes the reader's current record.
        void Add(const CsvReader& reader)
        {
            Row row;
            row.firstField = ends.size();
            row.textBegin = text.size();
            row.view = { reader.Size(), reader.Problem(), reader.ProblemField(),
                reader.ProblemLength() };
            row.line = reader.Line();
            row.lastLine = reader.LastLine();
            row.plain = !reader.PlainLine().empty();
            row.gap = reader.FieldGap();
            text += reader.Fields();
            for (std::size_t c = 0; c < reader.Size(); ++c)
                ends.push_back(row.textBegin + reader.FieldEnd(c));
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
        std::vector<std::string> header; // as the first input names its columns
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
        long messageLimit = 0; // messages for at most this many refused rows; 0: every one
        long told = 0; // refused rows given their message
        bool stoppedAtMax = false;
    };

    // Calculates chunks: one per thread, since a RowCalculator holds a row's state.
    class ChunkCalculator {
    public:
        explicit ChunkCalculator(const Layout& layout)
            : layout_(layout)
            , calculator_(layout.model, layout.withSport)
            , given_(layout.model.inputs.size())
        {
        }

        void Calculate(Chunk& chunk)
        {
            const Layout& layout = layout_;
            Appender output(chunk.output, Appender::Reuse {});
            for (std::size_t index = 0; index < chunk.rows.size(); ++index) {
                const Chunk::Row& row = chunk.rows[index];
                std::string error = RowProblem(
                    layout.model, row.view, layout.limits, layout.header, layout.columnOf);
                bool ok = false;
                if (error.empty()) {
                    for (std::size_t i = 0; i < given_.size(); ++i) {
                        const int column = layout.columnOf[i];
                        given_[i] = column >= 0 ? chunk.Field(row, static_cast<std::size_t>(column))
                                                : std::string_view();
                    }
                    ok = calculator_.Calculate(given_.data());
                    if (!ok)
                        error = calculator_.ErrorText();
                }
                if (!ok) {
                    chunk.refused = true;
                    chunk.messages += layout.source;
                    chunk.messages += ": row ";
                    chunk.messages += std::to_string(chunk.firstRow + static_cast<long>(index));
                    chunk.messages += row.lastLine > row.line ? " (lines " : " (line ";
                    chunk.messages += std::to_string(row.line);
                    if (row.lastLine > row.line) {
                        // A quote that opened a field by mistake takes the lines after it.
                        chunk.messages += " to ";
                        chunk.messages += std::to_string(row.lastLine);
                        chunk.messages += ", one quoted field running over them";
                    }
                    chunk.messages += "), ";
                    chunk.messages += error;
                }
                chunk.messageEnds.push_back(chunk.messages.size());
                const RowFields fields { chunk.text.data(), row.textBegin,
                    chunk.ends.data() + row.firstField, row.view.size,
                    row.plain && layout.echoAsWritten, row.gap };
                layout.writer->AppendRow(output, fields, calculator_.Values(), ok, error);
                chunk.outputEnds.push_back(output.Size());
            }
        }

    private:
        const Layout& layout_;
        RowCalculator calculator_;
        std::vector<std::string_view> given_;
    };

    // Writes a calculated chunk's rows, each after its message, until the output fails or the
    // refused rows reach their limit; false then.
    bool WriteChunk(const Chunk& chunk, Output& out, Output& err, Tally& tally)
    {
        std::size_t outputBegin = 0;
        std::size_t messageBegin = 0;
        for (std::size_t r = 0; r < chunk.rows.size(); ++r) {
            if (out.Failed())
                return false;
            const std::size_t messageEnd = chunk.messageEnds[r];
            const bool refused = messageEnd > messageBegin;
            if (refused && !tally.quiet
                && (tally.messageLimit == 0 || tally.told < tally.messageLimit)) {
                ++tally.told;
                Complain(err,
                    std::string_view(chunk.messages)
                        .substr(messageBegin, messageEnd - messageBegin));
            }
            messageBegin = messageEnd;
            out.Write(std::string_view(chunk.output)
                          .substr(outputBegin, chunk.outputEnds[r] - outputBegin));
            outputBegin = chunk.outputEnds[r];
            ++tally.rows;
            if (refused && ++tally.refused == tally.maxErrors) {
                tally.stoppedAtMax = true;
                return false;
            }
        }
        return !out.Failed();
    }

    // The cores this process may run on: a process held to one core (taskset, a container's
    // cpuset) calculates on its own thread rather than hand rows between threads on that core.
    unsigned UsableCores()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
            return static_cast<unsigned>(CPU_COUNT(&set));
        return std::thread::hardware_concurrency();
    }

    // Reads the rows into chunks and has them calculated and written: a small batch (one chunk)
    // on this thread alone, a larger one on other threads through an ordered pipeline, which
    // writes them in input order while the next are read.
    class BatchRun {
    public:
        BatchRun(const Layout& layout, unsigned threads, Output& out, Output& err, Tally& tally)
            : layout_(layout)
            , threads_(threads)
            , out_(out)
            , err_(err)
            , tally_(tally)
            , chunk_(std::make_unique<Chunk>())
        {
        }

        // Called before the reader may wait for input: the rows read so far go on their way
        // rather than waiting with it.
        static void BeforeWaiting(void* context)
        {
            auto* run = static_cast<BatchRun*>(context);
            if (run->active_)
                run->HandOn(HandOn::BeforeWaiting);
            else {
                run->out_.Flush();
                run->err_.Flush();
            }
        }

        // Reads and handles every row; false when the output failed or the refused rows reached
        // their limit.
        bool Run(CsvReader& reader)
        {
            active_ = true;
            long rowNumber = 0;
            while (!stopped_ && reader.Next()) {
                if (chunk_->rows.empty())
                    chunk_->firstRow = rowNumber + 1;
                chunk_->Add(reader);
                ++rowNumber;
                if (chunk_->rows.size() >= kChunkRows || chunk_->text.size() >= kChunkBytes)
                    HandOn(HandOn::Full);
            }
            HandOn(HandOn::AtTheEnd);
            active_ = false;
            if (pipeline_)
                pipeline_->Finish();
            return !out_.Failed() && !tally_.stoppedAtMax;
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
        bool WriteOut(Chunk& chunk)
        {
            const bool more = WriteChunk(chunk, out_, err_, tally_);
            // Handed on at once, so that a reader of a slow source sees each row soon.
            out_.Flush();
            chunk.Clear();
            return more && !out_.Failed();
        }

        bool StartPipeline()
        {
            // Two calculating threads keep two cores busy: the reader takes less than one.
            const unsigned cores = UsableCores();
            const unsigned threads = threads_ > 0 ? threads_ : cores > 2 ? 2 : cores;
            if (threads_ == 0 && cores <= 1)
                return false;
            const Layout& layout = layout_;
            OrderedPipeline<Chunk>::Stages stages;
            stages.makeWorker = [&layout]() -> OrderedPipeline<Chunk>::Worker {
                auto calculator = std::make_shared<ChunkCalculator>(layout);
                return [calculator](Chunk& chunk) { calculator->Calculate(chunk); };
            };
            stages.write = [this](Chunk& chunk) { return WriteOut(chunk); };
            // Its records and the most their output can take: JSON escapes a byte in up to six.
            const std::size_t factor = layout.writer->Format() == BatchFormat::JsonLines ? 7 : 3;
            stages.weigh = [factor](const Chunk& chunk) { return chunk.text.size() * factor; };
            pipeline_ = std::make_unique<OrderedPipeline<Chunk>>(std::move(stages), kBounds);
            if (pipeline_->Start(threads) > 0)
                return true;
            pipeline_.reset();
            return false;
        }

        // The chunk so far to the pipeline, which a large chunk starts (a full one, or a quarter
        // of one read before a wait: a file's rows may be too long for a chunk to fill between
        // two reads); until then rows are calculated and written here, as they come.
        void HandOn(HandOn reason)
        {
            if (stopped_)
                return;
            if (chunk_->rows.empty()) {
                // The header, or rows written already, go out before the wait.
                if (!pipeline_)
                    out_.Flush();
                return;
            }
            const bool large = reason == HandOn::Full
                || (reason == HandOn::BeforeWaiting
                    && (chunk_->rows.size() >= kChunkRows / 4
                        || chunk_->text.size() >= kChunkBytes / 4));
            if (!pipeline_ && large && !single_)
                single_ = !StartPipeline();
            const long next = chunk_->firstRow + static_cast<long>(chunk_->rows.size());
            if (pipeline_) {
                std::unique_ptr<Chunk> fresh = pipeline_->Take();
                fresh->Clear();
                fresh->firstRow = next;
                if (!pipeline_->Submit(std::exchange(chunk_, std::move(fresh))))
                    stopped_ = true;
                return;
            }
            if (!calculator_)
                calculator_ = std::make_unique<ChunkCalculator>(layout_);
            calculator_->Calculate(*chunk_);
            stopped_ = !WriteOut(*chunk_);
            chunk_->firstRow = next;
        }

        const Layout& layout_;
        unsigned threads_;
        Output& out_;
        Output& err_;
        Tally& tally_; // written to by whichever thread writes
        std::unique_ptr<Chunk> chunk_;
        std::unique_ptr<ChunkCalculator> calculator_; // for rows handled here
        std::unique_ptr<OrderedPipeline<Chunk>> pipeline_;
        bool single_ = false; // no threads could be had: every row is handled here
        bool active_ = false; // rows are being read
        bool stopped_ = false; // nothing more is to be written
    };

    std::vector<std::string> RecordFields(const CsvReader& reader)
    {
        std::vector<std::string> fields;
        for (std::size_t c = 0; c < reader.Size(); ++c)
            fields.emplace_back(reader.Field(c));
        return fields;
    }

    // The header problems the reader finds, or the empty text.
    std::string HeaderRecordProblem(const CsvReader& header)
    {
        const std::string at = "line " + std::to_string(header.Line()) + ": ";
        switch (header.Problem()) {
        case CsvProblem::StrayQuote:
            return at + "the header has text after a closing quote";
        case CsvProblem::FieldTooLong:
            return at + "the header has a name longer than "
                + std::to_string(header.Limits().field / 1024) + " KiB";
        case CsvProblem::RecordTooLong:
            return at + "the header is longer than " + SizeText(header.Limits().record);
        case CsvProblem::None:
            break;
        }
        return {};
    }

    // Where a header differs from the first input's, for the message.
    std::string HeaderDifference(
        const std::vector<std::string>& first, const std::vector<std::string>& other)
    {
        for (std::size_t c = 0; c < std::max(first.size(), other.size()); ++c) {
            const auto name = [c](const std::vector<std::string>& names) {
                return c < names.size() ? Excerpt(names[c]) : std::string("none");
            };
            if (c >= first.size() || c >= other.size() || first[c] != other[c])
                return "column " + std::to_string(c + 1) + " is " + name(other) + " here, "
                    + name(first) + " in the first";
        }
        return {};
    }

} // namespace

void Complain(Output& err, std::string_view message)
{
    err << "pyrelle-calc: " << message << '\n';
    err.Flush();
}

bool FlushOrComplain(Output& out, Output& err)
{
    if (out.Flush())
        return true;
    if (!out.FailureReported()) {
        // A reader that went away (| head) is no fault: the run ends quietly.
        if (!out.BrokenPipe())
            Complain(err, out.Error());
        out.SetFailureReported();
    }
    return false;
}

int RunBatch(
    const ModelSpec& model, Input& input, Output& out, Output& err, const BatchOptions& options)
{
    return RunBatch(model, std::vector<Input*> { &input }, out, err, options);
}

namespace {

    std::string SeeHelp(const ModelSpec& model)
    {
        return " (see pyrelle-calc " + std::string(model.name) + " --help)";
    }

    // The header row's names, or nothing (said on `err`) when it has none or a fault.
    std::optional<std::vector<std::string>> ReadHeader(
        CsvReader& reader, const ModelSpec& model, const std::string& source, Output& err)
    {
        if (!reader.Next()) {
            Complain(err,
                source + ": "
                    + (reader.Fatal().empty() ? std::string("no header row (the input is empty)")
                                              : reader.Fatal()));
            return std::nullopt;
        }
        if (const std::string problem = HeaderRecordProblem(reader); !problem.empty()) {
            Complain(err, source + ": " + problem + SeeHelp(model));
            return std::nullopt;
        }
        return RecordFields(reader);
    }

    // Sets the columns from the first input's header and writes the output's header line; false
    // (said on `err`) when the header will not do.
    bool SetColumns(Layout& layout, const std::vector<std::string>& names, long headerLine,
        const BatchOptions& options, Output& out, Output& err)
    {
        const ModelSpec& model = layout.model;
        std::vector<std::string_view> passed;
        std::string problem
            = CheckHeader(model, names, headerLine, options, layout.columnOf, passed);
        if (!problem.empty()) {
            if (options.noHeader)
                problem = "--columns: " + problem.substr(problem.find(": ") + 2);
            Complain(err, layout.source + ": " + problem + SeeHelp(model));
            return false;
        }
        const int sportInput = model.InputIndex("sport");
        layout.withSport
            = sportInput >= 0 && layout.columnOf[static_cast<std::size_t>(sportInput)] >= 0;
        std::vector<ResultSpec> results = model.Results(layout.withSport && model.TakesSport());
        OutputColumns output = NameOutputColumns(model, names, layout.columnOf, results);
        if (!options.quiet) {
            if (!passed.empty()) {
                Complain(err,
                    layout.source + ": " + (passed.size() == 1 ? "column " : "columns ")
                        + QuotedNames(passed)
                        + (passed.size() == 1 ? " is not an input" : " are not inputs") + " of "
                        + std::string(model.name) + "; passed through unchanged");
            }
            if (!output.renamed.empty()) {
                Complain(err,
                    layout.source + ": no two output columns share a name: written "
                        + output.renamed);
            }
        }
        layout.header = names;
        const char delimiter = options.outputDelimiter.value_or(options.delimiter);
        layout.echoAsWritten = options.format == BatchFormat::Csv && delimiter == options.delimiter;
        layout.writer = std::make_unique<RowWriter>(std::move(output.names), std::move(results),
            options.format, delimiter, std::move(output.leftOut));
        out.Write(layout.writer->HeaderLine());
        return true;
    }

    // The field limit keeps readings short; a column passed through may be as long as a row.
    void LimitInputFields(CsvReader& reader, const Layout& layout)
    {
        std::vector<bool> limited(layout.header.size(), false);
        for (int column : layout.columnOf) {
            if (column >= 0)
                limited[static_cast<std::size_t>(column)] = true;
        }
        reader.LimitFields(std::move(limited));
    }

    enum class InputEnd {
        Read, // every row of it: on to the next input
        Stopped, // the output failed
        CutShort, // a fault or --max-errors ended it early, or its header will not do (exit 2)
    };

    // One input: its header (the first sets the columns, the others must match it), then its rows.
    InputEnd RunInput(Input& input, Layout& layout, Tally& tally, const BatchOptions& options,
        const std::string& firstSource, Output& out, Output& err)
    {
        const std::string& source = layout.source;
        BatchRun batch(layout, options.threads, out, err, tally);
        CsvReader reader(input, options.delimiter, options.limits, BatchRun::BeforeWaiting, &batch);
        std::vector<std::string> names = options.names;
        long headerLine = 0;
        if (!options.noHeader) {
            std::optional<std::vector<std::string>> header
                = ReadHeader(reader, layout.model, source, err);
            if (!header)
                return InputEnd::CutShort;
            names = std::move(*header);
            headerLine = reader.Line();
        }
        if (!layout.writer) {
            if (!SetColumns(layout, names, headerLine, options, out, err))
                return InputEnd::CutShort;
        } else if (names != layout.header) {
            Complain(err,
                source + ": line " + std::to_string(headerLine) + ": the header differs from "
                    + firstSource + "'s (" + HeaderDifference(layout.header, names)
                    + "); the rows from this line on are not read");
            return InputEnd::CutShort;
        }
        LimitInputFields(reader, layout);
        const bool written = batch.Run(reader);
        if (tally.stoppedAtMax) {
            Complain(err,
                source + ": stopped at the refused row number " + std::to_string(tally.maxErrors)
                    + " (--max-errors); the rows after it are not read");
            return InputEnd::CutShort; // exit 2: an -o file keeps what it held
        }
        // Once the output failed, nothing after it was read, as far as the user can tell.
        if (!written)
            return InputEnd::Stopped;
        if (!reader.Fatal().empty()) {
            out.Flush();
            Complain(err, source + ": " + reader.Fatal());
            return InputEnd::CutShort;
        }
        return InputEnd::Read;
    }

} // namespace

int RunBatch(const ModelSpec& model, const std::vector<Input*>& inputs, Output& out, Output& err,
    const BatchOptions& options)
{
    if (const std::string problem = CheckMappings(options); !problem.empty()) {
        Complain(err, problem + SeeHelp(model));
        return ExitUsage;
    }
    Layout layout(model, options.limits);
    Tally tally;
    tally.maxErrors = options.maxErrors;
    tally.quiet = options.quiet;
    tally.messageLimit = options.allErrors ? 0 : kRowMessages;
    std::string firstSource;
    int status = ExitSuccess;
    for (Input* input : inputs) {
        layout.source = input->Name();
        if (!layout.writer)
            firstSource = layout.source;
        const InputEnd end = RunInput(*input, layout, tally, options, firstSource, out, err);
        if (end == InputEnd::CutShort && !layout.writer)
            return ExitUsage; // nothing was written
        if (end == InputEnd::CutShort)
            status = ExitUsage;
        if (end != InputEnd::Read)
            break;
    }
    if (tally.refused > 0 && status != ExitUsage)
        status = ExitRefused;
    if (!FlushOrComplain(out, err))
        return ExitUsage;
    if (tally.refused > tally.told && !tally.quiet) {
        Complain(err,
            "… and " + std::to_string(tally.refused - tally.told)
                + " more refused rows (--all-errors names every one)");
    }
    if (tally.refused > 0)
        Complain(err,
            std::to_string(tally.refused) + " of " + std::to_string(tally.rows) + " rows refused");
    return status;
}

} // namespace pyrelle::calc
