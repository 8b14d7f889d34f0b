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

Input Input::fromDescriptor(int fd, std::string name)
{
    Input input;
    input.m_fd = fd;
    input.m_name = std::move(name);
    return input;
}

Input Input::fromMemory(std::string_view bytes, std::string name)
{
    Input input;
    input.m_memory = bytes;
    input.m_name = std::move(name);
    return input;
}

std::size_t Input::read(char* buffer, std::size_t capacity)
{
    if (failed())
        return 0;
    if (m_fd < 0) {
        const std::size_t count = std::min(capacity, m_memory.size());
        std::memcpy(buffer, m_memory.data(), count);
        m_memory.remove_prefix(count);
        return count;
    }
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, capacity);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno == EINTR)
            continue;
        m_error = "cannot read " + m_name + ": " + std::strerror(errno);
        return 0;
    }
}

bool Input::isTerminal() const { return m_fd >= 0 && ::isatty(m_fd) == 1; }

Output::Output(int fd, std::string name)
    : m_fd(fd)
    , m_name(std::move(name))
    , m_buffer(new char[kCapacity])
{
}

Output::Output()
    : m_buffer(new char[kCapacity])
    , m_inMemory(true)
{
}

void Output::writeLong(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t room = std::min(text.size(), kFlushAt - std::min(m_size, kFlushAt));
        std::memcpy(m_buffer.get() + m_size, text.data(), room);
        m_size += room;
        text.remove_prefix(room);
        if (m_size >= kFlushAt)
            flush();
    }
}

Output::~Output() { flush(); }

bool Output::flush()
{
    const std::size_t size = std::exchange(m_size, 0);
    if (failed())
        return false;
    if (m_inMemory) {
        m_memory.append(m_buffer.get(), size);
        return true;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(m_fd, m_buffer.get() + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            m_brokenPipe = count < 0 && errno == EPIPE;
            m_error = "cannot write " + m_name + ": " + std::strerror(count < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

const std::string& Output::text()
{
    flush();
    return m_memory;
}

namespace {

    // The temporary file of the FileOutput open now, for the signal handler to remove: a fixed
    // buffer, since a handler may not allocate.
    char g_temporary[4096] = {};

    void removeTemporaryAndDie(int signal)
    {
        if (g_temporary[0] != '\0')
            ::unlink(g_temporary);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }

    void setTemporary(const std::string& path)
    {
        if (path.size() >= sizeof g_temporary)
            return;
        std::memcpy(g_temporary, path.c_str(), path.size() + 1);
    }

    mode_t currentUmask()
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }

} // namespace

FileOutput::FileOutput(std::string path)
    : m_path(std::move(path))
{
}

void FileOutput::removeTemporaryOnSignals()
{
    struct sigaction action { };
    action.sa_handler = removeTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

FileOutput::~FileOutput()
{
    m_output.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.empty() && !m_committed)
        ::unlink(m_temporary.c_str());
    g_temporary[0] = '\0';
}

bool FileOutput::open()
{
    const auto fail = [&](const std::string& path) {
        m_error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    };
    // Through a symbolic link to the file it names, and keeping that file's mode.
    std::string target = m_path;
    mode_t mode = 0666 & ~currentUmask();
    struct stat status { };
    if (::stat(m_path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            // A device or a pipe (/dev/stdout, a FIFO) cannot be replaced: written in place.
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
            if (m_fd < 0)
                return fail(m_path);
            m_output = std::make_unique<Output>(m_fd, m_path);
            return true;
        }
        if (char* real = ::realpath(m_path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
        mode = status.st_mode & 07777;
        // A file its owner may not write is kept, as it would be from the owner itself (the
        // rename would replace it all the same).
        if ((mode & 0222) == 0 || ::access(m_path.c_str(), W_OK) != 0) {
            errno = EACCES;
            return fail(m_path);
        }
    }
    std::string pattern = target + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        return fail(m_path);
    m_temporary = pattern;
    setTemporary(m_temporary);
    m_target = target;
    ::fchmod(m_fd, mode);
    m_output = std::make_unique<Output>(m_fd, m_path);
    return true;
}

bool FileOutput::commit()
{
    if (!m_output->flush()) {
        m_error = m_output->error();
        return false;
    }
    if (m_temporary.empty()) {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0) {
            m_error = "cannot write " + m_path + ": " + std::strerror(errno);
            return false;
        }
        m_committed = true;
        return true;
    }
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        m_error = "cannot write " + m_path + ": " + std::strerror(errno);
        return false;
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        m_error = "cannot write " + m_path + ": " + std::strerror(errno);
        return false;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_error = "cannot write " + m_path + ": " + std::strerror(errno);
        return false;
    }
    m_committed = true;
    g_temporary[0] = '\0';
    return true;
}

} // namespace pyrelle::calc
