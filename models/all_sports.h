#pragma once

// Every sport at one reading: what each sport's guidance says of the calculation on screen,
// without a Calculate per sport. The rows come from the same calculation and the same level rule
// as a single assessment's (AssessSport), so a sport's row is what choosing that sport and
// pressing Calculate would show.

#include <optional>
#include <string>
#include <vector>

#include "models/assessment.h"
#include "models/hazard.h"
#include "models/hazard_banner.h"

namespace pyrelle {

struct SportAtReading {
    Sport sport;
    GuidanceLevel level; // the level shown: that of the last document, the sport's top when none
    std::string verdict; // that document's one-line verdict
    std::vector<std::string> guidance; // document names ("\Name.rtf"), in load order

    // "Level 2 of 3"
    std::string LevelText() const;
    // The document the sport's row opens: the last one, the one its pane ends on; the sport's top
    // document when its rule gives none.
    std::string Document() const;
};

// A sport's row from the guidance documents its calculation chose for it, in load order: the
// level and the verdict of the last one, or of the sport's top document when there is none.
SportAtReading SportAtReadingOf(Sport sport, std::vector<std::string> guidance);

// The five sports, in the selector's order, at the reading and the calculation of `assessment`.
// Nothing for a calculator whose results no sport's guidance rates (the Directory's) or for a
// reading its calculator refuses.
std::optional<std::vector<SportAtReading>> AllSportsAt(const Assessment& assessment);

// The same for a field calculation (the command line's, a day plan's hour).
std::vector<SportAtReading> AllSportsAt(const FieldCalculation& calculation);

} // namespace pyrelle
