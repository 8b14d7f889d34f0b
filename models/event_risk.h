#pragma once

// Hot-weather risk score of a sporting event, after the Sports Medicine
// Australia (SA Branch) risk-score scheme, non-desert version.
//
// Each of the numbered factors has a fixed list of choices, each worth a fixed
// number of risk points; the sum of the points chooses one of four
// recommendation documents. A high or extreme medical condition overrides the
// score and names the medical conditions document instead. Points travel as
// texts ("2", "14", or the medical marker "X"), as the screen's points boxes
// hold them; the empty text means "not chosen".

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/messages.h"

namespace pyrelle {

// In the order the screen numbers them. WBGT and Dry_Bulb are the two
// alternative forms of factor 1; Other (12) carries no points.
enum class EventRiskFactor {
    WBGT,
    DryBulb,
    Duration,
    Intensity,
    Acclimatization,
    Ability,
    Age,
    Drinks,
    Time,
    Surface,
    Venue,
    Medical,
    Other,
};

inline constexpr std::array<EventRiskFactor, 13> kEventRiskFactors { {
    EventRiskFactor::WBGT,
    EventRiskFactor::DryBulb,
    EventRiskFactor::Duration,
    EventRiskFactor::Intensity,
    EventRiskFactor::Acclimatization,
    EventRiskFactor::Ability,
    EventRiskFactor::Age,
    EventRiskFactor::Drinks,
    EventRiskFactor::Time,
    EventRiskFactor::Surface,
    EventRiskFactor::Venue,
    EventRiskFactor::Medical,
    EventRiskFactor::Other,
} };

// The medical marker: a high or extreme medical condition.
inline constexpr std::string_view kMedicalMarker = "X";

struct RiskChoice {
    std::string_view text; // exact choice text
    std::string_view points; // points text; empty for the choices of Other
};

// The factor's number on the screen (1 for both WBGT and Dry_Bulb, 12 for Other).
int RiskFactorNumber(EventRiskFactor factor);
// What the factor describes, e.g. "Time between drinks, minutes".
std::string_view RiskFactorDescription(EventRiskFactor factor);
// The factor's choices in list order.
const std::vector<RiskChoice>& RiskChoices(EventRiskFactor factor);
// The command line's name of the factor ("wbgt", "air-temp", "drinks"); empty for Other.
std::string_view RiskFactorName(EventRiskFactor factor);

// The points text of a choice (exact, case-sensitive match), or nothing for any
// other text and for every choice of Other.
std::optional<std::string> LookUpRiskPoints(EventRiskFactor factor, std::string_view choice);

// The points boxes' texts, one per point-bearing factor.
struct EventRiskPoints {
    std::string wbgt;
    std::string dryBulb;
    std::string duration;
    std::string intensity;
    std::string acclimatization;
    std::string ability;
    std::string age;
    std::string drinks;
    std::string time;
    std::string surface;
    std::string venue;
    std::string medical;

    // The text held for a factor; Other always has the empty text.
    const std::string& Of(EventRiskFactor factor) const;
    // Sets a factor's text; setting Other does nothing.
    void Set(EventRiskFactor factor, std::string text);
};

enum class EventRiskKind {
    Score,
    MedicalConditions,
};

struct EventRiskResult {
    EventRiskKind kind = EventRiskKind::Score;
    std::optional<double> total; // the sum of the points; Score only
    std::string totalText; // FormatSignPadded of the total (" 56"); empty without a total
    std::optional<std::string> document; // begins with "\"; none for a total of 0 or less
};

// Scores the points texts. Precondition (the screen's check, see
// FirstMissingEventRiskFactor): WBGT or Dry_Bulb filled in, and every other
// point-bearing factor filled in.
EventRiskResult ScoreEventRisk(const EventRiskPoints& points);

// The message of the first factor that still needs a choice, in the screen's
// order ("Please add Temperature data." when both WBGT and Dry_Bulb are empty,
// then Duration ... Medical), or nothing when all are chosen.
std::optional<std::string_view> FirstMissingEventRiskFactor(const EventRiskPoints& points);

} // namespace pyrelle
