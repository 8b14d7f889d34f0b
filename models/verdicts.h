#pragma once

// The one-line verdict of a sport guidance page or an event risk page: the sentence shown under
// the page's title and, for the same sport and level, in the calculators' hazard banner.
//
// Both read documents/src/verdicts.txt: scripts/make-documents writes each sentence under its
// page's title, and the build compiles the same file into this library, so the two cannot
// drift apart.

#include <optional>
#include <string_view>

namespace pyrelle {

// A document name without its leading "\" and its ".rtf", either of which may be missing:
// "\FootballHigh.rtf" -> "FootballHigh".
std::string_view BareDocumentName(std::string_view documentName);

// The verdict (UTF-8, no markup) of the document `documentName`, or nothing for a document that
// has none. The name is the one the guidance choice and the event score give
// ("\FootballHigh.rtf", "\Risk Score  75 recommendation.rtf"); the leading "\" and the ".rtf"
// may each be left off ("FootballHigh"). Otherwise it is compared exactly: case and blanks count.
std::optional<std::string_view> DocumentVerdict(std::string_view documentName);

} // namespace pyrelle
