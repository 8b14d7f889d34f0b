// The sport and event risk pages as a coach reads them on the field: each opens on a short card
// (verdict, a few actions, the WBGT at which to stop, "cool first"), its stop figures are the
// engine's own limits and say "now" exactly where the page's whole WBGT band lies past them, no
// page runs long, and nothing calls the heat low or safe, or says go ahead, without the WBGT
// that makes it so.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "generator_plain_texts.h"
#include "models/hazard.h"
#include "models/vocabulary.h"
#include "tests/models/case_name.h"

using namespace pyrelle;
using pyrelle::doctests::GeneratorPlainTexts;

namespace {

constexpr int kMostWords = 600;
constexpr int kMostCardWords = 120;
const std::string kBullet = "\u2022";
const std::string kCardEmergency = "Emergency: cool first, call for help.";

// The ACSM 2007 table's step at which players not used to the heat stop, in °F (the pane test
// holds the same figure for the risk pages).
constexpr double kAcsmUnacclimatisedStopF = 86.1;

// WBGT values in tenths of a °F, across every band the engine has and beyond.
constexpr int kLowestTenths = 400;
constexpr int kHighestTenths = 1300;

// The document the guidance pane ends on, or "" for none.
std::string ShownFor(Sport sport, WeatherSource source, double wbgtF, double otherF)
{
    HazardLevel level = 1;
    if (sport == Sport::Football)
        level = MaxHazard(RateWbgtRisk(wbgtF), RateWbHazard(otherF));
    const std::vector<std::string> chosen = ChooseGuidance(sport, source, level, wbgtF, otherF);
    return chosen.empty() ? std::string() : chosen.back();
}

// The lowest WBGT the engine rates at the top of its 1-to-5 scale: everyone stops there.
double TopLevelWbgtF()
{
    for (int tenths = kLowestTenths; tenths <= kHighestTenths; ++tenths) {
        if (RateWbgtRisk(tenths / 10.0) == 5)
            return tenths / 10.0;
    }
    return std::nan("");
}

// The highest WBGT at which Distance Running still shows its red-flag page: races are cancelled
// above it (the black flag).
double BlackFlagWbgtF()
{
    double highest = std::nan("");
    for (int tenths = kLowestTenths; tenths <= kHighestTenths; ++tenths) {
        if (ShownFor(Sport::DistanceRunning, WeatherSource::AirportData, tenths / 10.0, 0)
            == "\\RunningHigh.rtf")
            highest = tenths / 10.0;
    }
    return highest;
}

// The other reading a sport's rules use besides the WBGT: the wet bulb for Football (held low,
// so that the WBGT alone sets the level), the dry bulb for Tennis and Baseball (both sides of
// their limits), nothing for the others.
std::vector<double> OtherReadings(Sport sport)
{
    switch (sport) {
    case Sport::Football:
        return { 60 };
    case Sport::Tennis:
    case Sport::Baseball:
        return { 60, 100 };
    default:
        return { 0 };
    }
}

// The lowest WBGT at which the engine shows `document`, from any source.
double BandLowF(Sport sport, const std::string& document)
{
    for (int tenths = kLowestTenths; tenths <= kHighestTenths; ++tenths) {
        for (const WeatherSourceEntry& source : kWeatherSources) {
            for (double other : OtherReadings(sport)) {
                if (ShownFor(sport, source.source, tenths / 10.0, other) == document)
                    return tenths / 10.0;
            }
        }
    }
    return std::nan("");
}

// "32.2 °C (90 °F)": a WBGT limit as the stop lines write it.
std::string CelsiusFirst(double fahrenheit)
{
    const double celsius = FahrenheitToCelsius(fahrenheit);
    const bool whole = std::abs(celsius - std::round(celsius)) < 0.05;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f °C (%g °F)", whole ? 0 : 1, celsius, fahrenheit);
    return text;
}

struct Stop {
    double wbgtF;
    bool above; // "above 27.8 °C (82 °F)": the limit itself is not past it
};

struct PageCase {
    std::string name;
    std::string document; // "FootballHigh.rtf"
    std::optional<Sport> sport; // none for the event risk pages, which have no WBGT band
    std::vector<Stop> stops;
};

// A failing row names its page, not its bytes.
void PrintTo(const PageCase& page, std::ostream* out) { *out << page.name; }

std::vector<PageCase> Pages()
{
    const Stop top { TopLevelWbgtF(), false };
    const Stop unacclimatised { kAcsmUnacclimatisedStopF, false };
    const Stop blackFlag { BlackFlagWbgtF(), true };
    std::vector<PageCase> pages;
    auto add = [&](const char* document, std::optional<Sport> sport, std::vector<Stop> stops) {
        std::string name;
        for (char c : std::string(document))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        pages.push_back({ name, std::string(document) + ".rtf", sport, std::move(stops) });
    };
    for (const char* page :
        { "FootballModerate", "FootballModeratelyHigh", "FootballHigh", "FootballVeryHigh" })
        add(page, Sport::Football, { unacclimatised, top });
    add("FootballDangerous", Sport::Football, { top });
    for (const char* page : { "SoccerLow", "SoccerModerate", "SoccerHigh", "SoccerVeryHigh" })
        add(page, Sport::Soccer, { unacclimatised, top });
    add("SoccerDangerous", Sport::Soccer, { top });
    for (const char* page :
        { "RunningLow", "RunningModerate", "RunningHigh", "RunningVeryHigh", "RunningDangerous" })
        add(page, Sport::DistanceRunning, { blackFlag, top });
    for (const char* page : { "TennisLow", "TennisHighRisk", "TennisDangerous" })
        add(page, Sport::Tennis, { unacclimatised, top });
    for (const char* page : { "BaseballLow", "BaseballHigh" })
        add(page, Sport::Baseball, { unacclimatised, top });
    for (const char* page :
        { "Risk Score 55 and below recommendation", "Risk Score 56-65 recommendation",
            "Risk Score 66-74 recommendation", "Risk Score  75 recommendation" })
        add(page, std::nullopt, { unacclimatised, top });
    return pages;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The words of a text: runs between blanks that hold a letter or a digit ("•" and "—" are not
// words).
int WordCount(const std::string& text)
{
    int words = 0;
    bool inWord = false;
    bool counted = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            counted = false;
        }
        if (!counted && std::isalnum(static_cast<unsigned char>(c))) {
            ++words;
            counted = true;
        }
    }
    return words;
}

// The card: the lines between the title and the emergency box's heading.
std::vector<std::string> Card(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::string> card;
    for (size_t i = 1; i < lines.size() && lines[i] != "Emergency"; ++i)
        card.push_back(lines[i]);
    return card;
}

bool HasWord(const std::string& lowerText, const std::string& word)
{
    for (size_t at = lowerText.find(word); at != std::string::npos;
         at = lowerText.find(word, at + 1)) {
        const bool startsWord
            = at == 0 || !std::isalpha(static_cast<unsigned char>(lowerText[at - 1]));
        const size_t end = at + word.size();
        const bool endsWord
            = end == lowerText.size() || !std::isalpha(static_cast<unsigned char>(lowerText[end]));
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// The sentences that call the heat low or safe, or say go ahead, without a WBGT figure.
std::vector<std::string> UnconditionedReassurances(const std::string& text)
{
    std::vector<std::string> faults;
    for (const std::string& line : Lines(text)) {
        size_t start = 0;
        while (start < line.size()) {
            size_t end = start;
            while (end < line.size()
                && !((line[end] == '.' || line[end] == '!' || line[end] == '?')
                    && (end + 1 == line.size() || line[end + 1] == ' ')))
                ++end;
            const std::string sentence = line.substr(start, end + 1 - start);
            std::string lower;
            for (char c : sentence)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const bool reassures
                = HasWord(lower, "low") || HasWord(lower, "safe") || HasWord(lower, "go ahead");
            const bool conditioned = sentence.find("WBGT") != std::string::npos
                && sentence.find("°") != std::string::npos;
            if (reassures && !conditioned)
                faults.push_back(sentence);
            start = end + 2;
        }
    }
    return faults;
}

const std::map<std::string, std::string>& PlainTexts()
{
    static const std::map<std::string, std::string> kTexts = GeneratorPlainTexts();
    return kTexts;
}

class FieldCard : public testing::TestWithParam<PageCase> {
protected:
    const std::string& Text()
    {
        const auto page = PlainTexts().find(GetParam().document);
        static const std::string kNone;
        return page == PlainTexts().end() ? kNone : page->second;
    }
};

} // namespace

TEST_P(FieldCard, OpensThePageShortWithActionsStopAndCoolFirst)
{
    ASSERT_FALSE(Text().empty()) << "the generator has no such page";
    const std::vector<std::string> card = Card(Text());
    ASSERT_LT(card.size() + 1, Lines(Text()).size()) << "no emergency box after the card";

    int words = 0;
    int actions = 0;
    int stops = 0;
    bool coolFirst = false;
    for (const std::string& line : card) {
        words += WordCount(line);
        actions += line.rfind(kBullet, 0) == 0;
        stops += line.rfind("Stop:", 0) == 0;
        coolFirst = coolFirst || line == kCardEmergency;
    }
    EXPECT_LE(words, kMostCardWords);
    EXPECT_GE(actions, 3);
    EXPECT_LE(actions, 5);
    EXPECT_EQ(stops, 1) << "one stop line";
    EXPECT_TRUE(coolFirst) << "no \"" << kCardEmergency << "\" line";
    EXPECT_EQ(card.back(), kCardEmergency) << "the card does not end on cooling first";
}

TEST_P(FieldCard, StopLineGivesTheEnginesLimitsAndNowWhereTheBandIsPastThem)
{
    const PageCase& page = GetParam();
    std::string stopLine;
    for (const std::string& line : Card(Text()))
        if (line.rfind("Stop:", 0) == 0)
            stopLine = line;
    ASSERT_FALSE(stopLine.empty()) << "no stop line";

    std::vector<std::string> clauses;
    for (size_t start = 0; start <= stopLine.size();) {
        const size_t end = stopLine.find(';', start);
        clauses.push_back(stopLine.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const double bandLow = page.sport ? BandLowF(*page.sport, "\\" + page.document)
                                      : -std::numeric_limits<double>::infinity();
    ASSERT_FALSE(std::isnan(bandLow)) << "the engine never shows this page";

    for (const Stop& stop : page.stops) {
        ASSERT_FALSE(std::isnan(stop.wbgtF));
        const std::string figure = (stop.above ? "above " : "") + CelsiusFirst(stop.wbgtF);
        const std::string* clause = nullptr;
        for (const std::string& c : clauses)
            if (c.find(figure) != std::string::npos)
                clause = &c;
        ASSERT_NE(clause, nullptr) << "the stop line does not give " << figure;
        const bool past = stop.above ? bandLow > stop.wbgtF : bandLow >= stop.wbgtF;
        EXPECT_EQ(HasWord(*clause, "now"), past)
            << figure
            << (past ? ": the whole band is past it, so the stop is now"
                     : ": part of the band is below it, so the stop is not now");
    }
}

TEST_P(FieldCard, PageRunsToNoMoreThanSixHundredWords)
{
    ASSERT_FALSE(Text().empty());
    EXPECT_LE(WordCount(Text()), kMostWords);
}

TEST_P(FieldCard, NothingLowSafeOrGoAheadWithoutItsWbgt)
{
    ASSERT_FALSE(Text().empty());
    for (const std::string& sentence : UnconditionedReassurances(Text()))
        ADD_FAILURE() << "no WBGT condition: " << sentence;
}

INSTANTIATE_TEST_SUITE_P(
    SportAndRiskPages, FieldCard, testing::ValuesIn(Pages()), CaseName<PageCase>);

struct SentenceCase {
    std::string name;
    std::string text;
    bool clean;
};

void PrintTo(const SentenceCase& sentence, std::ostream* out) { *out << sentence.name; }

class ReassuranceCheck : public testing::TestWithParam<SentenceCase> { };

TEST_P(ReassuranceCheck, FindsOnlyReassurancesWithoutAWbgt)
{
    EXPECT_EQ(UnconditionedReassurances(GetParam().text).empty(), GetParam().clean);
}

INSTANTIATE_TEST_SUITE_P(Sentences, ReassuranceCheck,
    testing::Values(SentenceCase { "LowAlone", "Low: normal play.", false },
        SentenceCase { "LowWithWbgt", "Low, a WBGT below 18.3 °C (65 °F): normal play.", true },
        SentenceCase { "SafeAlone", "It is safe to train.", false },
        SentenceCase { "GoAheadAlone", "The event can go ahead.", false },
        SentenceCase { "GoAheadWithWbgt", "Go ahead only while the WBGT is below 27.9 °C.", true },
        SentenceCase { "WbgtInAnotherSentence", "The WBGT is 25 °C. The risk is low.", false },
        SentenceCase { "TooLow", "Estimates are often too low.", false },
        SentenceCase { "LowerIsNoWord", "Lower the points you can.", true },
        SentenceCase { "SafetyIsNoWord", "Heat safety matters.", true },
        SentenceCase { "SlowIsNoWord", "Runners slow down.", true }),
    CaseName<SentenceCase>);
