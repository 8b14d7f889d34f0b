#include "models/temperature_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "case_name.h"
#include "models/vocabulary.h"

namespace pyrelle {
namespace {

    constexpr TemperatureUnit kC = TemperatureUnit::Celsius;
    constexpr TemperatureUnit kF = TemperatureUnit::Fahrenheit;

    struct LocaleCase {
        const char* name;
        const char* locale;
        TemperatureUnit scale;
    };

    class UnitOfLocaleTest : public testing::TestWithParam<LocaleCase> { };

    TEST_P(UnitOfLocaleTest, TakesTheTerritory)
    {
        EXPECT_EQ(UnitOfLocale(GetParam().locale), GetParam().scale);
    }

    INSTANTIATE_TEST_SUITE_P(Locales, UnitOfLocaleTest,
        testing::Values(LocaleCase { "UnitedStatesUtf8", "en_US.UTF-8", kF },
            LocaleCase { "UnitedStatesSpanish", "es_US", kF },
            LocaleCase { "PuertoRico", "es_PR.UTF-8", kF },
            LocaleCase { "Britain", "en_GB.UTF-8", kC },
            LocaleCase { "GermanyWithModifier", "de_DE@euro", kC },
            LocaleCase { "NoTerritory", "C", kC }, LocaleCase { "Posix", "POSIX", kC },
            LocaleCase { "Empty", "", kC },
            // Only the whole territory counts: "USA" is no territory code.
            LocaleCase { "NotATerritoryCode", "en_USA", kC }),
        CaseName<LocaleCase>);

    TEST(TemperatureUnit, KeysReadBackAndNothingElseIsAScale)
    {
        for (TemperatureUnit scale : { kC, kF })
            EXPECT_EQ(UnitNamed(UnitKey(scale)), scale);
        EXPECT_EQ(UnitNamed("f"), std::nullopt);
        EXPECT_EQ(UnitNamed(""), std::nullopt);
        EXPECT_EQ(UnitNamed("°F"), std::nullopt);
    }

    // A °F reading reaches the engine as the °C it stands for, without the binary noise of the
    // subtraction and the division (86.9 − 32 is 54.900000000000006).
    TEST(TemperatureUnit, FahrenheitReadingIsTheCelsiusItStandsFor)
    {
        EXPECT_EQ(ReadingInCelsius(95, kF), 35.0);
        EXPECT_EQ(ReadingInCelsius(86.9, kF), 30.5);
        EXPECT_EQ(ReadingInCelsius(82.94, kF), 28.3);
        EXPECT_EQ(ReadingInCelsius(-40, kF), -40.0);
        EXPECT_EQ(ReadingInCelsius(30.4999, kC), 30.4999);
        EXPECT_TRUE(std::isinf(ReadingInCelsius(std::numeric_limits<double>::infinity(), kF)));
        // Every tenth of a °C from -20 to 60, typed as its exact °F, comes back as typed in °C.
        for (int tenths = -200; tenths <= 600; ++tenths) {
            const double c = tenths / 10.0;
            const double f = RoundHalfEven(c * 1.8 + 32, 2);
            EXPECT_EQ(ReadingInCelsius(f, kF), c) << f << " °F";
        }
    }

    TEST(TemperatureUnit, BothScalesChosenFirst)
    {
        EXPECT_EQ(BothScales(35, kF), "95.0 °F (35.0 °C)");
        EXPECT_EQ(BothScales(35, kC), "35.0 °C (95.0 °F)");
        EXPECT_EQ(BothScales(28.3, kF), "82.9 °F (28.3 °C)");
        EXPECT_EQ(BothScales(-0.01, kC), "0.0 °C (32.0 °F)");
        EXPECT_EQ(BothScales(std::nan(""), kF), "");
    }

    // The bands at their edges, in each box's scale: a value inside the box's band is never
    // questioned; one outside it is questioned only when it is inside the band in the other
    // scale.
    struct TypoCase {
        const char* name;
        TemperatureKind kind;
        TemperatureUnit box;
        double typed;
        bool asked;
    };

    class TypoBandTest : public testing::TestWithParam<TypoCase> { };

    TEST_P(TypoBandTest, AsksOnlyWhenPlausibleInTheOtherUnitAlone)
    {
        const TypoCase& c = GetParam();
        const std::optional<ScaleQuestion> question
            = ScaleQuestionFor(c.kind, c.typed, FormatPlain(c.typed), c.box);
        EXPECT_EQ(question.has_value(), c.asked);
        if (question) {
            EXPECT_EQ(question->meantScale, OtherUnit(c.box));
        }
    }

    constexpr TemperatureKind kAir = TemperatureKind::AirTemperature;
    constexpr TemperatureKind kWet = TemperatureKind::WetBulb;
    constexpr TemperatureKind kDew = TemperatureKind::DewPoint;
    constexpr TemperatureKind kIndex = TemperatureKind::HeatIndex;

    INSTANTIATE_TEST_SUITE_P(Edges, TypoBandTest,
        testing::Values(
            // Air temperature: 5 to 55 °C, 41 to 131 °F.
            TypoCase { "AirC_Low", kAir, kC, 5, false },
            TypoCase { "AirC_BelowLowInNeither", kAir, kC, 4.9, false },
            TypoCase { "AirC_High", kAir, kC, 55, false },
            TypoCase { "AirC_AboveHigh", kAir, kC, 55.1, true },
            TypoCase { "AirC_95", kAir, kC, 95, true },
            TypoCase { "AirC_131IsTheFahrenheitTop", kAir, kC, 131, true },
            TypoCase { "AirC_AboveFahrenheitTop", kAir, kC, 131.1, false },
            TypoCase { "AirF_Low", kAir, kF, 41, false },
            TypoCase { "AirF_BelowLow", kAir, kF, 40.9, true },
            TypoCase { "AirF_20OnASummerAfternoon", kAir, kF, 20, true },
            TypoCase { "AirF_5IsTheCelsiusBottom", kAir, kF, 5, true },
            TypoCase { "AirF_BelowCelsiusBottom", kAir, kF, 4.9, false },
            TypoCase { "AirF_High", kAir, kF, 131, false },
            TypoCase { "AirF_AboveHighInNeither", kAir, kF, 131.1, false },
            // Wet bulb: 0 to 40 °C, 32 to 104 °F.
            TypoCase { "WetC_Low", kWet, kC, 0, false },
            TypoCase { "WetC_BelowLowInNeither", kWet, kC, -0.1, false },
            TypoCase { "WetC_High", kWet, kC, 40, false },
            TypoCase { "WetC_AboveHigh", kWet, kC, 40.1, true },
            TypoCase { "WetC_104", kWet, kC, 104, true },
            TypoCase { "WetC_Above104", kWet, kC, 104.1, false },
            TypoCase { "WetF_Low", kWet, kF, 32, false },
            TypoCase { "WetF_BelowLow", kWet, kF, 31.9, true },
            TypoCase { "WetF_High", kWet, kF, 104, false },
            TypoCase { "WetF_AboveHighInNeither", kWet, kF, 104.1, false },
            // Dew point: -10 to 35 °C, 14 to 95 °F.
            TypoCase { "DewC_Low", kDew, kC, -10, false },
            TypoCase { "DewC_High", kDew, kC, 35, false },
            TypoCase { "DewC_AboveHigh", kDew, kC, 35.1, true },
            TypoCase { "DewC_95", kDew, kC, 95, true },
            TypoCase { "DewC_Above95", kDew, kC, 95.1, false },
            TypoCase { "DewF_Low", kDew, kF, 14, false },
            TypoCase { "DewF_BelowLow", kDew, kF, 13.9, true },
            TypoCase { "DewF_MinusTenIsTheCelsiusBottom", kDew, kF, -10, true },
            TypoCase { "DewF_BelowCelsiusBottom", kDew, kF, -10.1, false },
            TypoCase { "DewF_High", kDew, kF, 95, false },
            TypoCase { "DewF_AboveHighInNeither", kDew, kF, 95.1, false },
            // Heat index: 20 to 70 °C, 68 to 158 °F.
            TypoCase { "IndexC_Low", kIndex, kC, 20, false },
            TypoCase { "IndexC_BelowLowInNeither", kIndex, kC, 19.9, false },
            TypoCase { "IndexC_High", kIndex, kC, 70, false },
            TypoCase { "IndexC_AboveHigh", kIndex, kC, 70.1, true },
            TypoCase { "IndexC_158", kIndex, kC, 158, true },
            TypoCase { "IndexC_Above158", kIndex, kC, 158.1, false },
            TypoCase { "IndexF_Low", kIndex, kF, 68, false },
            TypoCase { "IndexF_BelowLow", kIndex, kF, 67.9, true },
            TypoCase { "IndexF_High", kIndex, kF, 158, false },
            TypoCase { "IndexF_AboveHighInNeither", kIndex, kF, 158.1, false }),
        CaseName<TypoCase>);

    TEST(TypoQuestion, NamesTheValueInTheOtherUnitAndInTheBoxs)
    {
        const std::optional<ScaleQuestion> hot = ScaleQuestionFor(kAir, 95, "95", kC);
        ASSERT_TRUE(hot);
        EXPECT_EQ(hot->question, "Did you mean 95 °F (35.0 °C)?");
        EXPECT_EQ(hot->meantAnswer, "95 °F");
        EXPECT_EQ(hot->typedAnswer, "95 °C");
        EXPECT_EQ(hot->meantInBoxScale, "35.0");

        const std::optional<ScaleQuestion> cold = ScaleQuestionFor(kAir, 20, "20", kF);
        ASSERT_TRUE(cold);
        EXPECT_EQ(cold->question, "Did you mean 20 °C (68.0 °F)?");
        EXPECT_EQ(cold->meantAnswer, "20 °C");
        EXPECT_EQ(cold->typedAnswer, "20 °F");
        EXPECT_EQ(cold->meantInBoxScale, "68.0");
    }

    TEST(TypoQuestion, NoQuestionForANumberThatIsNotFinite)
    {
        for (double typed : { std::numeric_limits<double>::infinity(), std::nan("") })
            for (TemperatureUnit box : { kC, kF }) {
                EXPECT_FALSE(ScaleQuestionFor(kAir, typed, "1e999", box));
            }
    }

    TEST(TypoQuestion, OnlyTemperaturesHaveAKind)
    {
        EXPECT_EQ(TemperatureKindOf(FieldInput::DryBulbC), kAir);
        EXPECT_EQ(TemperatureKindOf(FieldInput::WetBulbC), kWet);
        EXPECT_EQ(TemperatureKindOf(FieldInput::DewPointC), kDew);
        EXPECT_EQ(TemperatureKindOf(FieldInput::HeatIndexC), kIndex);
        for (FieldInput other : { FieldInput::RelHumidity, FieldInput::Time, FieldInput::Sky })
            EXPECT_EQ(TemperatureKindOf(other), std::nullopt);
    }

} // namespace
} // namespace pyrelle

namespace pyrelle {
namespace {

    struct CaptionCase {
        const char* name;
        const char* celsius;
        const char* fahrenheit;
    };

    class CaptionInUnitTest : public testing::TestWithParam<CaptionCase> { };

    TEST_P(CaptionInUnitTest, ReadsInFahrenheitAndStaysInCelsius)
    {
        EXPECT_EQ(
            CaptionInUnit(GetParam().celsius, TemperatureUnit::Fahrenheit), GetParam().fahrenheit);
        EXPECT_EQ(CaptionInUnit(GetParam().celsius, TemperatureUnit::Celsius), GetParam().celsius);
    }

    INSTANTIATE_TEST_SUITE_P(Captions, CaptionInUnitTest,
        testing::Values(CaptionCase { "Plain", "Dry Bulb Temp in °C *", "Dry Bulb Temp in °F *" },
            // An uncertainty is a difference: scaled, not shifted by 32.
            CaptionCase {
                "UncertaintyInBrackets", "Wet Bulb Temp (±0.4) °C", "Wet Bulb Temp (±0.7) °F" },
            CaptionCase { "UncertaintyWithBlank", "WBGT (± 1.1°) in °C", "WBGT (± 2.0°) in °F" },
            // A caption in °F already, or with no unit, is no °C caption.
            CaptionCase {
                "AlreadyFahrenheit", "works best at DB > 80°F.", "works best at DB > 80°F." },
            CaptionCase { "NoUnit", "Relative Humidity in % (±3)", "Relative Humidity in % (±3)" }),
        CaseName<CaptionCase>);

} // namespace
} // namespace pyrelle

namespace pyrelle {
namespace {

    struct TextCase {
        const char* name;
        const char* celsius;
        const char* fahrenheit;
    };

    class TextInUnitTest : public testing::TestWithParam<TextCase> { };

    TEST_P(TextInUnitTest, PutsFahrenheitFirst)
    {
        EXPECT_EQ(
            TextInUnit(GetParam().celsius, TemperatureUnit::Fahrenheit), GetParam().fahrenheit);
        EXPECT_EQ(TextInUnit(GetParam().celsius, TemperatureUnit::Celsius), GetParam().celsius);
    }

    INSTANTIATE_TEST_SUITE_P(Texts, TextInUnitTest,
        testing::Values(TextCase { "FigureAlone", "Driven by WBGT 33.4 °C",
                            "Driven by WBGT "
                            "92.1 °F (33.4 °C)" },
            TextCase { "BothGiven", "Dangerous: no new matches; stop at 32.2 °C (90 °F).",
                "Dangerous: no new matches; stop at 90 °F (32.2 °C)." },
            TextCase { "RangeBothGiven", "WBGT 27.9 to 30.0 °C (82.1 to 86.0 °F): caution",
                "WBGT 82.1 to 86.0 °F (27.9 to 30.0 °C): caution" },
            TextCase { "TwoInALine",
                "The formula holds above 21.1 °C (70 °F); at 20 °C this figure is outside it.",
                "The formula holds above 70 °F (21.1 °C); at 68.0 °F (20 °C) this figure is "
                "outside it." },
            TextCase { "Negative", "Dew point -5 °C", "Dew point 23.0 °F (-5 °C)" },
            TextCase { "NoFigure", "Temperatures in °C", "Temperatures in °C" },
            TextCase { "NoCelsius", "Level 5 of 5: Dangerous", "Level 5 of 5: Dangerous" }),
        CaseName<TextCase>);

} // namespace
} // namespace pyrelle
