#pragma once

// pyrelle-calc log: the readings log the program keeps, written out as CSV or JSON lines with the
// same columns as the Readings Log screen's export (records/log_export.h, formula cells guarded).
// The log is opened read-only through the store the program records with (records/log_store.h);
// the program may be recording into it at the same time, and a log in a folder that cannot be
// written is read all the same.
//
//   pyrelle-calc log [--from DATE] [--to DATE] [--venue TEXT] [--format csv|jsonl] [-o FILE]
//
// Exit 0 when written (no entry is no error), 1 when an entry could not be read (it is named and
// left out, the others are written), 2 for a bad command line, no log, or a log that cannot be
// read.

#include <string>
#include <vector>

#include "io.h"

namespace pyrelle::calc {

// `arguments` is the whole command line, the program name first and "log" second.
int RunLog(const std::vector<std::string>& arguments, Output& out, Output& err);

// Where the program keeps its log for the environment `getenv` reads: the data folder of the
// program's own rule, then "Pyrelle/readings.sqlite".
std::string DefaultLogPath(const char* (*getenv)(const char* name));

// The log's text for the log command's --help.
std::string LogHelpText();

} // namespace pyrelle::calc
