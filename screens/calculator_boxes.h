#pragma once

// What the calculator screens share: the colours of their value boxes, the entries of the hour and
// cloud-cover lists, a list choice written into its read-only value box, the engine's texts as
// QStrings, and (for the heat-index and dew-point calculators) the engine's empty-box check run
// over the screen's own boxes.

#include "models/messages.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;

namespace pyrelle {

class DropDownBox;

// Colours of the value boxes: what the user fills in, and what Calculate fills in.
inline const QColor kInputBlue { 192, 192, 255 };
inline const QColor kResultPink { 255, 192, 192 };

// The entries of the cloud-cover and hour lists, in list order.
QStringList SkyConditionNames();
QStringList TimeOfDayNames();

// A text of the engine (UTF-8) as a QString.
QString TextFromEngine(std::string_view text);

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
