#pragma once

// The temperature unit the calculators read and show, kept in the program's settings beside the
// readings log's (an INI file in the user's configuration folder). A first start takes it from the
// system's locale (United States: °F, elsewhere °C) and keeps that choice.

#include "models/temperature_units.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pyrelle {

class TemperatureSetting : public QObject {
    Q_OBJECT

public:
    // The one setting of the program.
    static TemperatureSetting& Instance();

    TemperatureUnit Unit();
    // Stores `unit` at once; Changed is emitted when it differs from the unit in force.
    void SetUnit(TemperatureUnit unit);

    // Reads and writes `file` (an INI file) in place of the user's settings, and forgets the unit
    // read so far; the empty text goes back to the user's settings.
    void UseSettingsFile(const QString& file);

signals:
    void Changed(TemperatureUnit unit);

private:
    TemperatureSetting() = default;

    QString file_;
    std::optional<TemperatureUnit> unit_;
};

// What the coach answers to "Did you mean 95 °F (35.0 °C)?".
enum class ScaleAnswer { Meant, AsTyped, Cancelled };

// Asks `question` in a box over `parent` with one button for each answer ("95 °F", "95 °C");
// Escape or closing the box cancels. With a sink set, hands the question to the sink instead.
ScaleAnswer AskScaleQuestion(QWidget* parent, const ScaleQuestion& question);

using ScaleQuestionSink = std::function<ScaleAnswer(const ScaleQuestion& question)>;
// Replaces where AskScaleQuestion goes; an empty sink restores the real box. Returns the
// previous sink.
ScaleQuestionSink SetScaleQuestionSink(ScaleQuestionSink sink);

} // namespace pyrelle
