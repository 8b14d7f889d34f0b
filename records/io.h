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
    static Input FromDescriptor(int fd, std::string name);
    // Reads the given bytes; `bytes` must outlive the Input.
    static Input FromMemory(std::string_view bytes, std::string name);

    // Up to `capacity` bytes into `buffer`; 0 at the end of the input. On a read error returns 0
    // and failed() tells.
    std::size_t Read(char* buffer, std::size_t capacity);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // How messages name the input: a path, or "standard input".
    const std::string& Name() const { return name_; }
    // Whether it is a terminal (nothing piped or redirected in).
    bool IsTerminal() const;

private:
    int fd_ = -1;
    std::string_view memory_;
    std::string name_;
    std::string error_;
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

    void Write(std::string_view text)
    {
        used_ = used_ || !text.empty();
        if (text.size() > kCapacity - size_) {
            WriteLong(text);
            return;
        }
        // Most texts are a few bytes: copied here rather than through a call.
        char* to = buffer_.get() + size_;
        if (text.size() <= 16) {
            for (char c : text)
                *to++ = c;
        } else {
            std::memcpy(to, text.data(), text.size());
        }
        size_ += text.size();
        if (size_ >= kFlushAt)
            Flush();
    }
    void Put(char c)
    {
        used_ = true;
        buffer_[size_++] = c;
        if (size_ >= kFlushAt)
            Flush();
    }
    Output& operator<<(std::string_view text)
    {
        Write(text);
        return *this;
    }
    Output& operator<<(char c)
    {
        Put(c);
        return *this;
    }

    // Hands the buffered bytes on; false once anything failed to be written.
    bool Flush();
    bool Failed() const { return !error_.empty(); }
    // The failure was a pipe whose reader went away.
    bool BrokenPipe() const { return brokenPipe_; }
    // Whether the failure was told to the user already (so that it is told once).
    bool FailureReported() const { return failureReported_; }
    void SetFailureReported() { failureReported_ = true; }
    // Whether anything was ever written to it.
    bool Used() const { return used_; }
    // "cannot write standard output: No space left on device"
    const std::string& Error() const { return error_; }
    // In memory: everything written so far (flushed or not).
    const std::string& Text();

private:
    static constexpr std::size_t kFlushAt = 64 * 1024;
    static constexpr std::size_t kCapacity = kFlushAt + 4096; // put() needs no check

    void WriteLong(std::string_view text);

    int fd_ = -1;
    std::string name_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::string memory_;
    bool inMemory_ = false;
    bool used_ = false;
    bool failureReported_ = false;
    bool brokenPipe_ = false;
    std::string error_;
};

// Output that goes into a file only if the run gets far enough: written to a temporary file
// beside `path` and renamed over it by commit(), so that a refused command line, a failed write or
// an interrupted run leaves whatever was at `path` untouched. Where the file system has them the
// temporary file has no name until Commit() (O_TMPFILE, then linkat), so that even a run killed
// outright leaves nothing; elsewhere it is a named file beside `path`, removed on SIGINT, SIGTERM
// and SIGHUP. A device or a pipe at `path` is written in place.
class FileOutput {
public:
    explicit FileOutput(std::string path);
    ~FileOutput(); // removes the temporary file unless committed
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Has SIGINT, SIGTERM and SIGHUP remove the temporary file of the one open FileOutput
    // before they end the process; a SIGHUP the process inherited as ignored (nohup) stays ignored.
    static void RemoveTemporaryOnSignals();

    // Creates the temporary file; false (with error()) when that fails. An existing file that
    // may not be written is refused.
    bool Open();
    Output& Stream() { return *output_; }
    // Flushes, closes and renames; false (with error()) when any of it fails.
    bool Commit();
    const std::string& Error() const { return error_; }

private:
    // Gives the unnamed file a temporary name beside the target, for rename() to put in place.
    bool NameUnnamed();

    std::string path_;
    std::string target_; // the file the path names, symbolic links followed
    std::string temporary_; // empty when written in place (a device or a pipe) or still unnamed
    bool unnamed_ = false; // an O_TMPFILE file, until NameUnnamed()
    int fd_ = -1;
    std::unique_ptr<Output> output_;
    bool committed_ = false;
    std::string error_;
};

} // namespace pyrelle::calc
