#pragma once

// What the calculator screens share: the colours of their value boxes, the entries of the hour and
// cloud-cover lists, a list choice written into its read-only value box, the engine's texts as
// QStrings, the reading and result boxes made by one call each, and the boxes a control table
// binds read as a typed reading and written from the engine's shown texts.

#include "models/readings.h"
#include "models/temperature_units.h"
#include "platform/controls.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;

namespace pyrelle {

class DropDownBox;
class Screen;

// Colours of the value boxes: what the user fills in, and what Calculate fills in.
inline const QColor kInputBlue { 192, 192, 255 };
inline const QColor kResultPink { 255, 192, 192 };

// The entries of the cloud-cover and hour lists, in list order.
QStringList SkyConditionNames();
QStringList TimeOfDayNames();

// A text of the engine (UTF-8) as a QString.
QString TextFromEngine(std::string_view text);

// A box the user types a reading into: centred, blue, numeric keys only.
TextBoxSpec ReadingBox(const QString& name, const Place& place, FieldInput input);
// A read-only box that holds the value of a list choice (the hour, the cloud cover).
TextBoxSpec ListValueBox(const QString& name, const Place& place, FieldInput input);
// A read-only box that shows a result: centred, pink.
TextBoxSpec ResultBox(const QString& name, const Place& place, FieldResult result);

// The reading and result boxes of a calculator screen, as its control table binds them.
class CalculatorBoxes {
public:
    CalculatorBoxes() = default;
    // A table without a box for one of `required` or one of `results` is a fault of the program:
    // throws std::logic_error naming the screen, when the screen is built.
    CalculatorBoxes(const Screen& screen, BoxBindings bindings,
        const std::vector<RequiredInput>& required, const std::vector<FieldResult>& results);

    // The boxes' texts as a typed reading: an empty box gives nothing, a reading is read
    // leniently ("-" reads as 0), a temperature typed in °F is taken as the °C it stands for, an
    // hour or cloud-cover box gives the entry chosen in its list (ChosenFrom) when the box shows
    // that entry's value, else the first entry whose value it shows: "11 am" and "12 Noon"
    // share 3.9, and only the list tells them apart.
    FieldReading Reading() const;

    // The list whose choice writes the value `box` shows.
    void ChosenFrom(const QLineEdit& box, const DropDownBox& list);

    // Writes each text into the box that shows its result, in the given order.
    void Show(const std::vector<ShownText>& texts) const;

    const BoxBindings& Bindings() const { return bindings_; }

    // The unit the temperature boxes are typed and shown in (°C until set).
    TemperatureUnit Unit() const { return unit_; }
    void SetUnit(TemperatureUnit unit) { unit_ = unit; }

private:
    // The entry chosen in the list that fills `box`, or "".
    std::string ChosenName(const QLineEdit* box) const;

    BoxBindings bindings_;
    std::vector<std::pair<const QLineEdit*, const DropDownBox*>> lists_;
    TemperatureUnit unit_ = TemperatureUnit::Celsius;
};

enum class ListValue { Sky, Time };

// The chosen entry's sky or time value, written plainly into `box`. An entry that is no cloud
// cover or hour, or no entry at all, leaves the box as it is.
void WriteListChoice(const DropDownBox& list, QLineEdit& box, ListValue value);

} // namespace pyrelle
