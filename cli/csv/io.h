#pragma once

// Where pyrelle-calc's bytes come from and go to: a file descriptor or, for tests and benchmarks,
// memory. Output is buffered and remembers its first failure, so that a full disk or a closed
// standard output ends the run with a message instead of losing results silently.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace pyrelle::calc {

class Input {
public:
    // Reads from a file descriptor it does not own (standard input, or a file opened by the
    // caller).
    static Input fromDescriptor(int fd, std::string name);
    // Reads the given bytes; `bytes` must outlive the Input.
    static Input fromMemory(std::string_view bytes, std::string name);

    // Up to `capacity` bytes into `buffer`; 0 at the end of the input. On a read error returns 0
    // and failed() tells.
    std::size_t read(char* buffer, std::size_t capacity);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // How messages name the input: a path, or "standard input".
    const std::string& name() const { return m_name; }
    // Whether it is a terminal (nothing piped or redirected in).
    bool isTerminal() const;

private:
    int m_fd = -1;
    std::string_view m_memory;
    std::string m_name;
    std::string m_error;
};

class Output {
public:
    // Writes to a file descriptor it does not own; `name` is for messages.
    Output(int fd, std::string name);
    // Collects what is written in memory (see text()).
    Output();
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view text)
    {
        m_used = m_used || !text.empty();
        if (text.size() > kCapacity - m_size) {
            writeLong(text);
            return;
        }
        // Most texts are a few bytes: copied here rather than through a call.
        char* to = m_buffer.get() + m_size;
        if (text.size() <= 16) {
            for (char c : text)
                *to++ = c;
        } else {
            std::memcpy(to, text.data(), text.size());
        }
        m_size += text.size();
        if (m_size >= kFlushAt)
            flush();
    }
    void put(char c)
    {
        m_used = true;
        m_buffer[m_size++] = c;
        if (m_size >= kFlushAt)
            flush();
    }
    Output& operator<<(std::string_view text)
    {
        write(text);
        return *this;
    }
    Output& operator<<(char c)
    {
        put(c);
        return *this;
    }

    // Hands the buffered bytes on; false once anything failed to be written.
    bool flush();
    bool failed() const { return !m_error.empty(); }
    // The failure was a pipe whose reader went away.
    bool brokenPipe() const { return m_brokenPipe; }
    // Whether the failure was told to the user already (so that it is told once).
    bool failureReported() const { return m_failureReported; }
    void setFailureReported() { m_failureReported = true; }
    // Whether anything was ever written to it.
    bool used() const { return m_used; }
    // "cannot write standard output: No space left on device"
    const std::string& error() const { return m_error; }
    // In memory: everything written so far (flushed or not).
    const std::string& text();

private:
    static constexpr std::size_t kFlushAt = 64 * 1024;
    static constexpr std::size_t kCapacity = kFlushAt + 4096; // put() needs no check

    void writeLong(std::string_view text);

    int m_fd = -1;
    std::string m_name;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size = 0;
    std::string m_memory;
    bool m_inMemory = false;
    bool m_used = false;
    bool m_failureReported = false;
    bool m_brokenPipe = false;
    std::string m_error;
};

// Output that goes into a file only if the run gets far enough: written to a temporary file
// beside `path` and renamed over it by commit(), so that a refused command line, a failed write or
// an interrupted run leaves whatever was at `path` untouched. A device or a pipe at `path` is
// written in place.
class FileOutput {
public:
    explicit FileOutput(std::string path);
    ~FileOutput(); // removes the temporary file unless committed
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Has SIGINT, SIGTERM and SIGHUP remove the temporary file of the one open FileOutput
    // before they end the process.
    static void removeTemporaryOnSignals();

    // Creates the temporary file; false (with error()) when that fails. An existing file that
    // may not be written is refused.
    bool open();
    Output& output() { return *m_output; }
    // Flushes, closes and renames; false (with error()) when any of it fails.
    bool commit();
    const std::string& error() const { return m_error; }

private:
    std::string m_path;
    std::string m_target; // the file the path names, symbolic links followed
    std::string m_temporary; // empty when written in place (a device or a pipe)
    int m_fd = -1;
    std::unique_ptr<Output> m_output;
    bool m_committed = false;
    std::string m_error;
};

} // namespace pyrelle::calc
