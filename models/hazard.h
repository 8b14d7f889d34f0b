#pragma once

// Heat hazard ratings on a scale of 1 to 5 and the choice of the sport guidance
// documents.
//
// The WBGT risk rates the WBGT in °F (bands < 83, 85, 88, 90); the wet-bulb
// hazard rates a wet bulb in °F (bands < 75, 77, 79, 81); the max hazard is the
// greater of the two. Football is guided by the max hazard, Soccer and Distance
// Running by WBGT bands, Tennis by WBGT and dry bulb, Baseball by dry bulb.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pyrelle {

// A whole number from 1 (lowest hazard) to 5; written as the bare digit.
using HazardLevel = int;

enum class Sport {
    Football,
    Soccer,
    Tennis,
    DistanceRunning,
    Baseball,
};

struct SportEntry {
    Sport sport;
    std::string_view caption; // also the sport text a calculator screen holds
};

// In the selector's order, top to bottom.
inline constexpr std::array<SportEntry, 5> kSports { {
    { Sport::Football, "Football" },
    { Sport::Soccer, "Soccer" },
    { Sport::Tennis, "Tennis" },
    { Sport::DistanceRunning, "Distance Running" },
    { Sport::Baseball, "Baseball" },
} };

std::string_view SportCaption(Sport sport);
// The sport whose caption is exactly `caption`, or nothing.
std::optional<Sport> SportNamed(std::string_view caption);

enum class WeatherSource {
    AirportData,
    SlingPsychrometer,
    MannixDigitalPsychrometer,
};

struct WeatherSourceEntry {
    WeatherSource source;
    std::string_view caption; // the selector's option caption
    std::string_view windowCaption; // the caption of the calculator screen that serves it
};

// In the selector's order, top to bottom. The digital psychrometer's option
// caption has seven blanks between its words so that it wraps onto two lines.
inline constexpr std::array<WeatherSourceEntry, 3> kWeatherSources { {
    { WeatherSource::AirportData, "Airport Data", "Airport Data" },
    { WeatherSource::SlingPsychrometer, "Sling Psychrometer", "Sling Psychrometer" },
    { WeatherSource::MannixDigitalPsychrometer, "Mannix Digital       Psychrometer",
        "Mannix Digital Psychrometer" },
} };

const WeatherSourceEntry& WeatherSourceInfo(WeatherSource source);

// WBGT °F: < 83 → 1, < 85 → 2, < 88 → 3, < 90 → 4, otherwise 5.
HazardLevel RateWbgtRisk(double wbgtF);

// Wet bulb °F: < 75 → 1, < 77 → 2, < 79 → 3, < 81 → 4, otherwise 5. The float
// overload compares in single precision (the digital psychrometer's wet bulb).
HazardLevel RateWbHazard(double wetBulbF);
HazardLevel RateWbHazard(float wetBulbF);

// The greater of the two; a tie takes the wet-bulb hazard.
HazardLevel MaxHazard(HazardLevel wbgtRisk, HazardLevel wbHazard);

// The guidance documents chosen for one reading, in load order: zero, one or two names, each
// beginning with "\" (to be appended to the program's folder). The names are this program's
// own constant texts, held as views, so choosing allocates nothing: the batch chooses millions.
class GuidanceDocuments {
public:
    static constexpr std::size_t kMost = 2;

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    std::string_view operator[](std::size_t i) const { return names_[i]; }
    std::string_view Back() const { return names_[size_ - 1]; }
    std::vector<std::string> Names() const
    {
        return { names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(size_) };
    }

private:
    friend GuidanceDocuments SportRuleDocuments(
        Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF);
    friend GuidanceDocuments ChooseGuidanceDocuments(
        Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF);
    void Add(std::string_view name)
    {
        if (size_ < kMost)
            names_[size_++] = name;
    }

    std::array<std::string_view, kMost> names_ {};
    std::size_t size_ = 0;
};

// The documents a sport's own rule gives. `maxHazard` is the max hazard, 1 to 5 (any other level
// gives Football nothing); wbgtF and dryBulbF are the values the source reads back for the
// rules. Tennis and Baseball can give two documents; the pane ends on the last.
GuidanceDocuments SportRuleDocuments(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF);

// The guidance documents for a sport: its rule's documents, except that a max hazard of 4 or 5
// never gets less than the sport's top document. Tennis's and Baseball's rules lean on the air
// temperature, which in humid heat reads low ("Low" at a WBGT of 34 °C); the WBGT's own rating
// then decides, and the pane shows the top document alone.
GuidanceDocuments ChooseGuidanceDocuments(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF);
// The sport's top document ("\\TennisDangerous.rtf").
std::string_view TopGuidanceDocument(Sport sport);

// The same names as strings.
std::vector<std::string> ChooseGuidance(
    Sport sport, WeatherSource source, HazardLevel maxHazard, double wbgtF, double dryBulbF);

} // namespace pyrelle
