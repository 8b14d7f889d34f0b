#pragma once

// One calculation as everything shows and keeps it, made once here: the banner, the guidance
// pane, the readings log, the heat record, the exports, the day plan and the command line render
// an Assessment and never work a level out again.
//
//   typed reading (FieldReading: numbers, an hour, a sky, a sport)
//   → the calculator's engine (CalculateField, or a Directory calculator's model)
//   → Assess*: every shown result, the max hazard, the sport's level N of M with its name and
//     colour (lifted to the sport's top when the WBGT rates 4 or 5 and an air-temperature rule
//     says less), what drove it, the warnings, the guidance documents, the banner's lines
//   → rendered: boxes and banner (screens), an entry (log), a line (record, exports, CLI)

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/event_risk.h"
#include "models/field_calculation.h"
#include "models/hazard.h"
#include "models/hazard_banner.h"
#include "models/readings.h"
#include "models/station_wbgt.h"

namespace pyrelle {

// The calculators a reading can come from.
enum class Calculator {
    AirportData,
    SlingPsychrometer,
    MannixDigitalPsychrometer,
    HeatIndexWbgt,
    NwsHeatIndex,
    DewPointWbgt,
    EventRisk,
    WeatherStation,
};

struct CalculatorEntry {
    Calculator calculator;
    std::string_view model; // the command line's model name: "airport"
    std::string_view caption; // the calculator's window caption: "Airport Data"
};

inline constexpr std::array<CalculatorEntry, 8> kCalculators { {
    { Calculator::AirportData, "airport", "Airport Data" },
    { Calculator::SlingPsychrometer, "sling", "Sling Psychrometer" },
    { Calculator::MannixDigitalPsychrometer, "digital", "Mannix Digital Psychrometer" },
    { Calculator::HeatIndexWbgt, "heat-index-wbgt", "Airport Heat Index to WBGT Calculator" },
    { Calculator::NwsHeatIndex, "nws-heat-index", "Heat Index Calculator" },
    { Calculator::DewPointWbgt, "dew-point", "Dew Point to WBGT Calculator" },
    { Calculator::EventRisk, "event-risk",
        "Event Safety Calculator - Sports Medicine Australia (SA Branch) - Non-Desert Version*" },
    { Calculator::WeatherStation, "station", "Weather Station" },
} };

const CalculatorEntry& CalculatorInfo(Calculator calculator);
Calculator CalculatorOf(WeatherSource source);

// The command line's name of an input ("dry-bulb", "hour") and of a result ("wbgt-c").
std::string_view InputName(FieldInput input);
std::string_view ResultName(FieldResult result);

// A value under its command-line name, its text as shown (no leading blank), and whether it is
// a number (JSON writes it bare) or a name ("2 pm", "Sunny").
struct NamedValue {
    std::string name;
    std::string text;
    bool number = true;
};

// The level a sport's guidance sets at one calculation.
struct SportAssessment {
    GuidanceLevel level; // the level shown: the last document's, lifted
    // The level the sport's own rule gave, when the WBGT's rating lifted the shown one above it.
    std::optional<GuidanceLevel> ruleLevel;
};

// The sport's level at a field calculation: that of the last document ChooseGuidanceDocuments
// gives (the one the pane ends on); a reading no document covers takes the sport's top level.
SportAssessment AssessSport(Sport sport, const FieldCalculation& calculation);

// The sport's level at a weather station's calculation, by the same rule.
SportAssessment AssessStationSport(
    Sport sport, const StationWbgtResult& result, const StationHazards& hazards, double dryBulbC);

struct Assessment {
    Calculator calculator = Calculator::AirportData;
    FieldReading reading; // as given: the readings, the hour and sky by kind, the sport
    std::vector<ShownText> results; // every result shown, in the order the screen writes them
    std::optional<HazardLevel> maxHazard; // the field calculators'
    std::optional<SportAssessment> sport; // with a sport chosen
    std::vector<std::string> guidance; // document names ("\Name.rtf"), in load order
    HazardBannerContent banner; // level, action, driver lines, then the warnings
    std::vector<std::string> warnings; // the banner's warnings alone
    // What a calculator reads and gives beyond the FieldInputs and FieldResults (the weather
    // station's position, time, wind and sun; its globe, wet bulbs, zenith and wind at 2 m),
    // under the command line's names; Inputs() and Results() list them after the others.
    std::vector<NamedValue> otherInputs;
    std::vector<NamedValue> otherResults;

    // "Level 2 of 3: High Risk", or "" without a sport.
    std::string LevelLine() const;
    // The banner's lines after the level line, before the warnings: the action and the driver
    // (or the ACSM row and its driver on a Directory calculator).
    std::vector<std::string> DriverLines() const;
    // The shown text of `result` without its leading blank, or nothing.
    std::optional<std::string> TextOf(FieldResult result) const;
    // The inputs the reading holds, in the calculators' order, under the command line's names:
    // numbers as parsed, the hour and the sky by name.
    std::vector<NamedValue> Inputs() const;
    // Every result under the command line's name.
    std::vector<NamedValue> Results() const;
};

// A field calculator's Calculate.
Assessment AssessField(const FieldCalculation& calculation, const FieldReading& reading);

// A Directory calculator's Calculate: its results and the banner its screen rates them with.
Assessment AssessDirectory(Calculator calculator, const FieldReading& reading,
    std::vector<ShownText> results, HazardBannerContent banner);

// The weather station's Calculate: its reading, the model's results, the field calculators'
// ratings, the sport's guidance and level, and its banner. Numbers are written as the command line
// writes them (two decimals; the zenith one).
Assessment AssessStation(
    const StationReading& reading, const StationWbgtResult& result, std::optional<Sport> sport);

// One factor of an event as the user picked it: the choice's text as listed.
struct EventRiskChoiceMade {
    EventRiskFactor factor;
    std::string choice;
};

// The event safety calculator's Calculate: the choices as picked (under the command line's names),
// each one's points and the total, the recommendation and its banner. The points come from the
// choices, as the score does.
Assessment AssessEventRisk(
    const std::vector<EventRiskChoiceMade>& chosen, const EventRiskResult& result);

} // namespace pyrelle
