#pragma once

// What the calculators read and what they show, by what it is rather than where it stands: the
// typed reading a calculator takes, the inputs it needs filled in, and the names of its results.
// A screen binds each of its boxes to one of these; the command line binds its options to them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/hazard.h"
#include "models/outcome.h"
#include "models/vocabulary.h"

namespace pyrelle {

// A reading a calculator takes.
enum class FieldInput {
    DryBulbC,
    WetBulbC,
    RelHumidity,
    HeatIndexC,
    DewPointC,
    Time,
    Sky,
};

// A result a calculator shows, whatever box or column it is shown in.
enum class FieldResult {
    DryBulbF,
    WetBulbF,
    WetBulbC,
    AdjWetBulbF,
    AdjWetBulbC,
    AdjDryBulbF,
    AdjDryBulbC,
    RelHumidity, // sling: the humidity its two bulbs give
    DryBulbPlusRh,
    AdjRelHumidity,
    AdjDryBulbPlusRh,
    WbgtF,
    WbgtC,
    HeatIndexC,
    WbgtRisk,
    WbHazard,
    MaxHazard,
};

inline constexpr int kFieldResultCount = static_cast<int>(FieldResult::MaxHazard) + 1;

// One typed reading. An input not given (an empty box, an option left out) holds nothing; a
// calculator uses only the inputs it needs.
struct FieldReading {
    std::optional<double> dryBulbC;
    std::optional<double> wetBulbC;
    std::optional<double> relHumidity;
    std::optional<double> heatIndexC;
    std::optional<double> dewPointC;
    std::optional<TimeOfDay> time;
    std::optional<SkyCondition> sky;
    // Chooses the guidance documents; none for no sport.
    std::optional<Sport> sport;

    bool Has(FieldInput input) const;
};

// An input a calculator needs before it computes, and what to say when it is not given.
struct RequiredInput {
    FieldInput input;
    std::string_view message;
};

// The message of the first input of `required` (in its order) that `reading` does not have, or
// nothing when it has them all.
std::optional<std::string_view> FirstMissingInput(
    const std::vector<RequiredInput>& required, const FieldReading& reading);

// A refusal for the first missing input, blaming that input; nothing when all are given.
template <typename T>
std::optional<Outcome<T>> RefuseMissing(
    const std::vector<RequiredInput>& required, const FieldReading& reading);

// The reading a refusal about `input` blames.
RefusedReading BlamedReadingOf(FieldInput input);

// A result and the text a calculator shows for it.
struct ShownText {
    FieldResult result;
    std::string text;
};

template <typename T>
std::optional<Outcome<T>> RefuseMissing(
    const std::vector<RequiredInput>& required, const FieldReading& reading)
{
    for (const RequiredInput& needed : required)
        if (!reading.Has(needed.input))
            return Outcome<T>::Refused(std::string(needed.message), BlamedReadingOf(needed.input));
    return std::nullopt;
}

} // namespace pyrelle
