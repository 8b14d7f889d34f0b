#pragma once

// pyrelle-calc MODEL --OPTION VALUE... --all-sports [--json]: one reading, and what each of the
// five sports' guidance says of it (level N of M, its name, the verdict, the documents), as the
// program's table of every sport at one reading shows it.

#include <string>
#include <vector>

#include "io.h"

namespace pyrelle::calc {

// Whether the command line asks for every sport (an argument "--all-sports" before any "--").
bool AsksForAllSports(const std::vector<std::string>& arguments);

// Runs such a command line (the program name first). Exit status as for one reading: 0, 1 for a
// reading the model refuses, 2 for a bad command line.
int RunAllSports(const std::vector<std::string>& arguments, Output& out, Output& err);

} // namespace pyrelle::calc
