// The one-line verdict: every sport and risk page the engine can choose has one, the page shows
// it under its title exactly as the program holds it, and the program finds it by any of the
// spellings of a document name.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "models/event_risk.h"
#include "models/hazard.h"
#include "models/verdicts.h"
#include "models/vocabulary.h"
#include "tests/models/case_name.h"

using namespace pyrelle;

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
                        for (const std::string& name : ChooseGuidance(
                                 sport.caption, source.source, FormatPlain(level), wbgt, dryBulb))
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

// One JSON string from `at` (at its opening quote), as UTF-8; moves `at` past it. The generator
// writes non-ASCII characters as they are, so only the short escapes and \uXXXX occur.
std::optional<std::string> ReadJsonString(const std::string& json, size_t& at)
{
    if (at >= json.size() || json[at] != '"')
        return std::nullopt;
    std::string out;
    for (++at; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at >= json.size())
            return std::nullopt;
        constexpr std::string_view kEscaped = "ntrbf";
        constexpr std::string_view kMeant = "\n\t\r\b\f";
        if (const size_t escape = kEscaped.find(json[at]); escape != std::string_view::npos) {
            out += kMeant[escape];
        } else if (json[at] != 'u') {
            out += json[at]; // the quote, backslash and slash stand for themselves
        } else {
            if (at + 4 >= json.size())
                return std::nullopt;
            const unsigned code = std::stoul(json.substr(at + 1, 4), nullptr, 16);
            at += 4;
            if (code < 0x80) {
                out += char(code);
            } else if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
                out += char(0x80 | (code & 0x3F));
            } else {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
                out += char(0x80 | (code & 0x3F));
            }
        }
    }
    return std::nullopt;
}

// What scripts/make-documents --plain-all says each document shows, by file name
// ("FootballHigh.rtf"); empty when the generator fails. One run: starting it is the slow part.
std::map<std::string, std::string> GeneratorPlainTexts()
{
    const std::string command = std::string(PYRELLE_PYTHON) + " '" + PYRELLE_SOURCE_DIR
        + "/scripts/make-documents' --plain-all";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string json;
    char buffer[4096];
    while (const size_t read = fread(buffer, 1, sizeof buffer, pipe.get()))
        json.append(buffer, read);
    if (pclose(pipe.release()) != 0)
        return {};
    std::map<std::string, std::string> texts;
    size_t at = json.find('{');
    while (at != std::string::npos) {
        at = json.find_first_not_of(" \n,{", at + (json[at] == '{' ? 1 : 0));
        if (at == std::string::npos || json[at] == '}')
            break;
        const std::optional<std::string> key = ReadJsonString(json, at);
        at = key ? json.find('"', json.find(':', at)) : std::string::npos;
        const std::optional<std::string> value
            = at == std::string::npos ? std::nullopt : ReadJsonString(json, at);
        if (!value)
            return {};
        texts.emplace(*key, *value);
    }
    return texts;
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
