#pragma once

// What the heat-index and dew-point calculators share: the engine's empty-box check run over the
// screen's own boxes, and a list choice written into its read-only value box.

#include "models/messages.h"

#include <QString>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;

namespace pyrelle {

class DropDownBox;

// A box of the screen, under the control name the engine uses for it.
using NamedBox = std::pair<std::string_view, const QLineEdit*>;

// The message of the first required box (in the engine's order) whose text is exactly the empty
// text, or nothing when all are filled. A box the engine names that the screen does not have is a
// fault of the program and throws std::logic_error.
std::optional<QString> FirstEmptyBoxMessage(
    const std::vector<RequiredInput>& required, const std::vector<NamedBox>& boxes);

enum class ListValue { Sky, Time };

// The chosen entry's sky or time value, written plainly into `box`. An entry that is no cloud
// cover or hour, or no entry at all, leaves the box as it is.
void WriteListChoice(const DropDownBox& list, QLineEdit& box, ListValue value);

} // namespace pyrelle
