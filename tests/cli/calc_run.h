#pragma once

// pyrelle-calc run inside the test, as a shell would run it: its exit status and what it wrote
// to standard output and standard error.

#include <string>
#include <vector>

#include "calc_app.h"
#include "io.h"

namespace pyrelle::calc {

struct CalcRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline CalcRun RunCli(std::vector<std::string> arguments, const std::string& standardInput = {})
{
    arguments.insert(arguments.begin(), "pyrelle-calc");
    Input input = Input::FromMemory(standardInput, "standard input");
    Output out;
    Output err;
    CalcRun result;
    result.status = RunCalc(arguments, input, out, err);
    result.out = out.Text();
    result.err = err.Text();
    return result;
}

} // namespace pyrelle::calc
