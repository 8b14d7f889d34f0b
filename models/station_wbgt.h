#pragma once

// The physical WBGT of a weather station or a forecast: the globe and natural wet-bulb
// temperatures found from their energy balances with the air, the sky, the ground and the sun,
// as modelled by Liljegren, Carhart, Lawday, Tschopp and Sharp, "Modeling the Wet Bulb Globe
// Temperature Using Standard Meteorological Measurements", Journal of Occupational and
// Environmental Hygiene 5 (2008) 645–655.
//
// - Globe: a 50.8 mm black sphere (emissivity 0.95, albedo 0.05); convection by the sphere's
//   Nusselt number 2 + 0.6 Re^½ Pr^⅓.
// - Natural wet bulb: a wick 7 mm across and 25.4 mm long (emissivity 0.95, albedo 0.4);
//   convection by a cylinder's 0.281 Re^0.6 Pr^0.44, evaporation by (Pr/Sc)^0.56. With no
//   radiation the same balance gives the psychrometric wet bulb.
// - Radiation: the sky's emissivity 0.575 e^0.143 (e in hPa); the ground at air temperature
//   (emissivity 0.999, albedo 0.45); the irradiance held to at most 0.85 of the sun's at the top
//   of the atmosphere and split into a direct part exp(3 − 1.34 s − 1.65/s) (at most 0.9) by
//   that ratio s. With the sun less than 0.5° above the horizon there is no direct beam and the
//   irradiance counts as diffuse.
// - Wind: brought from its measuring height to 2 m by the power law of the stability class
//   (EPA's solar radiation/ΔT method), urban or rural exponents; at night, with no temperature
//   difference measured, the neutral class D. Never below 0.13 m/s, the model's calm air.
// - WBGT = 0.7 natural wet bulb + 0.2 globe + 0.1 air temperature.
//
// Each balance is solved by the one solver of station_wbgt.cpp: Newton's steps kept inside a
// bracket, until a step moves less than 1e-6 K, at most 60 steps.
//
// Valid range, the readings as checked against the authors' published code, the years those of
// the almanac's formulas: air temperature −10 to 50 °C, relative humidity 1 to 100 %, wind 0 to
// 20 m/s measured at 1 to 30 m, irradiance 0 to 1 500 W/m² (above 0.85 of the top of the
// atmosphere it counts as that), pressure 600 to 1 100 hPa, years 1950 to 2049, UTC offsets −12 to
// +14 h. Readings outside it are refused.

#include <optional>
#include <string_view>

#include "models/hazard.h"
#include "models/outcome.h"
#include "models/solar_position.h"

namespace pyrelle {

struct StationReading {
    LocalTime time; // the venue's clock
    double utcOffsetHours = 0; // the clock's offset from UTC: −5 for UTC−5
    double latitudeDeg = 0; // north positive
    double longitudeDeg = 0; // east positive
    double dryBulbC = 0;
    double relHumidity = 0; // %
    double windSpeed = 0; // m/s
    double windHeightM = 10; // where the wind was measured
    double solarWm2 = 0; // global irradiance on the horizontal
    double pressureHpa = 1013.25;
    bool urban = false;
};

struct StationWbgtResult {
    double globeC;
    double naturalWetBulbC;
    double psychrometricWetBulbC;
    double wbgtC;
    double wbgtF;
    double zenithDeg; // the sun's, refraction included (above 90 at night)
    double wind2m; // m/s, at 2 m
    bool sunUp; // the sun more than 0.5° above the horizon: a direct beam is possible
};

// The reading the first refusal of CheckStationReading is about.
enum class StationInput {
    Time,
    UtcOffset,
    Latitude,
    Longitude,
    DryBulb,
    RelHumidity,
    WindSpeed,
    WindHeight,
    Solar,
    Pressure,
};

struct StationRefusal {
    StationInput input;
    std::string_view message; // one of models/messages.h
};

// The first reading outside the valid range, in the order of StationInput; nothing when all are
// in range.
std::optional<StationRefusal> CheckStationReading(const StationReading& reading);

// Refused with CheckStationReading's message (blaming the dry bulb or humidity where those are
// at fault), or, should a balance find no temperature, with the general text.
Outcome<StationWbgtResult> ComputeStationWbgt(const StationReading& reading);

// The standard atmosphere's pressure at an elevation (metres above sea level), for a venue whose
// pressure is not measured.
double PressureAtElevation(double elevationM);

struct StationHazards {
    HazardLevel wbgtRisk; // from the WBGT
    HazardLevel wbHazard; // from the psychrometric wet bulb
    HazardLevel maxHazard;
};

// The field calculators' ratings on a station's results.
StationHazards RateStationHazards(const StationWbgtResult& result);

// The weather source whose rules guide a station's sport: the airport's rule for distance running
// reads its WBGT on the airport's own steps; a station's WBGT is continuous, as a psychrometer's
// is.
inline constexpr WeatherSource kStationGuidanceSource = WeatherSource::SlingPsychrometer;

// The sport's guidance documents, by the rules of the calculators whose readings come from
// instruments at the field (kStationGuidanceSource).
GuidanceDocuments ChooseStationGuidance(
    Sport sport, const StationWbgtResult& result, const StationHazards& hazards, double dryBulbC);

} // namespace pyrelle
