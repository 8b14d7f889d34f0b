#include "screens/support/calculator_boxes.h"

#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/screen.h"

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

TextBoxSpec ReadingBox(const QString& name, const Place& place, FieldInput input)
{
    return ctl::TextBox(name, place).Centred().Background(kInputBlue).NumericKeys().Reads(input);
}

TextBoxSpec ListValueBox(const QString& name, const Place& place, FieldInput input)
{
    return ctl::TextBox(name, place).ReadOnly().Centred().Background(kInputBlue).Reads(input);
}

TextBoxSpec ResultBox(const QString& name, const Place& place, FieldResult result)
{
    return ctl::TextBox(name, place).ReadOnly().Centred().Background(kResultPink).Shows(result);
}

CalculatorBoxes::CalculatorBoxes(const Screen& screen, BoxBindings bindings,
    const std::vector<RequiredInput>& required, const std::vector<FieldResult>& results)
    : bindings_(std::move(bindings))
{
    const auto fault = [&screen](const char* what, int which) {
        throw std::logic_error(
            screen.FormName().toStdString() + ": no box " + what + " " + std::to_string(which));
    };
    for (const RequiredInput& input : required)
        if (bindings_.Reading(input.input) == nullptr)
            fault("reads the required input", static_cast<int>(input.input));
    for (FieldResult result : results)
        if (bindings_.Showing(result) == nullptr)
            fault("shows the result", static_cast<int>(result));
}

void CalculatorBoxes::ChosenFrom(const QLineEdit& box, const DropDownBox& list)
{
    lists_.emplace_back(&box, &list);
}

std::string CalculatorBoxes::ChosenName(const QLineEdit* box) const
{
    for (const auto& [valueBox, list] : lists_)
        if (valueBox == box && list->ListIndex() >= 0)
            return list->ItemText(list->ListIndex()).toStdString();
    return {};
}

FieldReading CalculatorBoxes::Reading() const
{
    FieldReading reading;
    for (const auto& [input, box] : bindings_.reads) {
        const std::string text = box->text().toStdString();
        if (text.empty())
            continue;
        switch (input) {
        case FieldInput::DryBulbC:
            reading.dryBulbC = ReadingInCelsius(ParseLenient(text), unit_);
            break;
        case FieldInput::WetBulbC:
            reading.wetBulbC = ReadingInCelsius(ParseLenient(text), unit_);
            break;
        case FieldInput::RelHumidity:
            reading.relHumidity = ParseLenient(text);
            break;
        case FieldInput::HeatIndexC:
            reading.heatIndexC = ReadingInCelsius(ParseLenient(text), unit_);
            break;
        case FieldInput::DewPointC:
            reading.dewPointC = ReadingInCelsius(ParseLenient(text), unit_);
            break;
        case FieldInput::Time:
            reading.time = TimeOfDayShownAs(text);
            if (const std::optional<TimeOfDay> chosen = TimeOfDayNamed(ChosenName(box)))
                if (ValueText(*chosen) == text)
                    reading.time = chosen;
            break;
        case FieldInput::Sky:
            reading.sky = SkyConditionShownAs(text);
            if (const std::optional<SkyCondition> chosen = SkyConditionNamed(ChosenName(box)))
                if (ValueText(*chosen) == text)
                    reading.sky = chosen;
            break;
        }
    }
    return reading;
}

void CalculatorBoxes::Show(const std::vector<ShownText>& texts) const
{
    for (const ShownText& shown : texts)
        if (QLineEdit* box = bindings_.Showing(shown.result))
            box->setText(QString::fromStdString(shown.text));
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
