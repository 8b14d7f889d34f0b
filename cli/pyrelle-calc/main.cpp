// pyrelle-calc: Pyrelle's calculations from the command line. Everything but the process's own
// streams and memory settings lives in calc_app.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "calc_app.h"

namespace {

// A batch's memory bound counts address space: a thread's default stack is the process's stack
// limit (8 MB or more), where the batch's calculating threads need little; and each thread would
// have a malloc arena of its own, 64 MB of address space reserved (under a limit it cannot have
// one, and then every allocation becomes a system call). The rows allocate little: one arena
// serves every thread as fast.
void LimitThreadMemory()
{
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
}

// A standard stream the caller closed (>&-, 2>&-) is opened on /dev/null, so that the first file
// the run opens (the -o file) cannot take its number and receive the messages or the results.
// Standard output is opened for reading only: writing the results to it then fails as writing
// to the closed stream would, with a message and status 2, rather than losing them quietly.
void OpenClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        // open() gives the lowest free number, which is this one (those below are open).
        const int opened = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (opened != fd) {
            // Without /dev/null the run cannot keep the streams apart: better not to start.
            if (opened >= 0)
                ::close(opened);
            std::_Exit(2);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    OpenClosedStandardStreams();
    LimitThreadMemory();
    // A reader that goes away (| head) is seen as a failed write, so that the run stops at
    // once; it then ends as the standard tools do, by the signal, without a message.
    std::signal(SIGPIPE, SIG_IGN);
    pyrelle::calc::FileOutput::RemoveTemporaryOnSignals();
    const std::vector<std::string> arguments(argv, argv + argc);
    auto standardInput = pyrelle::calc::Input::FromDescriptor(0, "standard input");
    pyrelle::calc::Output out(1, "standard output");
    pyrelle::calc::Output err(2, "standard error");
    const int status = pyrelle::calc::RunCalc(arguments, standardInput, out, err);
    if (out.BrokenPipe()) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    return status;
}
