// The plain text scripts/make-documents says each document shows, for tests that need no Qt.
#pragma once

#include <map>
#include <string>

namespace pyrelle::doctests {

// By file name ("FootballHigh.rtf"), from one run of make-documents --plain-all; empty when the
// generator fails. PYRELLE_PYTHON and PYRELLE_SOURCE_DIR name the interpreter and the tree.
std::map<std::string, std::string> GeneratorPlainTexts();

} // namespace pyrelle::doctests
