#include "models/vocabulary.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "case_name.h"

namespace pyrelle {
namespace {

    // ---- List choices ------------------------------------------------------------

    struct ListCase {
        const char* name;
        const char* entry;
        std::optional<std::string> boxText; // nothing: the box is left as it was
    };

    class SkyBoxTextTest : public testing::TestWithParam<ListCase> { };

    TEST_P(SkyBoxTextTest, WritesTheSkyValueOfAListName)
    {
        EXPECT_EQ(SkyBoxText(GetParam().entry), GetParam().boxText);
    }

    INSTANTIATE_TEST_SUITE_P(CloudCover, SkyBoxTextTest,
        testing::Values(ListCase { "BlackOvercast", "Black Overcast", "-3" },
            ListCase { "Overcast", "Overcast", "-2" }, ListCase { "Cloudy", "Cloudy", "-1" },
            ListCase { "PartlyCloudyIsZero", "Partly Cloudy", "0" },
            ListCase { "MostlySunny", "Mostly Sunny", "1" }, ListCase { "Sunny", "Sunny", "2" },
            ListCase { "BrilliantSunshine", "Brilliant Sunshine", "3" },
            ListCase { "PromptHasNoValue", "Cloud Cover", std::nullopt },
            ListCase { "CaseMatters", "sunny", std::nullopt },
            ListCase { "SpacingMatters", "Partly  Cloudy", std::nullopt },
            ListCase { "EmptyText", "", std::nullopt }),
        CaseName<ListCase>);

    class TimeBoxTextTest : public testing::TestWithParam<ListCase> { };

    TEST_P(TimeBoxTextTest, WritesTheTimeValueOfAListName)
    {
        EXPECT_EQ(TimeBoxText(GetParam().entry), GetParam().boxText);
    }

    INSTANTIATE_TEST_SUITE_P(Hours, TimeBoxTextTest,
        testing::Values(ListCase { "SevenAmKeepsLeadingZero", "7 am", "0.1" },
            ListCase { "EightAm", "8 am", "1.6" }, ListCase { "NineAm", "9 am", "3.1" },
            ListCase { "TenAm", "10 am", "3.6" }, ListCase { "ElevenAm", "11 am", "3.9" },
            ListCase { "NoonSharesElevenAmValue", "12 Noon", "3.9" },
            ListCase { "OnePmIsWhole", "1 pm", "4" }, ListCase { "TwoPm", "2 pm", "3.5" },
            ListCase { "ThreePm", "3 pm", "3.3" }, ListCase { "FourPm", "4 pm", "3.2" },
            ListCase { "FivePm", "5 pm", "2.9" }, ListCase { "SixPm", "6 pm", "2.7" },
            ListCase { "SevenPm", "7 pm", "1.4" },
            ListCase { "CaseMatters", "12 noon", std::nullopt },
            ListCase { "PromptHasNoValue", "Time (DST)", std::nullopt }),
        CaseName<ListCase>);

    TEST(ListTables, KeepListOrderAndExactValues)
    {
        ASSERT_EQ(kSkyConditions.size(), 7u);
        EXPECT_EQ(kSkyConditions.front().name, "Black Overcast");
        EXPECT_EQ(kSkyConditions.back().name, "Brilliant Sunshine");
        ASSERT_EQ(kTimesOfDay.size(), 13u);
        EXPECT_EQ(kTimesOfDay.front().name, "7 am");
        EXPECT_EQ(kTimesOfDay.back().name, "7 pm");
        // The values are the doubles nearest the decimals, not something close to them.
        EXPECT_EQ(*LookUpTimeValue("7 am"), 0.1);
        EXPECT_EQ(*LookUpTimeValue("1 pm"), 4.0);
        EXPECT_EQ(*LookUpSkyValue("Black Overcast"), -3);
    }

    // ---- Temperatures -------------------------------------------------------------

    TEST(Conversions, CelsiusAndFahrenheit)
    {
        EXPECT_EQ(CelsiusToFahrenheit(30), 86.0);
        EXPECT_EQ(FahrenheitToCelsius(86), 30.0);
        EXPECT_EQ(CelsiusToFahrenheit(-40), -40.0);
    }

    // ---- ParseLenient ------------------------------------------------------------------

    struct LenientCase {
        const char* name;
        const char* text;
        double value;
    };

    class ParseLenientTest : public testing::TestWithParam<LenientCase> { };

    TEST_P(ParseLenientTest, ReadsWhatItCan)
    {
        const double value = ParseLenient(GetParam().text);
        EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
    }

    INSTANTIATE_TEST_SUITE_P(Readings, ParseLenientTest,
        testing::Values(LenientCase { "Plain", "25.5", 25.5 },
            LenientCase { "LeadingBlank", " 25.5", 25.5 },
            LenientCase { "LeadingBlankWhole", " 7", 7 },
            LenientCase { "BlanksInside", "2 5 .\t5\n", 25.5 },
            LenientCase { "EmptyIsZero", "", 0 }, LenientCase { "MinusAloneIsZero", "-", 0 },
            LenientCase { "PointAloneIsZero", ".", 0 },
            LenientCase { "SecondPointStops", "1.2.3", 1.2 },
            LenientCase { "TrailingMinusStops", "5-", 5 },
            LenientCase { "MinusInsideStops", "1-2", 1 },
            LenientCase { "LeadingPoint", "-.5", -0.5 },
            LenientCase { "DoubleSignIsZero", "--5", 0 }, LenientCase { "PlusSign", "+3", 3 },
            LenientCase { "TrailingPoint", "5.", 5 }, LenientCase { "ExponentE", "1.5E2", 150 },
            LenientCase { "ExponentLowerD", "2d-1", 0.2 },
            LenientCase { "ExponentSigned", "3e+1", 30 },
            LenientCase { "ExponentWithoutDigitsStops", "5e", 5 },
            LenientCase { "ExponentSignWithoutDigitsStops", "5E-", 5 },
            LenientCase { "LetterStops", "12abc", 12 },
            LenientCase { "CommaIsNotADecimalSeparator", "12,5", 12 },
            LenientCase { "NearestDouble", "0.1", 0.1 },
            LenientCase { "ManyLeadingZeros", "000000000000000000000000042", 42 },
            LenientCase { "LongFraction", "3.14159265358979323846264338", 3.141592653589793 },
            LenientCase { "TinyUnderflowsToZero", "1e-400", 0 },
            LenientCase { "HugeExponentDigits", "1e99999999999999999999", HUGE_VAL },
            LenientCase { "NegativeOverflow", "-9e999", -HUGE_VAL }),
        CaseName<LenientCase>);

    // ---- ParseStrict ------------------------------------------------------------------

    struct StrictCase {
        const char* name;
        const char* text;
        std::optional<double> value;
    };

    class ParseStrictTest : public testing::TestWithParam<StrictCase> { };

    TEST_P(ParseStrictTest, ReadsOnlyWhatTheFormattersWrite)
    {
        EXPECT_EQ(ParseStrict(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
    }

    INSTANTIATE_TEST_SUITE_P(Texts, ParseStrictTest,
        testing::Values(StrictCase { "SignPadded", " 85.3", 85.3 },
            StrictCase { "Negative", "-3.25", -3.25 }, StrictCase { "LeadingPoint", " .5", 0.5 },
            StrictCase { "NegativeLeadingPoint", "-.5", -0.5 }, StrictCase { "Plain", "0.1", 0.1 },
            StrictCase { "Whole", "4", 4 }, StrictCase { "TrailingBlanks", " 29  ", 29 },
            StrictCase { "ExponentForm", " 1.5E+20", 1.5e20 },
            StrictCase { "NegativeExponent", "-2E-05", -2e-5 },
            StrictCase { "Empty", "", std::nullopt }, StrictCase { "Blank", "  ", std::nullopt },
            StrictCase { "MinusAlone", "-", std::nullopt },
            StrictCase { "PointAlone", ".", std::nullopt },
            StrictCase { "TwoPoints", "1.2.3", std::nullopt },
            StrictCase { "TrailingText", "5x", std::nullopt },
            StrictCase { "PlusSign", "+5", std::nullopt },
            StrictCase { "InnerBlank", "1 2", std::nullopt },
            StrictCase { "ExponentWithoutSign", "1E5", std::nullopt },
            StrictCase { "ExponentWithoutDigits", "1E+", std::nullopt },
            StrictCase { "LowerCaseExponent", "1e+05", std::nullopt },
            StrictCase { "Nan", "nan", std::nullopt }, StrictCase { "Inf", "inf", std::nullopt },
            StrictCase { "Overflow", "1E+999", std::nullopt }),
        CaseName<StrictCase>);

    // ---- NearestWhole --------------------------------------------------------------------

    // Bit for bit, the sign of zero and NaN included.
    template <typename T> bool SameBits(T a, T b)
    {
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
        return a == b && std::signbit(a) == std::signbit(b);
    }

    TEST(NearestWhole, GivesWhatNearbyintGivesAtEveryEdge)
    {
        const double kTwo52 = 4503599627370496.0;
        const double kInf = std::numeric_limits<double>::infinity();
        for (const double x :
            { 0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                -0.49999999999999994, 829.5, 830.5, -829.5, 84.25 * 10, kTwo52 - 0.5, kTwo52 - 1.5,
                -(kTwo52 - 0.5), kTwo52, kTwo52 + 1, 2 * kTwo52 + 2, 1e300, -1e300, DBL_MIN,
                -DBL_MIN, DBL_TRUE_MIN, kInf, -kInf, std::numeric_limits<double>::quiet_NaN() }) {
            EXPECT_TRUE(SameBits(NearestWhole(x), std::nearbyint(x))) << x;
        }
        const float kTwo23 = 8388608.0f;
        const float kInfF = std::numeric_limits<float>::infinity();
        for (const float x : { 0.0f, -0.0f, 0.3f, -0.3f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f,
                 0.49999997f, -0.49999997f, 8.5f, 9.5f, kTwo23 - 0.5f, kTwo23 - 1.5f,
                 -(kTwo23 - 0.5f), kTwo23, kTwo23 + 1, 1e30f, -1e30f, FLT_MIN, FLT_TRUE_MIN, kInfF,
                 -kInfF, std::numeric_limits<float>::quiet_NaN() }) {
            EXPECT_TRUE(SameBits(NearestWhole(x), std::nearbyint(x))) << x;
        }
    }

    TEST(NearestWhole, GivesWhatNearbyintGivesOnTenthsAndHalves)
    {
        // The values the formatters and the rounding feed it: results × 10, many of them halves.
        for (int k = -200000; k <= 200000; ++k) {
            const double tenths = k / 10.0 * 10;
            const double half = k + 0.5;
            ASSERT_TRUE(SameBits(NearestWhole(tenths), std::nearbyint(tenths))) << k;
            ASSERT_TRUE(SameBits(NearestWhole(half), std::nearbyint(half))) << k;
            const float single = static_cast<float>(k) / 10.0f * 10.0f;
            ASSERT_TRUE(SameBits(NearestWhole(single), std::nearbyint(single))) << k;
            const float singleHalf = static_cast<float>(k) + 0.5f;
            ASSERT_TRUE(SameBits(NearestWhole(singleHalf), std::nearbyint(singleHalf))) << k;
        }
    }

    // ---- RoundHalfEven -----------------------------------------------------------------

    struct RoundCase {
        const char* name;
        double x;
        double rounded;
    };

    class RoundHalfEvenDoubleTest : public testing::TestWithParam<RoundCase> { };

    TEST_P(RoundHalfEvenDoubleTest, RoundsToOneDecimal)
    {
        EXPECT_EQ(RoundHalfEven(GetParam().x, 1), GetParam().rounded);
    }

    INSTANTIATE_TEST_SUITE_P(Doubles, RoundHalfEvenDoubleTest,
        testing::Values(
            // 84.25 and 84.75 are exact in binary: true halves, to even.
            RoundCase { "ExactHalfDown", 84.25, 84.2 }, RoundCase { "ExactHalfUp", 84.75, 84.8 },
            RoundCase { "NegativeExactHalf", -0.25, -0.2 }, RoundCase { "NearlyWhole", 29.04, 29 },
            RoundCase { "Up", 29.06, 29.1 },
            // 0.35 is stored a little below 0.35, but 0.35 × 10 rounds to exactly
            // 3.5 in double, a half, which goes to the even 4.
            RoundCase { "HalfOfTheComputedProduct", 0.35, 0.4 },
            // 2.675 × 10 = 26.75 exactly in double; not a half at one decimal.
            RoundCase { "NotAHalf", 2.675, 2.7 }, RoundCase { "ZeroStaysZero", 0, 0 },
            RoundCase { "Large", 123456789.05, 123456789.0 }),
        CaseName<RoundCase>);

    struct RoundFloatCase {
        const char* name;
        float x;
        float rounded;
    };

    class RoundHalfEvenFloatTest : public testing::TestWithParam<RoundFloatCase> { };

    TEST_P(RoundHalfEvenFloatTest, RoundsInSinglePrecision)
    {
        const float rounded = RoundHalfEven(GetParam().x, 1);
        EXPECT_EQ(rounded, GetParam().rounded);
    }

    INSTANTIATE_TEST_SUITE_P(Singles, RoundHalfEvenFloatTest,
        testing::Values(RoundFloatCase { "ExactHalfDown", 84.25f, 84.2f },
            RoundFloatCase { "ExactHalfUp", 84.75f, 84.8f },
            RoundFloatCase { "NegativeExactHalf", -0.25f, -0.2f },
            // In single precision 0.85f × 10 rounds to exactly 8.5, a half, and
            // goes to 8; formed in double it would be 8.50000024 and go up to 0.9.
            RoundFloatCase { "ProductRoundedInSingleDown", 0.85f, 0.8f },
            // 0.35f × 10 rounds up to 3.5 in single (to 0.4); in double it stays
            // below the half (0.3).
            RoundFloatCase { "ProductRoundedInSingleUp", 0.35f, 0.4f },
            RoundFloatCase { "Whole", 86.0f, 86.0f }),
        CaseName<RoundFloatCase>);

    TEST(RoundHalfEven, KeepsThePrecisionClass)
    {
        static_assert(std::is_same_v<decltype(RoundHalfEven(1.0f, 1)), float>);
        static_assert(std::is_same_v<decltype(RoundHalfEven(1.0, 1)), double>);
        // The single result is the single nearest 32.6, not the double.
        EXPECT_EQ(RoundHalfEven(32.61111f, 1), 32.6f);
        EXPECT_NE(static_cast<double>(RoundHalfEven(32.61111f, 1)), 32.6);
    }

    // ---- FormatSignPadded and FormatPlain -----------------------------------------------

    struct FormatCase {
        const char* name;
        double x;
        const char* signPadded;
        const char* plain;
    };

    class FormatDoubleTest : public testing::TestWithParam<FormatCase> { };

    TEST_P(FormatDoubleTest, WritesFifteenSignificantDigits)
    {
        EXPECT_EQ(FormatSignPadded(GetParam().x), GetParam().signPadded);
        EXPECT_EQ(FormatPlain(GetParam().x), GetParam().plain);
        EXPECT_EQ(SignPaddedText(GetParam().x).View(), GetParam().signPadded);
        EXPECT_EQ(PlainText(GetParam().x).View(), GetParam().plain);
        NumberText inPlace(" stale text, longer than any number");
        WriteSignPadded(GetParam().x, inPlace);
        EXPECT_EQ(inPlace.View(), GetParam().signPadded);
    }

    // ShownValue skips the text where it can: it must still be exactly the text read back, sign
    // of zero included.
    TEST_P(FormatDoubleTest, ShownValueIsTheTextReadBack)
    {
        const std::optional<double> back = ParseStrict(GetParam().signPadded);
        const std::optional<double> shown = ShownValue(GetParam().x);
        // The largest double's 15 digits read back beyond the range: nothing either way.
        ASSERT_EQ(shown, back);
        if (back) {
            EXPECT_EQ(std::signbit(*shown), std::signbit(*back));
            EXPECT_EQ(*shown, ParseLenient(GetParam().signPadded));
        }
    }

    INSTANTIATE_TEST_SUITE_P(Doubles, FormatDoubleTest,
        testing::Values(FormatCase { "Decimal", 85.3, " 85.3", "85.3" },
            FormatCase { "Whole", 29, " 29", "29" }, FormatCase { "Hundred", 100, " 100", "100" },
            FormatCase { "BelowOne", 0.5, " .5", "0.5" },
            FormatCase { "NegativeBelowOne", -0.5, "-.5", "-0.5" },
            FormatCase { "Negative", -3.25, "-3.25", "-3.25" }, FormatCase { "Zero", 0, " 0", "0" },
            FormatCase { "NegativeZero", -0.0, " 0", "0" },
            FormatCase { "ListValue", 0.1, " .1", "0.1" },
            FormatCase { "RoundedTenth", 0.2, " .2", "0.2" },
            // 0.30000000000000004, written to 15 digits.
            FormatCase { "FifteenDigitsHideTheLastBits", 0.1 + 0.2, " .3", "0.3" },
            FormatCase {
                "FifteenDigits", 52.323079440307617, " 52.3230794403076", "52.3230794403076" },
            FormatCase { "RoundsUpIntoNextDecade", 99.99999999999999, " 100", "100" },
            FormatCase { "SmallestPlain", 0.0001, " .0001", "0.0001" },
            FormatCase { "LargestPlain", 999999999999999.0, " 999999999999999", "999999999999999" },
            FormatCase { "LargeInExponentForm", 1.5e20, " 1.5E+20", "1.5E+20" },
            FormatCase {
                "FifteenDigitRoundingReachesExponentForm", 999999999999999.9, " 1E+15", "1E+15" },
            FormatCase { "SmallInExponentForm", -0.00002, "-2E-05", "-2E-05" },
            FormatCase { "ThreeDigitExponent", 1.25e-300, " 1.25E-300", "1.25E-300" },
            FormatCase { "Hundredths", 84.25, " 84.25", "84.25" },
            FormatCase { "NegativeHundredthsBelowATenth", -0.04, "-.04", "-0.04" },
            FormatCase { "NegativeTenth", -0.1, "-.1", "-0.1" },
            // Tenths with one to thirteen whole digits, written straight from k.
            FormatCase { "NegativeTwoWholeDigits", -12.3, "-12.3", "-12.3" },
            FormatCase { "ThreeWholeDigits", 999.9, " 999.9", "999.9" },
            FormatCase { "FourWholeDigits", 1000.5, " 1000.5", "1000.5" },
            FormatCase {
                "ThirteenWholeDigits", 1234567890123.4, " 1234567890123.4", "1234567890123.4" },
            FormatCase { "TenthsBeyondFourteenDigits", 12345678901234.5, " 12345678901234.5",
                "12345678901234.5" },
            FormatCase {
                "LargestDouble", DBL_MAX, " 1.79769313486232E+308", "1.79769313486232E+308" }),
        CaseName<FormatCase>);

    struct FormatFloatCase {
        const char* name;
        float x;
        const char* signPadded;
        const char* plain;
    };

    class FormatFloatTest : public testing::TestWithParam<FormatFloatCase> { };

    TEST_P(FormatFloatTest, WritesSevenSignificantDigits)
    {
        EXPECT_EQ(FormatSignPadded(GetParam().x), GetParam().signPadded);
        EXPECT_EQ(FormatPlain(GetParam().x), GetParam().plain);
        EXPECT_EQ(SignPaddedText(GetParam().x).View(), GetParam().signPadded);
        EXPECT_EQ(PlainText(GetParam().x).View(), GetParam().plain);
        EXPECT_EQ(ShownValue(GetParam().x), ParseStrict(GetParam().signPadded));
    }

    INSTANTIATE_TEST_SUITE_P(Singles, FormatFloatTest,
        testing::Values(FormatFloatCase { "NearestSingleTo82_4", 82.4f, " 82.4", "82.4" },
            FormatFloatCase { "Whole", 86.0f, " 86", "86" },
            FormatFloatCase { "SevenDigits", 86.18f, " 86.18", "86.18" },
            FormatFloatCase { "Negative", -10.7f, "-10.7", "-10.7" },
            FormatFloatCase { "BelowOne", 0.3f, " .3", "0.3" },
            FormatFloatCase { "NegativeZero", -0.0f, " 0", "0" },
            FormatFloatCase { "LargestSingle", FLT_MAX, " 3.402823E+38", "3.402823E+38" }),
        CaseName<FormatFloatCase>);

    TEST(Format, WholeNumbers)
    {
        EXPECT_EQ(PlainText(-2147483647 - 1).View(), "-2147483648");
        EXPECT_EQ(FormatPlain(3), "3");
        EXPECT_EQ(FormatPlain(-3), "-3");
        EXPECT_EQ(FormatPlain(0), "0");
    }

    TEST(Format, NeverWritesNanOrInfinity)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        for (double x : { nan, -nan, inf, -inf }) {
            EXPECT_EQ(ShownValue(x), std::nullopt);
            EXPECT_EQ(ShownValue(static_cast<float>(x)), std::nullopt);
            EXPECT_EQ(FormatSignPadded(x), "");
            EXPECT_EQ(FormatPlain(x), "");
            EXPECT_EQ(FormatSignPadded(static_cast<float>(x)), "");
            EXPECT_EQ(FormatPlain(static_cast<float>(x)), "");
        }
    }

    // Reading back a written text gives the value rounded to the written digits:
    // the property every read-back step of the calculators relies on.
    TEST(Format, ReadsBackToTheWrittenDigits)
    {
        for (double x = -1000.37; x < 1000; x += 13.0371) {
            const std::string text = FormatSignPadded(x);
            const auto back = ParseStrict(text);
            ASSERT_TRUE(back) << text;
            EXPECT_EQ(FormatSignPadded(*back), text);
            EXPECT_NEAR(*back, x, std::fabs(x) * 1e-14);
            EXPECT_EQ(ParseLenient(text), *back);
            EXPECT_EQ(ShownValue(x), *back) << text;
            EXPECT_EQ(
                ShownValue(RoundHalfEven(x)), ParseStrict(FormatSignPadded(RoundHalfEven(x))));
        }
    }

    // ---- NarrowToSingle ------------------------------------------------------------------

    TEST(NarrowToSingle, NearestSingleTiesToEven)
    {
        EXPECT_EQ(NarrowToSingle(82.4), 82.4f);
        EXPECT_EQ(static_cast<double>(NarrowToSingle(82.4)), 82.40000152587891);
        // 1 + 2^-24 lies halfway between 1 and the next single: to the even 1.
        EXPECT_EQ(NarrowToSingle(1 + std::ldexp(1.0, -24)), 1.0f);
        // 1 + 3·2^-24 lies halfway between two singles whose even one is above.
        EXPECT_EQ(NarrowToSingle(1 + 3 * std::ldexp(1.0, -24)), 1 + std::ldexp(1.0f, -22));
    }

    TEST(NarrowToSingle, BeyondTheRangeOfASingleIsInfinite)
    {
        EXPECT_EQ(NarrowToSingle(static_cast<double>(FLT_MAX)), FLT_MAX);
        // Just under half a unit above the largest single still rounds down to it.
        EXPECT_EQ(NarrowToSingle(static_cast<double>(FLT_MAX) + std::ldexp(1.0, 102)), FLT_MAX);
        EXPECT_EQ(NarrowToSingle(-static_cast<double>(FLT_MAX) - std::ldexp(1.0, 102)), -FLT_MAX);
        EXPECT_TRUE(
            std::isinf(NarrowToSingle(static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103))));
        EXPECT_TRUE(std::isinf(NarrowToSingle(1e39)));
        EXPECT_LT(NarrowToSingle(-1e300), 0.0f);
        EXPECT_TRUE(std::isinf(NarrowToSingle(-1e300)));
        EXPECT_TRUE(std::isnan(NarrowToSingle(std::numeric_limits<double>::quiet_NaN())));
    }

    // A list value shown in its box reads back as an entry of the same value; anything else is
    // no entry.
    TEST(ListValues, ShownValuesReadBackAsTheirEntries)
    {
        for (const auto& entry : kSkyConditions) {
            const auto back = SkyConditionShownAs(ValueText(entry.condition));
            ASSERT_TRUE(back) << entry.name;
            EXPECT_EQ(SkyValueOf(*back), entry.skyValue);
        }
        for (const auto& entry : kTimesOfDay) {
            const auto back = TimeOfDayShownAs(ValueText(entry.hour));
            ASSERT_TRUE(back) << entry.name;
            EXPECT_EQ(TimeValueOf(*back), entry.timeValue);
        }
        EXPECT_EQ(TimeOfDayShownAs("3.9"), TimeOfDay::ElevenAm);
        EXPECT_EQ(SkyConditionShownAs("-3"), SkyCondition::BlackOvercast);
        for (const char* text : { "", " 2", "2.0", "Sunny", "4.0", "12 Noon" }) {
            EXPECT_EQ(SkyConditionShownAs(text), std::nullopt) << text;
            EXPECT_EQ(TimeOfDayShownAs(text), std::nullopt) << text;
        }
        EXPECT_EQ(SkyConditionNamed("Mostly Sunny"), SkyCondition::MostlySunny);
        EXPECT_EQ(TimeOfDayNamed("12 Noon"), TimeOfDay::Noon);
        EXPECT_EQ(TimeOfDayNamed("12 noon"), std::nullopt);
    }

} // namespace
} // namespace pyrelle
