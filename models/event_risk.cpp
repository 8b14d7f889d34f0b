#include "models/event_risk.h"

#include <utility>

#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    struct FactorTable {
        EventRiskFactor factor;
        int number;
        std::string_view description;
        std::vector<RiskChoice> choices;
    };

    const std::vector<FactorTable>& Tables()
    {
        static const std::vector<FactorTable> kTables {
            { EventRiskFactor::WBGT, 1, "Wet bulb globe temperature, °C",
                { { "<23°C", "2" }, { "23 to 27", "10" }, { "28 to 29", "14" },
                    { ">= 30°C", "20" } } },
            { EventRiskFactor::DryBulb, 1, "Ordinary air temperature, °C",
                { { "<24°C", "2" }, { "24 to 29", "10" }, { "30 to 32", "14" },
                    { ">= 33°C", "20" } } },
            { EventRiskFactor::Duration, 2, "Overall length of the event, minutes",
                { { "<30", "2" }, { "30 to 60", "4" }, { "60 to 120", "6" }, { ">120", "8" } } },
            { EventRiskFactor::Intensity, 3, "Individual intensity during the event",
                { { "Easy pace throughout", "2" }, { "Moderate pace, breaks in intensity", "4" },
                    { "Moderate pace throughout", "6" },
                    { "Sustained effort with some breaks", "8" },
                    { "Sustained effort throughout", "10" } } },
            { EventRiskFactor::Acclimatization, 4, "Acclimatization of the participants",
                { { "Used to hot weather conditions", "2" },
                    { "Used to warm weather conditions", "5" },
                    { "Used to cool/cold conditions", "8" } } },
            // "Good fitness level" scores the same as "Moderate fitness levels".
            { EventRiskFactor::Ability, 5, "Athletic ability of the individuals",
                { { "Elite fitness levels", "2" }, { "Good fitness level", "6" },
                    { "Moderate fitness levels", "6" }, { "Low fitness levels", "8" } } },
            { EventRiskFactor::Age, 6, "Age of the participants",
                { { "Under 13", "8" }, { "13 to 17", "5" }, { "18 to 30", "2" },
                    { "30 to 40", "5" }, { "Over 40", "8" } } },
            { EventRiskFactor::Drinks, 7, "Time between drinks, minutes",
                { { "<15", "2" }, { "15 to 25", "4" }, { "25 to 35", "6" }, { "35 to 45", "8" },
                    { ">45", "10" } } },
            { EventRiskFactor::Time, 8, "Time of the event, daylight saving time",
                { { "Before 9 am", "2" }, { "9 am to 12 noon", "5" }, { "12 noon to 4 pm", "10" },
                    { "4 pm to sunset", "5" }, { "After dark", "2" } } },
            { EventRiskFactor::Surface, 9, "Surface type",
                { { "Water", "1" }, { "Grass", "2" }, { "Boards", "4" }, { "Sand", "6" },
                    { "Synthetic surface", "6" }, { "Asphalt", "8" } } },
            { EventRiskFactor::Venue, 10, "Venue",
                { { "Indoor air conditioning", "1" }, { "Indoor no air conditioning", "4" },
                    { "Outdoors", "8" } } },
            { EventRiskFactor::Medical, 11, "Other risky medical conditions of the athletes",
                { { "None", "0" }, { "High: Asthma, Diabetes, Pregnancy, *", kMedicalMarker },
                    { "Extreme: Flu,Diarrhea,Drugs,Alcohol, *", kMedicalMarker } } },
            // A reminder list: no points.
            { EventRiskFactor::Other, 12, "Other factors to consider",
                { { "Shade available during breaks?", "" },
                    { "Water freely available at venue?", "" },
                    { "Sports trainer/first aid provider available?", "" },
                    { "Individual body fat of participants?", "" } } },
        };
        return kTables;
    }

    const FactorTable& TableOf(EventRiskFactor factor)
    {
        for (const auto& table : Tables())
            if (table.factor == factor)
                return table;
        return Tables().back();
    }

} // namespace

int RiskFactorNumber(EventRiskFactor factor) { return TableOf(factor).number; }

std::string_view RiskFactorDescription(EventRiskFactor factor)
{
    return TableOf(factor).description;
}

const std::vector<RiskChoice>& RiskChoices(EventRiskFactor factor)
{
    return TableOf(factor).choices;
}

std::string_view RiskFactorName(EventRiskFactor factor)
{
    switch (factor) {
    case EventRiskFactor::WBGT:
        return "wbgt";
    case EventRiskFactor::DryBulb:
        return "air-temp";
    case EventRiskFactor::Duration:
        return "duration";
    case EventRiskFactor::Intensity:
        return "intensity";
    case EventRiskFactor::Acclimatization:
        return "acclimatization";
    case EventRiskFactor::Ability:
        return "ability";
    case EventRiskFactor::Age:
        return "age";
    case EventRiskFactor::Drinks:
        return "drinks";
    case EventRiskFactor::Time:
        return "time";
    case EventRiskFactor::Surface:
        return "surface";
    case EventRiskFactor::Venue:
        return "venue";
    case EventRiskFactor::Medical:
        return "medical";
    case EventRiskFactor::Other:
        break;
    }
    return {};
}

std::optional<std::string> LookUpRiskPoints(EventRiskFactor factor, std::string_view choice)
{
    if (factor == EventRiskFactor::Other)
        return std::nullopt;
    for (const auto& entry : RiskChoices(factor))
        if (entry.text == choice)
            return std::string(entry.points);
    return std::nullopt;
}

namespace {

    // The member that holds a factor's text (const or not, as `points` is);
    // Other has none.
    template <typename Points>
    auto SlotOf(Points& points, EventRiskFactor factor) -> decltype(&points.wbgt)
    {
        switch (factor) {
        case EventRiskFactor::WBGT:
            return &points.wbgt;
        case EventRiskFactor::DryBulb:
            return &points.dryBulb;
        case EventRiskFactor::Duration:
            return &points.duration;
        case EventRiskFactor::Intensity:
            return &points.intensity;
        case EventRiskFactor::Acclimatization:
            return &points.acclimatization;
        case EventRiskFactor::Ability:
            return &points.ability;
        case EventRiskFactor::Age:
            return &points.age;
        case EventRiskFactor::Drinks:
            return &points.drinks;
        case EventRiskFactor::Time:
            return &points.time;
        case EventRiskFactor::Surface:
            return &points.surface;
        case EventRiskFactor::Venue:
            return &points.venue;
        case EventRiskFactor::Medical:
            return &points.medical;
        case EventRiskFactor::Other:
            break;
        }
        return nullptr;
    }

} // namespace

const std::string& EventRiskPoints::Of(EventRiskFactor factor) const
{
    static const std::string kNone;
    const std::string* slot = SlotOf(*this, factor);
    return slot ? *slot : kNone;
}

void EventRiskPoints::Set(EventRiskFactor factor, std::string text)
{
    if (std::string* slot = SlotOf(*this, factor))
        *slot = std::move(text);
}

EventRiskResult ScoreEventRisk(const EventRiskPoints& points)
{
    EventRiskResult result;
    // A high or extreme medical condition overrides the score.
    if (points.medical == kMedicalMarker) {
        result.kind = EventRiskKind::MedicalConditions;
        result.document = "\\Medical Conditions.rtf";
        return result;
    }

    // Both forms of factor 1 are added; the one not chosen is empty and adds 0.
    double total = 0;
    for (EventRiskFactor factor : kEventRiskFactors)
        total += ParseLenient(points.Of(factor));

    result.kind = EventRiskKind::Score;
    result.total = total;
    result.totalText = FormatSignPadded(total);
    if (total > 74)
        result.document = "\\Risk Score  75 recommendation.rtf";
    else if (total > 65)
        result.document = "\\Risk Score 66-74 recommendation.rtf";
    else if (total > 55)
        result.document = "\\Risk Score 56-65 recommendation.rtf";
    else if (total > 0)
        result.document = "\\Risk Score 55 and below recommendation.rtf";
    return result;
}

std::optional<std::string_view> FirstMissingEventRiskFactor(const EventRiskPoints& points)
{
    if (points.wbgt.empty() && points.dryBulb.empty())
        return message::kAddTemperature;
    const std::pair<const std::string*, std::string_view> checks[] = {
        { &points.duration, message::kAddDuration },
        { &points.intensity, message::kAddIntensity },
        { &points.acclimatization, message::kAddAcclimatization },
        { &points.ability, message::kAddAbility },
        { &points.age, message::kAddAge },
        { &points.drinks, message::kAddDrinks },
        { &points.time, message::kAddTime },
        { &points.surface, message::kAddSurface },
        { &points.venue, message::kAddVenue },
        { &points.medical, message::kAddMedical },
    };
    for (const auto& [text, message] : checks)
        if (text->empty())
            return message;
    return std::nullopt;
}

} // namespace pyrelle
