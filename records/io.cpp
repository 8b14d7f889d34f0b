#include "io.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pyrelle::calc {

Input Input::FromDescriptor(int fd, std::string name)
{
    Input input;
    input.fd_ = fd;
    input.name_ = std::move(name);
    return input;
}

Input Input::FromMemory(std::string_view bytes, std::string name)
{
    Input input;
    input.memory_ = bytes;
    input.name_ = std::move(name);
    return input;
}

std::size_t Input::Read(char* buffer, std::size_t capacity)
{
    if (Failed())
        return 0;
    if (fd_ < 0) {
        const std::size_t count = std::min(capacity, memory_.size());
        std::memcpy(buffer, memory_.data(), count);
        memory_.remove_prefix(count);
        return count;
    }
    for (;;) {
        const ssize_t count = ::read(fd_, buffer, capacity);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno == EINTR)
            continue;
        error_ = "cannot read " + name_ + ": " + std::strerror(errno);
        return 0;
    }
}

bool Input::IsTerminal() const { return fd_ >= 0 && ::isatty(fd_) == 1; }

Output::Output(int fd, std::string name)
    : fd_(fd)
    , name_(std::move(name))
    , buffer_(new char[kCapacity])
{
}

Output::Output()
    : buffer_(new char[kCapacity])
    , inMemory_(true)
{
}

void Output::WriteLong(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t room = std::min(text.size(), kFlushAt - std::min(size_, kFlushAt));
        std::memcpy(buffer_.get() + size_, text.data(), room);
        size_ += room;
        text.remove_prefix(room);
        if (size_ >= kFlushAt)
            Flush();
    }
}

Output::~Output() { Flush(); }

bool Output::Flush()
{
    const std::size_t size = std::exchange(size_, 0);
    if (Failed())
        return false;
    if (inMemory_) {
        memory_.append(buffer_.get(), size);
        return true;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(fd_, buffer_.get() + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            brokenPipe_ = count < 0 && errno == EPIPE;
            error_ = "cannot write " + name_ + ": " + std::strerror(count < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

const std::string& Output::Text()
{
    Flush();
    return memory_;
}

namespace {

    // The temporary file of the FileOutput open now, for the signal handler to remove: a fixed
    // buffer, since a handler may not allocate.
    char g_temporary[4096] = {};

    void RemoveTemporaryAndDie(int signal)
    {
        if (g_temporary[0] != '\0')
            ::unlink(g_temporary);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }

    void SetTemporary(const std::string& path)
    {
        if (path.size() >= sizeof g_temporary)
            return;
        std::memcpy(g_temporary, path.c_str(), path.size() + 1);
    }

    mode_t CurrentUmask()
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }

} // namespace

FileOutput::FileOutput(std::string path)
    : path_(std::move(path))
{
}

void FileOutput::RemoveTemporaryOnSignals()
{
    struct sigaction action { };
    action.sa_handler = RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP }) {
        // An inherited ignore of SIGHUP is what nohup is for: the run goes on when the terminal
        // goes. (SIGINT is caught even when a shell started us in the background ignoring it, so
        // that a script's kill -INT still ends the run cleanly.)
        struct sigaction inherited { };
        if (signal == SIGHUP && ::sigaction(signal, nullptr, &inherited) == 0
            && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

FileOutput::~FileOutput()
{
    output_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty() && !committed_)
        ::unlink(temporary_.c_str());
    g_temporary[0] = '\0';
}

bool FileOutput::Open()
{
    const auto fail = [&](const std::string& path) {
        error_ = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    };
    // Through a symbolic link to the file it names, and keeping that file's mode.
    std::string target = path_;
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat status { };
    if (::stat(path_.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            // A device or a pipe (/dev/stdout, a FIFO) cannot be replaced: written in place.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0)
                return fail(path_);
            output_ = std::make_unique<Output>(fd_, path_);
            return true;
        }
        if (char* real = ::realpath(path_.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
        mode = status.st_mode & 07777;
        // A file its owner may not write is kept, as it would be from the owner itself (the
        // rename would replace it all the same).
        if ((mode & 0222) == 0 || ::access(path_.c_str(), W_OK) != 0) {
            errno = EACCES;
            return fail(path_);
        }
    }
    target_ = target;
    // A file without a name, where the file system makes one: a run killed outright (SIGKILL,
    // a crash, the power) then leaves nothing behind. It is named at Commit through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".")
            : slash == 0                                      ? std::string("/")
                                                              : target.substr(0, slash);
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            unnamed_ = true;
            ::fchmod(fd_, mode);
            output_ = std::make_unique<Output>(fd_, path_);
            return true;
        }
    }
    std::string pattern = target + ".XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        return fail(path_);
    temporary_ = pattern;
    SetTemporary(temporary_);
    ::fchmod(fd_, mode);
    output_ = std::make_unique<Output>(fd_, path_);
    return true;
}

bool FileOutput::NameUnnamed()
{
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name
            = target_ + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // Named for the signal handler before the name exists: it removes a name that is not
        // there yet harmlessly.
        SetTemporary(name);
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    g_temporary[0] = '\0';
    return false;
}

bool FileOutput::Commit()
{
    const auto fail = [&] {
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    };
    if (!output_->Flush()) {
        error_ = output_->Error();
        return false;
    }
    if (temporary_.empty() && !unnamed_) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            return fail();
        committed_ = true;
        return true;
    }
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return fail();
    if (unnamed_ && !NameUnnamed())
        return fail();
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0)
        return fail();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail();
    committed_ = true;
    g_temporary[0] = '\0';
    return true;
}

} // namespace pyrelle::calc
