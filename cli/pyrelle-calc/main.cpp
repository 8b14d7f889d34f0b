// pyrelle-calc: Pyrelle's calculations from the command line. Everything but the process's own
// streams lives in calc_app.
#include <csignal>
#include <string>
#include <vector>

#include "calc_app.h"

int main(int argc, char* argv[])
{
    // A reader that goes away (a closed pipe) is a failed write, reported like a full disk,
    // rather than a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> arguments(argv, argv + argc);
    auto standardInput = pyrelle::calc::Input::fromDescriptor(0, "standard input");
    pyrelle::calc::Output out(1, "standard output");
    pyrelle::calc::Output err(2, "standard error");
    return pyrelle::calc::runCalc(arguments, standardInput, out, err);
}
