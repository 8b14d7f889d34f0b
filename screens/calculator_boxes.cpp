#include "screens/calculator_boxes.h"

#include "models/vocabulary.h"
#include "platform/controls.h"

#include <QLineEdit>
#include <stdexcept>
#include <string>

namespace pyrelle {

QStringList SkyConditionNames()
{
    QStringList names;
    for (const SkyConditionEntry& entry : kSkyConditions)
        names << TextFromEngine(entry.name);
    return names;
}

QStringList TimeOfDayNames()
{
    QStringList names;
    for (const TimeOfDayEntry& entry : kTimesOfDay)
        names << TextFromEngine(entry.name);
    return names;
}

QString TextFromEngine(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> FirstEmptyBoxMessage(
    const std::vector<RequiredInput>& required, const std::vector<NamedBox>& boxes)
{
    for (const RequiredInput& input : required) {
        const QLineEdit* box = nullptr;
        for (const NamedBox& named : boxes) {
            if (named.first == input.box)
                box = named.second;
        }
        if (box == nullptr)
            throw std::logic_error("no box " + std::string(input.box) + " for a required input");
        if (box->text().isEmpty())
            return TextFromEngine(input.message);
    }
    return std::nullopt;
}

void WriteListChoice(const DropDownBox& list, QLineEdit& box, ListValue value)
{
    if (list.ListIndex() < 0)
        return;
    const std::string entry = list.ItemText(list.ListIndex()).toStdString();
    const std::optional<std::string> text
        = value == ListValue::Sky ? SkyBoxText(entry) : TimeBoxText(entry);
    if (text)
        box.setText(QString::fromStdString(*text));
}

} // namespace pyrelle
