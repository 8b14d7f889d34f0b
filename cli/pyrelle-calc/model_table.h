#pragma once

// What pyrelle-calc knows of each model: the options (and CSV columns) that feed it, the results
// it prints, and how one row of given texts becomes those results.
//
// A row goes: given texts → blanks around them dropped → checked here (readings must be numbers,
// list names must be list names, since a command line has no key filter) → the typed reading
// (numbers, the hour, the cloud cover, the sport) → missing inputs named, in the engine's order →
// the engine, which computes and reads back → the texts shown for its results, each taken by what
// it is, trimmed of the screens' leading blank. Nothing numeric
// happens here: formulas, thresholds and document names are the engine's.
//
// The row path reuses its buffers from row to row: after the first rows it allocates only what the
// engine itself does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/json_text.h"

#include "appender.h"
#include "models/event_risk.h"
#include "models/field_calculation.h"
#include "models/outcome.h"
#include "models/station_wbgt.h"
#include "models/vocabulary.h"

namespace pyrelle::calc {

enum class ModelId {
    Airport,
    Sling,
    Digital,
    HeatIndexWbgt,
    NwsHeatIndex,
    DewPoint,
    EventRisk,
    Station,
};

enum class InputKind {
    Number, // a reading, °C or %
    Hour, // a TimeOfDay name
    Sky, // a SkyCondition name
    Sport, // a sport caption; optional, adds the guidance documents
    RiskChoice, // a choice text of an event risk factor
    Time, // a local clock time, YYYY-MM-DDTHH:MM
    Flag, // 0 or 1
};

// Which of the engine's inputs an input fills.
enum class Slot {
    DryBulb,
    WetBulb,
    RelHumidity,
    HeatIndex,
    DewPoint,
    Hour,
    Sky,
    Sport,
    Risk, // event risk: the factor says which
    // The station model's own readings.
    Time,
    UtcOffset,
    Latitude,
    Longitude,
    Wind,
    WindHeight,
    Solar,
    Pressure,
    Urban,
};

struct InputSpec {
    std::string_view name; // option name without dashes, and CSV column name
    std::string_view description; // for --help and the readable table
    InputKind kind = InputKind::Number;
    Slot slot = Slot::DryBulb;
    bool required = true; // false for the sport, and for the two alternative forms of factor 1
    std::string_view missing; // the engine's message for an empty required input
    EventRiskFactor factor = EventRiskFactor::Other; // RiskChoice only
    // A reading in °F given in place of its °C twin (the input of the same slot), converted as
    // the engine converts: dry-bulb-f for dry-bulb. Never required; giving both is refused.
    bool fahrenheit = false;
};

struct ResultSpec {
    std::string name; // JSON key and CSV column name
    std::string description;
    ResultKind kind = ResultKind::Number;
};

struct ModelSpec {
    ModelId id;
    std::string_view name; // the MODEL argument
    std::string_view title;
    std::vector<InputSpec> inputs;

    const InputSpec* Input(std::string_view inputName) const;
    // The index of the °C input that a °F input stands in for; -1 for any other input.
    int TwinOf(std::size_t index) const;
    // The index of the input named so, or -1.
    int InputIndex(std::string_view inputName) const;
    bool TakesSport() const;
    // The results in output order; the guidance column only when a sport is given.
    std::vector<ResultSpec> Results(bool withSport) const;
};

// The models, in the order --help lists them.
const std::vector<ModelSpec>& ModelSpecs();
const ModelSpec* FindModel(std::string_view name);

// Inputs as a set: bit i stands for model.inputs[i].
using InputSet = std::uint32_t;

// Checks and calculates rows of one model, one at a time.
class RowCalculator {
public:
    // `withSport`: the rows' results include guidance (a sport option or column was given); an
    // empty sport then gives empty guidance.
    RowCalculator(const ModelSpec& model, bool withSport);
    // It points into itself.
    RowCalculator(const RowCalculator&) = delete;
    RowCalculator& operator=(const RowCalculator&) = delete;

    // `given` holds one text per input of the model, in its order; the empty text (or blanks)
    // means not given. True when the row was calculated: values() then holds one text per
    // result. False when it was refused: blamed() and message() say why.
    bool Calculate(const std::string_view* given);

    // Valid until the next calculate().
    const std::vector<std::string_view>& Values() const { return values_; }
    const std::vector<ResultSpec>& Results() const { return results_; }
    // The inputs at fault; empty when none is (not a case the models have today).
    InputSet Blamed() const { return blamed_; }
    const std::string& Message() const { return message_; }
    // "rh: \"abc\" is not a number", each blamed input's name preceded by `namePrefix` ("--").
    std::string ErrorText(std::string_view namePrefix = {}) const;

private:
    bool Refuse(InputSet blamed, std::string_view message);
    bool RefuseByEngine(RefusedReading reading, const std::string& message);
    bool Check(std::size_t index, std::string_view text);
    void SetReading(Slot slot, std::optional<double> value);
    bool ConvertFahrenheit();
    bool CalculateField(WeatherSource source);
    bool CalculateOther();
    bool CalculateEventRisk();
    bool CalculateStation();
    void SetStationValue(std::size_t index, double value, int decimals);
    void SetValue(std::size_t index, std::string_view text);

    const ModelSpec& model_;
    bool withSport_;
    std::vector<ResultSpec> results_;
    // Per input: the checked text, in the row's given texts (valid while it is calculated) or
    // in choicePoints_; empty = not given.
    std::vector<std::string_view> boxes_;
    std::vector<std::string> choicePoints_; // per event risk input: the points of its choice
    std::vector<bool> twinGiven_; // per °C reading: its °F twin was given in its place
    std::vector<std::pair<std::size_t, std::size_t>> twins_; // °F input, its °C twin
    // The results point into texts_ or numbers_.
    std::vector<std::string_view> values_;
    std::vector<std::string> texts_;
    std::vector<FieldResult> fieldResults_; // a field model's numeric results, in output order
    std::vector<NumberText> numbers_; // their texts, held in place
    FieldReading reading_;
    std::optional<Sport> sport_; // a field model's sport, kept apart from reading_
    EventRiskPoints points_;
    StationReading station_; // the station model's reading but its dry bulb and humidity
    InputSet blamed_ = 0;
    std::string message_;
};

// A result text as JSON: a number (".5" written "0.5"), null for the empty text, or a string.
void AppendJsonValue(std::string& out, std::string_view text, ResultKind kind);
// `text` as a JSON string; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace pyrelle::calc
