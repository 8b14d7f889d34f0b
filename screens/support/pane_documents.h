#pragma once

// Loading the documents the engine chose into a screen's own pane: the field calculators'
// guidance panes and the event safety screen's recommendation pane.

#include <string>
#include <vector>

namespace pyrelle {

class RichTextPane;

// Loads the documents into the pane, in order. A document that cannot be opened empties the pane
// (no guidance of an earlier reading stays in view) and the user is told its name. No document at
// all leaves the pane as it is.
void LoadPaneDocuments(RichTextPane& pane, const std::vector<std::string>& documentNames);

} // namespace pyrelle
