#pragma once

// `pyrelle-calc plan --csv FILE --sport SPORT --hours N [--date YYYY-MM-DD] [--json] [--svg FILE]`:
// the day plan from a CSV of hourly readings, read and written by records/plan_files.h.

#include <string>
#include <vector>

#include "records/io.h"
#include "records/plan_files.h"

namespace pyrelle::calc {

// Runs `pyrelle-calc plan ...` (arguments[1] is "plan"); the exit status as for batches.
int RunPlanCommand(
    const std::vector<std::string>& arguments, Input& standardInput, Output& out, Output& err);

} // namespace pyrelle::calc
