#include "batch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model_table.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    // Which bytes make a field need quotes, for one delimiter.
    class CsvQuoting {
    public:
        explicit CsvQuoting(char delimiter)
        {
            for (char c : { delimiter, '"', '\n', '\r' })
                m_special[static_cast<unsigned char>(c)] = true;
        }
        bool needed(std::string_view field) const
        {
            for (char c : field) {
                if (m_special[static_cast<unsigned char>(c)])
                    return true;
            }
            return false;
        }

    private:
        bool m_special[256] = {};
    };

    template <typename Sink>
    void writeCsvField(Sink& out, std::string_view field, const CsvQuoting& quoting)
    {
        if (!quoting.needed(field)) {
            out += field;
            return;
        }
        out += '"';
        for (char c : field) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }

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
            if (requiredOnly && !input.required)
                continue;
            if (!text.empty())
                text += ", ";
            text += input.name;
        }
        return text;
    }

    // What is wrong with the header, or the empty text. Fills `columnOf` (per input, its column
    // or -1) and `passed` (the columns that are no input).
    std::string checkHeader(const ModelSpec& model, const CsvReader& header,
        std::vector<int>& columnOf, std::vector<std::string_view>& passed)
    {
        const std::string at = "line " + std::to_string(header.line()) + ": ";
        if (header.problem() == CsvProblem::StrayQuote)
            return at + "the header has a quote inside an unquoted name";
        if (header.problem() == CsvProblem::FieldTooLong)
            return at + "the header has a name longer than "
                + std::to_string(header.limits().field / 1024) + " KiB";
        columnOf.assign(model.inputs.size(), -1);
        bool any = false;
        for (std::size_t c = 0; c < header.size(); ++c) {
            const std::string_view name = trimBlanks(header.field(c));
            const int input = model.inputIndex(name);
            if (input < 0) {
                passed.push_back(header.field(c));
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
        std::vector<std::string_view> missing;
        bool temperature = false;
        for (std::size_t i = 0; i < model.inputs.size(); ++i) {
            const InputSpec& input = model.inputs[i];
            if (input.factor == EventRiskFactor::WBGT || input.factor == EventRiskFactor::Dry_Bulb)
                temperature = temperature || columnOf[i] >= 0;
            else if (input.required && columnOf[i] < 0)
                missing.push_back(input.name);
        }
        if (model.id == ModelId::EventRisk && !temperature)
            missing.insert(missing.begin(), "wbgt or air-temp");
        if (!missing.empty()) {
            std::string names;
            for (std::string_view name : missing)
                names += (names.empty() ? "" : ", ") + std::string(name);
            return at + "no column " + names + "; " + std::string(model.name) + " needs "
                + inputNames(model, true);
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
                + std::to_string(limits.field / 1024) + " KiB ("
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

    // Appends to a string kept longer than its text: room is made ahead, in steps that double,
    // and a short text is copied without a call. The string is cut to its text at the end.
    class Appender {
    public:
        explicit Appender(std::string& text)
            : m_text(text)
            , m_size(text.size())
        {
        }
        ~Appender() { m_text.resize(m_size); }
        Appender(const Appender&) = delete;
        Appender& operator=(const Appender&) = delete;

        Appender& operator+=(std::string_view text)
        {
            char* to = room(text.size());
            if (text.size() <= 16) {
                for (char c : text)
                    *to++ = c;
            } else {
                std::memcpy(to, text.data(), text.size());
            }
            m_size += text.size();
            return *this;
        }
        Appender& operator+=(char c)
        {
            *room(1) = c;
            ++m_size;
            return *this;
        }
        std::size_t size() const { return m_size; }
        // The string cut to its text, for functions that append to a string; sync() after them.
        std::string& exact()
        {
            m_text.resize(m_size);
            return m_text;
        }
        void sync() { m_size = m_text.size(); }

    private:
        char* room(std::size_t bytes)
        {
            if (m_size + bytes > m_text.size())
                m_text.resize(std::max(m_size + bytes, m_text.size() + m_text.size() / 2 + 4096));
            return m_text.data() + m_size;
        }

        std::string& m_text;
        std::size_t m_size;
    };

    // What every row's output shares: the columns, the results and how they are written.
    struct Layout {
        Layout(const ModelSpec& model, const std::string& source, CsvLimits limits)
            : model(model)
            , source(source)
            , limits(limits)
        {
        }

        const ModelSpec& model;
        const std::string& source;
        CsvLimits limits;
        std::vector<std::string> header;
        std::vector<int> columnOf;
        bool withSport = false;
        std::vector<ResultSpec> results;
        char delimiter = ',';
        CsvQuoting quoting { ',' };
        bool resultsPlain = false;
        bool json = false;
        std::vector<std::string> keys; // JSON keys, header and results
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
                std::string error
                    = rowProblem(layout.model, row.view, layout.limits, layout.header,
                        layout.columnOf);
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
                write(output, chunk, row, ok, error);
                chunk.outputEnds.push_back(output.size());
            }
        }

    private:
        void write(Appender& line, const Chunk& chunk, const Chunk::Row& row, bool ok,
            const std::string& error)
        {
            const Layout& layout = m_layout;
            // A ragged row's fields are echoed as far as the header goes.
            const auto echoed = [&](std::size_t c) {
                return c < row.view.size ? chunk.field(row, c) : std::string_view();
            };
            const auto value = [&](std::size_t r) {
                return ok ? m_calculator.values()[r] : std::string_view();
            };
            const std::vector<ResultSpec>& results = layout.results;
            const char delimiter = layout.delimiter;
            if (layout.json) {
                // Built in place: a long row's JSON is not held twice.
                std::string& json = line.exact();
                json += '{';
                std::size_t k = 0;
                for (std::size_t c = 0; c < layout.header.size(); ++c, ++k) {
                    json += layout.keys[k];
                    json += ':';
                    appendJsonString(json, echoed(c));
                    json += ',';
                }
                for (std::size_t r = 0; r < results.size(); ++r, ++k) {
                    json += layout.keys[k];
                    json += ':';
                    appendJsonValue(json, value(r), results[r].kind);
                    json += ',';
                }
                json += "\"error\":";
                if (ok)
                    json += "null";
                else
                    appendJsonString(json, error);
                json += "}\n";
                line.sync();
                return;
            }
            if (row.plain && row.view.size == layout.header.size()) {
                // As written: no field of it needs quotes.
                for (std::size_t c = 0; c < row.view.size; ++c) {
                    if (c > 0)
                        line += delimiter;
                    line += chunk.field(row, c);
                }
            } else {
                for (std::size_t c = 0; c < layout.header.size(); ++c) {
                    if (c > 0)
                        line += delimiter;
                    writeCsvField(line, echoed(c), layout.quoting);
                }
            }
            for (std::size_t r = 0; r < results.size(); ++r) {
                line += delimiter;
                if (layout.resultsPlain)
                    line += value(r);
                else
                    writeCsvField(line, value(r), layout.quoting);
            }
            line += delimiter;
            writeCsvField(line, error, layout.quoting);
            line += '\n';
        }

        const Layout& m_layout;
        RowCalculator m_calculator;
        std::vector<std::string_view> m_given;
    };

    // Writes a calculated chunk's rows, each after its message, until the output fails.
    void writeChunk(const Chunk& chunk, Output& out, Output& err)
    {
        std::size_t outputBegin = 0;
        std::size_t messageBegin = 0;
        for (std::size_t r = 0; r < chunk.rows.size(); ++r) {
            if (out.failed())
                return;
            const std::size_t messageEnd = chunk.messageEnds[r];
            if (messageEnd > messageBegin) {
                complain(err,
                    std::string_view(chunk.messages)
                        .substr(messageBegin, messageEnd - messageBegin));
            }
            messageBegin = messageEnd;
            out.write(std::string_view(chunk.output)
                          .substr(outputBegin, chunk.outputEnds[r] - outputBegin));
            outputBegin = chunk.outputEnds[r];
        }
    }

    // The rows of a large batch calculated on other threads while the next are read: chunks go to
    // the first free calculator, and whichever thread finishes the oldest chunk writes it and
    // every finished chunk after it, so the output keeps the input's order. A bounded number of
    // chunks (and of their bytes, output included) are in flight: the reader waits for the output,
    // and the memory does not grow with the rows.
    class Pipeline {
    public:
        Pipeline(const Layout& layout, Output& out, Output& err)
            : m_layout(layout)
            , m_out(out)
            , m_err(err)
        {
        }
        ~Pipeline() { finish(); }
        Pipeline(const Pipeline&) = delete;
        Pipeline& operator=(const Pipeline&) = delete;

        // Starts the calculating threads; false when none could be started.
        bool start(unsigned threads)
        {
            limitThreadMemory();
            for (unsigned i = 0; i < threads; ++i) {
                try {
                    m_threads.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                    break; // fewer threads, or none: the caller calculates itself
                }
            }
            return !m_threads.empty();
        }

        // A chunk to fill; it comes from the chunks written already when there is one.
        std::unique_ptr<Chunk> take()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_free.empty())
                return std::make_unique<Chunk>();
            std::unique_ptr<Chunk> chunk = std::move(m_free.back());
            m_free.pop_back();
            chunk->clear();
            return chunk;
        }

        // Hands a filled chunk on, after waiting for room. False once the output has failed:
        // nothing more need be read.
        bool submit(std::unique_ptr<Chunk> chunk)
        {
            // Its records and the most their output can take: JSON escapes a byte in up to six.
            chunk->weight = chunk->text.size() * (m_layout.json ? 7 : 3);
            std::unique_lock<std::mutex> lock(m_mutex);
            m_room.wait(lock, [&] {
                return m_stopped
                    || (m_inOrder.size() < kMaxChunks
                        && (m_inOrder.empty() || m_weight + chunk->weight <= kMaxWeight));
            });
            if (m_stopped)
                return false;
            m_weight += chunk->weight;
            m_inOrder.push_back(chunk.get());
            m_pending.push_back(chunk.get());
            m_owned.push_back(std::move(chunk));
            m_work.notify_one();
            return true;
        }

        // Waits until every chunk handed on is written (or the output failed) and the threads
        // have ended. Whether a row was refused.
        bool finish()
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_ended = true;
            }
            m_work.notify_all();
            for (std::thread& thread : m_threads)
                thread.join();
            m_threads.clear();
            return m_refused;
        }

    private:
        static constexpr std::size_t kMaxChunks = 8;
        static constexpr std::size_t kMaxWeight = 4 * 1024 * 1024;

        // The batch's memory bound counts address space: a thread's default stack is the
        // process's stack limit (8 MB or more), where these threads need little; and each thread
        // would have a malloc arena of its own, 64 MB of address space reserved (under a limit
        // it cannot have one, and then every allocation becomes a system call). The rows
        // allocate little: one arena serves every thread as fast.
        static void limitThreadMemory()
        {
            static std::once_flag once;
            std::call_once(once, [] {
                mallopt(M_ARENA_MAX, 1);
                pthread_attr_t attributes;
                if (pthread_getattr_default_np(&attributes) != 0)
                    return;
                std::size_t size = 0;
                constexpr std::size_t kStack = 1024 * 1024;
                if (pthread_attr_getstacksize(&attributes, &size) == 0 && size > kStack
                    && pthread_attr_setstacksize(&attributes, kStack) == 0)
                    pthread_setattr_default_np(&attributes);
                pthread_attr_destroy(&attributes);
            });
        }

        void work()
        {
            ChunkCalculator calculator(m_layout);
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;) {
                m_work.wait(lock, [&] { return !m_pending.empty() || m_ended; });
                if (m_pending.empty())
                    return;
                Chunk* chunk = m_pending.front();
                m_pending.pop_front();
                const bool stopped = m_stopped;
                lock.unlock();
                if (!stopped)
                    calculator.calculate(*chunk);
                lock.lock();
                chunk->done = true;
                if (!m_writing)
                    writeFinished(lock);
            }
        }

        // Writes the finished chunks at the front, in order; called holding the lock, which it
        // lets go while writing.
        void writeFinished(std::unique_lock<std::mutex>& lock)
        {
            m_writing = true;
            while (!m_inOrder.empty() && m_inOrder.front()->done) {
                Chunk* chunk = m_inOrder.front();
                const bool stopped = m_stopped;
                lock.unlock();
                bool failed = stopped;
                if (!stopped) {
                    writeChunk(*chunk, m_out, m_err);
                    // Handed on at once, so that a reader of a slow source sees each row soon.
                    m_out.flush();
                    failed = m_out.failed();
                }
                lock.lock();
                m_refused = m_refused || (!stopped && chunk->refused);
                m_stopped = m_stopped || failed;
                m_inOrder.pop_front();
                m_weight -= chunk->weight;
                recycle(chunk);
                m_room.notify_all();
            }
            m_writing = false;
        }

        void recycle(Chunk* chunk)
        {
            for (std::size_t i = 0; i < m_owned.size(); ++i) {
                if (m_owned[i].get() == chunk) {
                    chunk->clear();
                    m_free.push_back(std::move(m_owned[i]));
                    m_owned.erase(m_owned.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        }

        const Layout& m_layout;
        Output& m_out;
        Output& m_err;
        std::vector<std::thread> m_threads;

        std::mutex m_mutex;
        std::condition_variable m_work; // a chunk to calculate, or the end
        std::condition_variable m_room; // a chunk written
        std::deque<Chunk*> m_pending; // to calculate, oldest first
        std::deque<Chunk*> m_inOrder; // handed on and not yet written, oldest first
        std::vector<std::unique_ptr<Chunk>> m_owned; // the chunks in flight
        std::vector<std::unique_ptr<Chunk>> m_free; // written, to be filled again
        std::size_t m_weight = 0; // of the chunks in flight
        bool m_writing = false; // a thread is writing
        bool m_ended = false; // no more chunks will come
        bool m_stopped = false; // the output failed
        bool m_refused = false;
    };

    // Reads the rows into chunks and has them calculated and written: a small batch (one chunk)
    // on this thread alone, a larger one through the pipeline.
    class BatchRun {
    public:
        BatchRun(const Layout& layout, unsigned threads, Output& out, Output& err)
            : m_layout(layout)
            , m_threads(threads)
            , m_out(out)
            , m_err(err)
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

        // Reads and handles every row; false when the output failed.
        bool run(CsvReader& reader)
        {
            m_active = true;
            long rowNumber = 0;
            while (!m_outputFailed && reader.next()) {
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
                m_refused = m_pipeline->finish() || m_refused;
            return !m_out.failed();
        }

        bool refused() const { return m_refused; }

    private:
        static constexpr std::size_t kChunkRows = 1024;
        static constexpr std::size_t kChunkBytes = 64 * 1024;

        enum class HandOn {
            Full, // the chunk is full
            BeforeWaiting, // the reader may wait for input
            AtTheEnd, // of the input
        };

        // The chunk so far to the pipeline, which a large chunk starts (a full one, or a quarter
        // of one read before a wait: a file's rows may be too long for a chunk to fill between
        // two reads); until then rows are calculated and written here, as they come.
        void handOn(HandOn reason)
        {
            if (m_outputFailed)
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
            if (!m_pipeline && large && !m_single) {
                // Two calculating threads keep two cores busy: the reader takes less than one.
                const unsigned cores = std::thread::hardware_concurrency();
                const unsigned threads = m_threads > 0 ? m_threads : cores > 2 ? 2 : cores;
                if (m_threads > 0 || cores > 1) {
                    m_pipeline = std::make_unique<Pipeline>(m_layout, m_out, m_err);
                    if (!m_pipeline->start(threads))
                        m_pipeline.reset();
                }
                m_single = !m_pipeline;
            }
            if (m_pipeline) {
                std::unique_ptr<Chunk> next = m_pipeline->take();
                next->firstRow = m_chunk->firstRow + static_cast<long>(m_chunk->rows.size());
                if (!m_pipeline->submit(std::exchange(m_chunk, std::move(next))))
                    m_outputFailed = true;
                return;
            }
            if (!m_calculator)
                m_calculator = std::make_unique<ChunkCalculator>(m_layout);
            m_calculator->calculate(*m_chunk);
            writeChunk(*m_chunk, m_out, m_err);
            m_out.flush();
            m_refused = m_refused || m_chunk->refused;
            m_outputFailed = m_out.failed();
            const long next = m_chunk->firstRow + static_cast<long>(m_chunk->rows.size());
            m_chunk->clear();
            m_chunk->firstRow = next;
        }

        const Layout& m_layout;
        unsigned m_threads;
        Output& m_out;
        Output& m_err;
        std::unique_ptr<Chunk> m_chunk;
        std::unique_ptr<ChunkCalculator> m_calculator; // for rows handled here
        std::unique_ptr<Pipeline> m_pipeline;
        bool m_single = false; // no threads could be had: every row is handled here
        bool m_active = false; // rows are being read
        bool m_outputFailed = false;
        bool m_refused = false;
    };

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
        complain(err, out.error());
        out.setFailureReported();
    }
    return false;
}

int runBatch(
    const ModelSpec& model, Input& input, Output& out, Output& err, const BatchOptions& options)
{
    Layout layout(model, input.name(), options.limits);
    BatchRun batch(layout, options.threads, out, err);
    CsvReader reader(input, options.delimiter, options.limits, BatchRun::beforeWaiting, &batch);
    const std::string& source = input.name();

    if (!reader.next()) {
        complain(err,
            source + ": "
                + (reader.fatal().empty() ? std::string("no header row (the input is empty)")
                                          : reader.fatal()));
        return kExitUsage;
    }
    std::vector<std::string_view> passed;
    if (const std::string problem = checkHeader(model, reader, layout.columnOf, passed);
        !problem.empty()) {
        complain(err,
            source + ": " + problem + " (see pyrelle-calc " + std::string(model.name) + " --help)");
        return kExitUsage;
    }
    if (!passed.empty()) {
        complain(err,
            source + ": " + (passed.size() == 1 ? "column " : "columns ") + quotedNames(passed)
                + (passed.size() == 1 ? " is not an input" : " are not inputs") + " of "
                + std::string(model.name) + "; passed through unchanged");
    }
    for (std::size_t c = 0; c < reader.size(); ++c)
        layout.header.emplace_back(reader.field(c));

    const int sportInput = model.inputIndex("sport");
    layout.withSport
        = sportInput >= 0 && layout.columnOf[static_cast<std::size_t>(sportInput)] >= 0;
    layout.results = model.results(layout.withSport && model.takesSport());
    layout.delimiter = options.delimiter;
    layout.quoting = CsvQuoting(options.delimiter);
    // Results are digits, points, signs, "E", names and ";" between document names: with any
    // other delimiter they never need quotes, and are written without a look.
    layout.resultsPlain
        = std::string_view("0123456789.-+E;X ").find(options.delimiter) == std::string_view::npos
        && !std::isalpha(static_cast<unsigned char>(options.delimiter));
    layout.json = options.format == BatchFormat::JsonLines;

    if (layout.json) {
        // JSON keys, made once.
        for (const std::string& name : layout.header) {
            layout.keys.emplace_back();
            appendJsonString(layout.keys.back(), name);
        }
        for (const ResultSpec& result : layout.results) {
            layout.keys.emplace_back();
            appendJsonString(layout.keys.back(), result.name);
        }
    } else {
        std::string line;
        for (std::size_t c = 0; c < layout.header.size(); ++c) {
            if (c > 0)
                line += options.delimiter;
            writeCsvField(line, layout.header[c], layout.quoting);
        }
        for (const ResultSpec& result : layout.results) {
            line += options.delimiter;
            writeCsvField(line, result.name, layout.quoting);
        }
        line += options.delimiter;
        line += "error\n";
        out.write(line);
    }

    const bool written = batch.run(reader);
    int status = batch.refused() ? kExitRefused : kExitSuccess;
    // Once the output failed, nothing after it was read, as far as the user can tell.
    if (written && !reader.fatal().empty()) {
        out.flush();
        complain(err, source + ": " + reader.fatal());
        status = kExitUsage;
    }
    return flushOrComplain(out, err) ? status : kExitUsage;
}

} // namespace pyrelle::calc
