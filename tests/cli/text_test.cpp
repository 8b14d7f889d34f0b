// The number grammar shared by options and CSV fields, and how bad values are quoted back.
#include <gtest/gtest.h>

#include <string>

#include "text.h"

using namespace pyrelle::calc;

namespace {

TEST(CalcNumberText, AcceptsAnOptionalMinusDigitsAndOnePoint)
{
    for (const char* text : { "30", "-5", "22.5", ".5", "-.5", "5.", "0", "007", "-0.0" })
        EXPECT_TRUE(IsNumberText(text)) << text;
}

// Each of these was once read as some number: "1e3" as a thousand, "+3" as 3.
TEST(CalcNumberText, RefusesEverythingElse)
{
    for (const char* text : { "", "-", ".", "-.", "+3", "1e3", "2.5E-1", "1d3", "abc", "1.2.3",
             "3 0", "30,5", "nan", "inf", "-inf", "--5", "5-", "0x10", " 7", "7 ", "٣" })
        EXPECT_FALSE(IsNumberText(text)) << text;
}

TEST(CalcText, TrimBlanksDropsSpacesAndTabsAtTheEndsOnly)
{
    EXPECT_EQ(TrimBlanks(" \t12 Noon \t"), "12 Noon");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("\n30\r"), "\n30\r");
}

struct ExcerptCase {
    const char* name;
    std::string text;
    std::string quoted;
};

class Excerpts : public ::testing::TestWithParam<ExcerptCase> { };

TEST_P(Excerpts, AreShortEscapedAndValidUtf8)
{
    EXPECT_EQ(Excerpt(GetParam().text, 12), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Calc, Excerpts,
    ::testing::Values(ExcerptCase { "Plain", "abc", "\"abc\"" },
        ExcerptCase { "QuotesAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"" },
        ExcerptCase {
            "ControlCharacters", std::string("a\0b\nc\td\x1b", 8), "\"a\\0b\\nc\\td\\x1B\"" },
        ExcerptCase { "Utf8Kept", "23°C", "\"23°C\"" },
        ExcerptCase { "InvalidUtf8Escaped", "a\xff\xc3(", "\"a\\xFF\\xC3(\"" },
        ExcerptCase { "LongCutWithItsLength", std::string(10 * 1024 * 1024, 'x'),
            "\"xxxxxxxxxxxx\"... (10485760 bytes)" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcText, DisplayWidthCountsCharactersNotBytes)
{
    EXPECT_EQ(DisplayWidth("°C"), 2u);
    EXPECT_EQ(DisplayWidth("a\xff"), 2u);
}

} // namespace
