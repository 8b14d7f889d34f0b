#pragma once

// What pyrelle-calc knows of each model: the options (and CSV columns) that feed it, the results
// it prints, and how one set of given texts becomes those results.
//
// A row goes: given texts → checked here (numbers must be numbers, list names must be list names,
// since a command line has no key filter) → the box texts a screen would hold (an hour name becomes
// its time value text, a cloud cover its sky value text) → the engine, which checks for missing
// boxes, computes, writes and reads back → the written texts, trimmed of the screens' leading
// blank. Nothing numeric happens here: formulas, thresholds and document names are the engine's.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

#include "models/event_risk.h"

namespace pyrelle::calc {

enum class ModelId {
    Airport,
    Sling,
    Digital,
    HeatIndexWbgt,
    NwsHeatIndex,
    DewPoint,
    EventRisk,
};

enum class InputKind {
    Number, // a reading, °C or %
    Hour, // a TimeOfDay name
    Sky, // a SkyCondition name
    Sport, // a sport caption; optional, adds the guidance documents
    RiskChoice, // a choice text of an event risk factor
};

struct InputSpec {
    QString name; // option name without dashes, and CSV column name
    QString description; // for --help and the readable table
    InputKind kind = InputKind::Number;
    std::string_view box; // the screen box the input fills (not for RiskChoice or Sport)
    EventRiskFactor factor = EventRiskFactor::Other; // RiskChoice only
    bool required = true; // false for the sport, and for the two alternative forms of factor 1
};

struct ResultSpec {
    QString name; // JSON key and CSV column name
    QString description;
};

struct ModelSpec {
    ModelId id;
    QString name; // the MODEL argument
    QString title;
    QList<InputSpec> inputs;

    const InputSpec* input(QStringView inputName) const;
    bool takesSport() const;
    // The results in output order; the guidance column only when a sport is given.
    QList<ResultSpec> results(bool withSport) const;
    QStringList resultNames(bool withSport) const;
};

// The seven models, in the order --help lists them.
const QList<ModelSpec>& modelSpecs();
const ModelSpec* findModel(QStringView name);

// The texts given for one row, by input name. A missing key and the empty text both mean "not
// given".
using GivenInputs = QHash<QString, QString>;

struct RowOutcome {
    bool ok = false;
    QStringList values; // with ok: one per result of results(withSport), in that order
    QString
        field; // without ok: the input or inputs at fault ("rh", "wbgt, air-temp"); may be empty
    QString message; // without ok: what is wrong

    // "rh: Please Enter Relative Humidity", or the message alone when no field is at fault.
    QString errorText() const;
};

// Checks and calculates one row. `withSport` says whether the row's result includes guidance
// (a sport option, or a sport column, was given); an empty sport then gives empty guidance.
RowOutcome calculateRow(const ModelSpec& model, const GivenInputs& given, bool withSport);

// A reading as a person types a number: blanks around it, an optional sign, digits with at most one
// ".", at least one digit, and an optional exponent ("e" or "E", optional sign, digits). The
// screens read "abc" or "1.2.3" leniently; a command line refuses them instead.
bool isNumberText(QStringView text);

// Lists for messages and --help.
QStringList hourNames();
QStringList skyNames();
QStringList sportNames();
QStringList riskChoiceTexts(EventRiskFactor factor);

} // namespace pyrelle::calc
