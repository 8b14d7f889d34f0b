#pragma once

// The calculators' hazard banner, as texts: the level of the guidance document shown as its sport
// counts it ("Level 4 of 5"), the level's name and colour, the document's one-line verdict (the
// same sentence the page shows under its title), what drove the level, and a warning line for
// each reading no instrument gives. The screens only lay these lines out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/event_risk.h"
#include "models/field_calculation.h"
#include "models/hazard.h"
#include "models/readings.h"
#include "models/station_wbgt.h"

namespace pyrelle {

// The banner's colour, lowest hazard first. Never the only carrier: the text says it all.
enum class BannerColour { Neutral, Green, Yellow, Orange, Red, Black };

// A sport guidance document's place in its sport's list of levels.
struct GuidanceLevel {
    Sport sport;
    HazardLevel level; // 1 = lowest
    int levels; // how many levels the sport has
    std::string_view name; // "Very High"
    BannerColour colour;
};

// The level of a guidance document ("\FootballHigh.rtf"; the "\" and ".rtf" may be left off),
// or nothing for a document that is no sport level.
std::optional<GuidanceLevel> GuidanceLevelOf(std::string_view documentName);

struct HazardBannerContent {
    BannerColour colour = BannerColour::Neutral;
    // Each line a sentence of its own, in reading order: the level line, the action line, the
    // driver line, then the warnings.
    std::vector<std::string> lines;
};

// The banner of a field calculation of `reading`: the level of the last guidance document (the
// one the pane ends on), its verdict and its driver, then the reading's warnings. Without a
// document (no sport) the first line says so.
HazardBannerContent FieldBanner(const FieldCalculation& calculation, const FieldReading& reading);

// The banner of a weather station's calculation, by the same rules and levels: the WBGT risk from
// its WBGT, the wet-bulb hazard from its psychrometric wet bulb, the air temperature as read. The
// model refuses the readings the warnings are about, so it has none.
HazardBannerContent StationBanner(
    const StationReading& reading, const StationWbgtResult& result, std::optional<Sport> sport);

// Warnings for readings no instrument gives; they never stop a calculation:
// humidity over 100 %, a wet bulb above the dry bulb, a dew point above the air temperature.
std::vector<std::string> ReadingWarnings(const FieldReading& reading);

// The WBGT's row of the ACSM 2007 table the documents cite, for a WBGT in °C as shown (the
// screens that rate no sport): the row's band and what it asks, named as the table's row, the
// WBGT, then `warnings`. The WBGT is rated to one decimal, as shown; the table leaves 0.1 °C
// between its printed rows, and a WBGT in such a gap takes the higher row.
HazardBannerContent AcsmBanner(double wbgtC, std::vector<std::string> warnings = {});

// The NWS heat index screen's banner: a warning when the dry bulb is outside the formula's range
// (at or below 21.1 °C, 70 °F), the reading's warnings; a heat index has no row of the table.
HazardBannerContent NwsHeatIndexBanner(const FieldReading& reading);

// The event safety screen's banner: the total (or that a medical condition stands in its place),
// then the verdict of the recommendation.
HazardBannerContent EventRiskBanner(const EventRiskResult& result);

// The mark shown on results that no longer belong to the readings on screen.
inline constexpr std::string_view kOutOfDateMark = "Readings changed: press Calculate";

} // namespace pyrelle
