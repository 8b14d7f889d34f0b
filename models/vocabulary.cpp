#include "models/vocabulary.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

// Every rounding here relies on a float expression being evaluated as a float
// and a double expression as a double (no wider intermediates).
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not be widened");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
    "IEEE 754 single and double are required");

namespace pyrelle {

namespace {

    bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Exponents beyond this are far outside the range of a double either way;
    // capping keeps the arithmetic on them from overflowing.
    constexpr long kExponentCap = 100000;

    // A decimal number taken apart: sign, digits with the point removed, how
    // many of them stood before the point, and the written exponent.
    struct DecimalParts {
        bool negative = false;
        std::string digits;
        long digitsBeforePoint = 0;
        long exponent = 0;
    };

    // Converts the parts to the nearest double (ties to even, as from_chars
    // does); out of range gives ±infinity or ±0.
    double ToDouble(const DecimalParts& parts)
    {
        const double sign = parts.negative ? -1.0 : 1.0;
        const auto firstNonZero = parts.digits.find_first_not_of('0');
        if (firstNonZero == std::string::npos)
            return sign * 0.0;
        // The value is 0.d1d2... × 10^order, d1 the first non-zero digit.
        const long order
            = parts.digitsBeforePoint - static_cast<long>(firstNonZero) + parts.exponent;
        if (order > 400)
            return sign * std::numeric_limits<double>::infinity();
        if (order < -400)
            return sign * 0.0;
        std::string text = "0.";
        text.append(parts.digits, firstNonZero, std::string::npos);
        text += 'e';
        text += std::to_string(order);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        (void)end;
        if (error == std::errc::result_out_of_range)
            value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return sign * value;
    }

    // Reads digits with at most one decimal point from text[i] on, into `parts`; returns the
    // index of the first character that is neither (a second point included).
    std::size_t ReadDigitsAndPoint(std::string_view text, std::size_t i, DecimalParts& parts)
    {
        bool seenPoint = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (IsDigit(c)) {
                parts.digits += c;
                if (!seenPoint)
                    ++parts.digitsBeforePoint;
            } else if (c == '.' && !seenPoint) {
                seenPoint = true;
            } else {
                break;
            }
        }
        return i;
    }

    long AddExponentDigit(long exponent, char digit)
    {
        if (exponent >= kExponentCap)
            return kExponentCap;
        return exponent * 10 + (digit - '0');
    }

    std::size_t WriteZero(bool signPadded, char* out)
    {
        if (!signPadded) {
            out[0] = '0';
            return 1;
        }
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }

    // Rewrites a number that to_chars wrote in scientific form ("-d.ddde+XX",
    // already rounded to its significant digits) as a box text. Works in fixed
    // buffers: it runs for every text a calculation writes.
    std::size_t FormatDecimal(const char* first, const char* last, bool signPadded, char* out)
    {
        const std::string_view text(first, static_cast<std::size_t>(last - first));
        const bool negative = !text.empty() && text.front() == '-';
        const auto ePos = text.find('e');
        char digits[40];
        std::size_t count = 0;
        for (char c : text.substr(0, ePos))
            if (IsDigit(c) && count < sizeof digits)
                digits[count++] = c;
        long exponent = 0;
        bool exponentNegative = false;
        for (char c : text.substr(ePos + 1)) {
            if (c == '-')
                exponentNegative = true;
            else if (IsDigit(c))
                exponent = exponent * 10 + (c - '0');
        }
        if (exponentNegative)
            exponent = -exponent;

        while (count > 1 && digits[count - 1] == '0')
            --count;
        if (count == 1 && digits[0] == '0')
            return WriteZero(signPadded, out);

        // Sign, up to 40 digits, point, zeros after it (fewer than 5) and exponent fit.
        char body[64];
        std::size_t size = 0;
        const auto put = [&](char c) { body[size++] = c; };
        const auto putDigits = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                put(digits[i]);
        };
        if (negative)
            put('-');
        else if (signPadded)
            put(' ');
        if (exponent >= 15 || exponent < -4) {
            put(digits[0]);
            if (count > 1) {
                put('.');
                putDigits(1, count);
            }
            put('E');
            put(exponent < 0 ? '-' : '+');
            const long magnitude = exponent < 0 ? -exponent : exponent;
            if (magnitude < 10)
                put('0');
            char exponentDigits[24];
            const auto [end, error]
                = std::to_chars(exponentDigits, exponentDigits + sizeof exponentDigits, magnitude);
            (void)error;
            for (const char* c = exponentDigits; c != end; ++c)
                put(*c);
        } else if (exponent >= 0) {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (count <= integerDigits) {
                putDigits(0, count);
                for (std::size_t i = count; i < integerDigits; ++i)
                    put('0');
            } else {
                putDigits(0, integerDigits);
                put('.');
                putDigits(integerDigits, count);
            }
        } else {
            // Below 1: the "0" before the point is kept only in the plain form.
            if (!signPadded)
                put('0');
            put('.');
            for (long i = 0; i < -exponent - 1; ++i)
                put('0');
            putDigits(0, count);
        }
        size = std::min(size, NumberText::kCapacity);
        std::memcpy(out, body, size);
        return size;
    }

    // "00" to "99", two digits at a time.
    constexpr std::array<char, 200> kDigitPairs = [] {
        std::array<char, 200> pairs {};
        for (int i = 0; i < 100; ++i) {
            pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
            pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();

    // The decimal digits of `whole` at `to`; returns the end. Shown results have one to three
    // whole digits, written without a loop.
    char* WriteWhole(unsigned long long whole, char* to)
    {
        if (whole < 10) {
            *to = static_cast<char>('0' + whole);
            return to + 1;
        }
        if (whole < 100) {
            std::memcpy(to, &kDigitPairs[2 * whole], 2);
            return to + 2;
        }
        if (whole < 1000) {
            to[0] = static_cast<char>('0' + whole / 100);
            std::memcpy(to + 1, &kDigitPairs[2 * (whole % 100)], 2);
            return to + 3;
        }
        std::size_t count = 1;
        for (unsigned long long rest = whole; rest >= 10; rest /= 10)
            ++count;
        char* const end = to + count;
        char* digit = end;
        do {
            *--digit = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        return end;
    }

    // k / 10 as FormatDecimal writes it, for k not zero: "-3.2", " 84", " .5"
    // (sign-padded) or "0.5" (plain), for |k| below 10^14. Written straight into `out`: a
    // sign, at most 13 whole digits, the point and the tenth.
    std::size_t FormatTenths(long long k, bool signPadded, char* out)
    {
        const bool negative = k < 0;
        unsigned long long whole = negative ? 0ULL - static_cast<unsigned long long>(k)
                                            : static_cast<unsigned long long>(k);
        const auto tenth = static_cast<unsigned>(whole % 10);
        whole /= 10;
        char* to = out;
        if (negative)
            *to++ = '-';
        else if (signPadded)
            *to++ = ' ';
        // Below 1 the "0" before the point is kept only in the plain form.
        if (whole != 0 || !signPadded)
            to = WriteWhole(whole, to);
        if (tenth != 0) {
            *to++ = '.';
            *to++ = static_cast<char>('0' + tenth);
        }
        return static_cast<std::size_t>(to - out);
    }

    // x's text to kSignificant digits through to_chars and FormatDecimal: the values that are
    // not a whole number of tenths. Kept out of line, so that the tenths take no buffer.
    template <typename T>
    [[gnu::noinline]] std::size_t FormatSignificant(T x, bool signPadded, char* out)
    {
        constexpr int kSignificant = std::is_same_v<T, float> ? 7 : 15;
        char buffer[64];
        if constexpr (std::is_same_v<T, double>) {
            // The shortest text that reads back as x. When it has at most 15
            // significant digits it is also x rounded to 15 digits: any decimal
            // of 15 digits or fewer survives the trip through a normal double
            // and back. Much cheaper than rounding to a given precision.
            if (std::fpclassify(x) == FP_NORMAL) {
                const auto [end, error] = std::to_chars(
                    buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
                if (error == std::errc()) {
                    int digitCount = 0;
                    for (const char* c = buffer; c != end && *c != 'e'; ++c)
                        digitCount += IsDigit(*c) ? 1 : 0;
                    if (digitCount <= kSignificant)
                        return FormatDecimal(buffer, end, signPadded, out);
                }
            }
        }
        const auto [end, error] = std::to_chars(
            buffer, buffer + sizeof buffer, x, std::chars_format::scientific, kSignificant - 1);
        if (error != std::errc())
            return 0;
        return FormatDecimal(buffer, end, signPadded, out);
    }

    // Writes x's text into `out` (NumberText::kCapacity bytes); returns its size.
    template <typename T> std::size_t Format(T x, bool signPadded, char* out)
    {
        if (!std::isfinite(x))
            return 0;
        if (x == 0)
            return WriteZero(signPadded, out);
        if constexpr (std::is_same_v<T, double>) {
            // Most results are already rounded to one decimal: k / 10 (at most 15
            // digits) is then x to 15 digits. Written straight from k.
            double tenths = 0;
            if (IsWholeTenths(x, tenths))
                return FormatTenths(static_cast<long long>(tenths), signPadded, out);
        }
        return FormatSignificant(x, signPadded, out);
    }

} // namespace

std::optional<int> LookUpSkyValue(std::string_view name)
{
    for (const auto& entry : kSkyConditions)
        if (entry.name == name)
            return entry.skyValue;
    return std::nullopt;
}

std::optional<double> LookUpTimeValue(std::string_view name)
{
    for (const auto& entry : kTimesOfDay)
        if (entry.name == name)
            return entry.timeValue;
    return std::nullopt;
}

std::optional<SkyCondition> SkyConditionNamed(std::string_view name)
{
    for (const auto& entry : kSkyConditions)
        if (entry.name == name)
            return entry.condition;
    return std::nullopt;
}

std::optional<TimeOfDay> TimeOfDayNamed(std::string_view name)
{
    for (const auto& entry : kTimesOfDay)
        if (entry.name == name)
            return entry.hour;
    return std::nullopt;
}

int SkyValueOf(SkyCondition condition)
{
    for (const auto& entry : kSkyConditions)
        if (entry.condition == condition)
            return entry.skyValue;
    return 0;
}

double TimeValueOf(TimeOfDay hour)
{
    for (const auto& entry : kTimesOfDay)
        if (entry.hour == hour)
            return entry.timeValue;
    return 0;
}

std::string ValueText(SkyCondition condition) { return FormatPlain(SkyValueOf(condition)); }

std::string ValueText(TimeOfDay hour) { return FormatPlain(TimeValueOf(hour)); }

std::optional<SkyCondition> SkyConditionShownAs(std::string_view text)
{
    for (const auto& entry : kSkyConditions)
        if (ValueText(entry.condition) == text)
            return entry.condition;
    return std::nullopt;
}

std::optional<TimeOfDay> TimeOfDayShownAs(std::string_view text)
{
    for (const auto& entry : kTimesOfDay)
        if (ValueText(entry.hour) == text)
            return entry.hour;
    return std::nullopt;
}

std::optional<std::string> SkyBoxText(std::string_view name)
{
    if (const auto value = LookUpSkyValue(name))
        return FormatPlain(*value);
    return std::nullopt;
}

std::optional<std::string> TimeBoxText(std::string_view name)
{
    if (const auto value = LookUpTimeValue(name))
        return FormatPlain(*value);
    return std::nullopt;
}

double CelsiusToFahrenheit(double c) { return c * 1.8 + 32; }

double FahrenheitToCelsius(double f) { return (f - 32) / 1.8; }

namespace {

    // The common case of both readers, exactly: blanks only around the number,
    // an optional sign, digits with at most one ".", no exponent, at most 19
    // digits forming an integer m below 2^53, at most 22 after the point. Then
    // m / 10^k is one correctly rounded division of two exact doubles, the value
    // from_chars gives too. Anything else gives nothing, for the general path.
    std::optional<double> ReadPlainDecimal(
        std::string_view text, bool plusAllowed, bool blanksAreSpaces)
    {
        const auto isBlank
            = [&](char c) { return c == ' ' || (!blanksAreSpaces && (c == '\t' || c == '\n')); };
        std::size_t i = 0;
        std::size_t end = text.size();
        while (i < end && isBlank(text[i]))
            ++i;
        while (end > i && isBlank(text[end - 1]))
            --end;
        bool negative = false;
        if (i < end && (text[i] == '-' || (plusAllowed && text[i] == '+'))) {
            negative = text[i] == '-';
            ++i;
        }
        std::uint64_t mantissa = 0;
        int digits = 0;
        int digitsBeforePoint = -1; // no point
        for (; i < end; ++i) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[i]) - '0');
            if (digit < 10) {
                // Past 19 digits this wraps around; such a text is left to the general path below.
                mantissa = mantissa * 10 + digit;
                ++digits;
            } else if (text[i] == '.' && digitsBeforePoint < 0) {
                digitsBeforePoint = digits;
            } else {
                return std::nullopt;
            }
        }
        const int afterPoint = digitsBeforePoint < 0 ? 0 : digits - digitsBeforePoint;
        if (digits == 0 || digits > 19 || mantissa > (std::uint64_t { 1 } << 53) || afterPoint > 22)
            return std::nullopt;
        static constexpr double kPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
            1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
        const double value = afterPoint == 0
            ? static_cast<double>(mantissa)
            : static_cast<double>(mantissa) / kPowersOfTen[afterPoint];
        return negative ? -value : value;
    }

} // namespace

double ParseLenient(std::string_view text)
{
    if (const auto value = ReadPlainDecimal(text, true, false))
        return *value;

    // Blanks, tabs and line feeds count for nothing, wherever they stand.
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            compact += c;

    DecimalParts parts;
    std::size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
        parts.negative = compact[i] == '-';
        ++i;
    }
    i = ReadDigitsAndPoint(compact, i, parts);
    if (parts.digits.empty())
        return 0;

    // An exponent counts only when it has at least one digit; "5e" reads as 5.
    if (i < compact.size()
        && (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) {
            exponentNegative = compact[j] == '-';
            ++j;
        }
        long exponent = 0;
        bool exponentDigits = false;
        for (; j < compact.size() && IsDigit(compact[j]); ++j) {
            exponent = AddExponentDigit(exponent, compact[j]);
            exponentDigits = true;
        }
        if (exponentDigits)
            parts.exponent = exponentNegative ? -exponent : exponent;
    }
    return ToDouble(parts);
}

std::optional<double> ParseStrict(std::string_view text)
{
    if (const auto value = ReadPlainDecimal(text, false, true))
        return value;

    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    DecimalParts parts;
    std::size_t i = 0;
    if (text[i] == '-') {
        parts.negative = true;
        ++i;
    }
    i = ReadDigitsAndPoint(text, i, parts);
    // Only the end of the text or the exponent may follow the digits.
    if (parts.digits.empty() || (i < text.size() && text[i] != 'E'))
        return std::nullopt;
    if (i < text.size()) {
        // The exponent form the formatters write: "E", a sign, digits.
        ++i;
        if (i >= text.size() || (text[i] != '+' && text[i] != '-'))
            return std::nullopt;
        const bool exponentNegative = text[i] == '-';
        ++i;
        if (i >= text.size())
            return std::nullopt;
        long exponent = 0;
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i]))
                return std::nullopt;
            exponent = AddExponentDigit(exponent, text[i]);
        }
        parts.exponent = exponentNegative ? -exponent : exponent;
    }
    const double value = ToDouble(parts);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

NumberText::NumberText(std::string_view text)
    : size_(static_cast<std::uint8_t>(std::min(text.size(), kCapacity)))
{
    std::memcpy(chars_, text.data(), size_);
}

void WriteSignPadded(double x, NumberText& out)
{
    out.WriteWith([x](char* to) { return Format(x, true, to); });
}

void WriteSignPadded(float x, NumberText& out)
{
    out.WriteWith([x](char* to) { return Format(x, true, to); });
}

NumberText SignPaddedText(double x)
{
    NumberText text;
    WriteSignPadded(x, text);
    return text;
}

NumberText SignPaddedText(float x)
{
    NumberText text;
    WriteSignPadded(x, text);
    return text;
}

NumberText PlainText(double x)
{
    NumberText text;
    text.WriteWith([x](char* to) { return Format(x, false, to); });
    return text;
}

NumberText PlainText(float x)
{
    NumberText text;
    text.WriteWith([x](char* to) { return Format(x, false, to); });
    return text;
}

void WritePlain(int x, NumberText& out)
{
    out.WriteWith([x](char* to) {
        const auto [end, error] = std::to_chars(to, to + NumberText::kCapacity, x);
        (void)error;
        return static_cast<std::size_t>(end - to);
    });
}

NumberText PlainText(int x)
{
    NumberText text;
    WritePlain(x, text);
    return text;
}

std::optional<double> ShownValueByText(double x) { return ParseStrict(SignPaddedText(x).View()); }

std::optional<double> ShownValue(float x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    return ParseStrict(SignPaddedText(x).View());
}

std::string FormatSignPadded(double x) { return SignPaddedText(x).String(); }
std::string FormatSignPadded(float x) { return SignPaddedText(x).String(); }
std::string FormatPlain(double x) { return PlainText(x).String(); }
std::string FormatPlain(float x) { return PlainText(x).String(); }
std::string FormatPlain(int x) { return PlainText(x).String(); }

float NarrowToSingle(double x)
{
    if (std::isnan(x))
        return std::numeric_limits<float>::quiet_NaN();
    // Half a unit in the last place above the largest single: from there on,
    // round-to-nearest gives infinity (the tie goes to the even 2^128).
    const double overflowFrom = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (std::fabs(x) >= overflowFrom)
        return std::copysign(
            std::numeric_limits<float>::infinity(), static_cast<float>(x > 0 ? 1 : -1));
    if (std::fabs(x) > static_cast<double>(FLT_MAX))
        return std::copysign(FLT_MAX, static_cast<float>(x > 0 ? 1 : -1));
    return static_cast<float>(x);
}

} // namespace pyrelle
