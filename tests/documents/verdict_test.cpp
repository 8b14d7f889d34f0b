// The one-line verdict: every sport and risk page the engine can choose has one, the page shows
// it under its title exactly as the program holds it, and the program finds it by any of the
// spellings of a document name.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generator_plain_texts.h"
#include "models/event_risk.h"
#include "models/hazard.h"
#include "models/verdicts.h"
#include "models/vocabulary.h"
#include "tests/models/case_name.h"

using namespace pyrelle;
using pyrelle::doctests::GeneratorPlainTexts;

namespace {

// Every sport page the guidance choice can name, from values at and around each of its
// thresholds and some far from them.
std::set<std::string> ChosenSportPages()
{
    std::vector<double> temperatures { -40, 0, 50, 60, 70, 80, 86, 100, 110, 140 };
    for (double edge :
        { 64.999, 65.0, 73.0, 81.999, 82.0, 89.999, 90.0, 92.999, 93.0, 94.999, 95.0 }) {
        for (double step : { -0.1, -0.0005, 0.0, 0.0005, 0.1 })
            temperatures.push_back(edge + step);
    }
    std::set<std::string> chosen;
    for (const SportEntry& sport : kSports) {
        for (const WeatherSourceEntry& source : kWeatherSources) {
            for (int level = 1; level <= 5; ++level) {
                for (double wbgt : temperatures) {
                    for (double dryBulb : temperatures) {
                        for (const std::string& name :
                            ChooseGuidance(sport.sport, source.source, level, wbgt, dryBulb))
                            chosen.insert(name);
                    }
                }
            }
        }
    }
    return chosen;
}

// Every page the event score can name for a total (the medical override names no risk page).
std::set<std::string> ChosenRiskPages()
{
    std::set<std::string> chosen;
    for (int total = 0; total <= 120; ++total) {
        EventRiskPoints points;
        for (EventRiskFactor factor : kEventRiskFactors)
            points.Set(factor, "0");
        points.Set(EventRiskFactor::WBGT, std::to_string(total));
        if (const EventRiskResult result = ScoreEventRisk(points); result.document)
            chosen.insert(*result.document);
    }
    return chosen;
}

std::vector<std::string> EngineChosenPages()
{
    std::set<std::string> pages = ChosenSportPages();
    pages.merge(ChosenRiskPages());
    return { pages.begin(), pages.end() };
}

std::string Line(const std::string& text, int index)
{
    size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        start = text.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find('\n', start) - start);
}

} // namespace

TEST(DocumentVerdict, EnginesChoicesCoverTheTwentySportAndFourRiskPages)
{
    // A page the engine could never choose would go unchecked below.
    EXPECT_EQ(ChosenSportPages().size(), 20u);
    EXPECT_EQ(ChosenRiskPages().size(), 4u);
}

TEST(DocumentVerdict, EveryChosenPageShowsTheProgramsVerdictUnderItsTitle)
{
    const std::map<std::string, std::string> plain = GeneratorPlainTexts();
    ASSERT_FALSE(plain.empty()) << "make-documents --plain-all failed";
    for (const std::string& name : EngineChosenPages()) {
        SCOPED_TRACE(name);
        const std::optional<std::string_view> verdict = DocumentVerdict(name);
        ASSERT_TRUE(verdict.has_value()) << "no verdict";
        EXPECT_FALSE(verdict->empty());
        const auto page = plain.find(name.substr(1)); // without the leading "\"
        ASSERT_NE(page, plain.end()) << "the generator has no such page";
        EXPECT_EQ(Line(page->second, 1), *verdict);
    }
}

struct NameCase {
    std::string name;
    std::string spelling;
    std::string document; // the page whose verdict it finds, or "" for none
};

class NameSpelling : public testing::TestWithParam<NameCase> { };

TEST_P(NameSpelling, FindsTheVerdictOfItsPageOrNone)
{
    const NameCase& c = GetParam();
    const std::optional<std::string_view> found = DocumentVerdict(c.spelling);
    if (c.document.empty()) {
        EXPECT_FALSE(found.has_value()) << found.value_or("");
    } else {
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found, DocumentVerdict("\\" + c.document + ".rtf"));
        EXPECT_NE(found, DocumentVerdict("\\SoccerLow.rtf"));
    }
}

INSTANTIATE_TEST_SUITE_P(Spellings, NameSpelling,
    testing::Values(NameCase { "AsChosen", "\\FootballHigh.rtf", "FootballHigh" },
        NameCase { "WithoutBackslash", "FootballHigh.rtf", "FootballHigh" },
        NameCase { "WithoutExtension", "\\FootballHigh", "FootballHigh" },
        NameCase { "Bare", "FootballHigh", "FootballHigh" },
        NameCase { "TwoBlanksKept", "\\Risk Score  75 recommendation.rtf",
            "Risk Score  75 recommendation" },
        NameCase { "OneBlankIsAnotherName", "\\Risk Score 75 recommendation.rtf", "" },
        NameCase { "CaseCounts", "\\footballhigh.rtf", "" },
        NameCase { "ExtensionOnlyOnce", "\\FootballHigh.rtf.rtf", "" },
        NameCase { "OneBackslashOnly", "\\\\FootballHigh.rtf", "" },
        NameCase { "NotAGuidancePage", "\\Football2rulerationale.rtf", "" },
        NameCase { "MedicalOverrideHasNone", "\\Medical Conditions.rtf", "" },
        NameCase { "Empty", "", "" }),
    CaseName<NameCase>);
