#pragma once

// Texts as JSON, for a std::string or for room made ahead (RoomWriter) alike. In a header so
// that the row writer, which writes millions of values, has them inline.

#include <cstddef>
#include <string>
#include <string_view>

#include "records/text.h"

namespace pyrelle::calc {

enum class ResultKind {
    Number, // digits as the screen writes them (JSON: a number)
    Text, // names, or the medical marker "X" (JSON: a string)
};

} // namespace pyrelle::calc

namespace pyrelle::calc::json {

// What each byte may be: held as it is in a JSON string (printable ASCII but the quote and the
// backslash), a digit, or a byte of a result's number (digits and ".E+-").
enum ByteClass : unsigned char { JsonPlain = 1, Digit = 2, NumberByte = 4 };

struct ByteClasses {
    unsigned char of[256];
};

inline constexpr ByteClasses kByteClasses = [] {
    ByteClasses classes {};
    for (int c = 0x20; c < 0x7F; ++c)
        classes.of[c] = JsonPlain;
    classes.of[static_cast<unsigned char>('"')] = 0;
    classes.of[static_cast<unsigned char>('\\')] = 0;
    for (int c = '0'; c <= '9'; ++c)
        classes.of[c] |= Digit | NumberByte;
    for (char c : { '.', 'E', '+', '-' })
        classes.of[static_cast<unsigned char>(c)] |= NumberByte;
    return classes;
}();

inline unsigned char ClassOf(char c) { return kByteClasses.of[static_cast<unsigned char>(c)]; }

// `text` as a JSON string; runs of plain bytes go in one step, and bytes that are not UTF-8
// become U+FFFD.
template <typename Out> void AppendString(Out& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = i;
        while (run < text.size() && (ClassOf(text[run]) & JsonPlain))
            ++run;
        if (run > i) {
            out += text.substr(i, run - i);
            i = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out += std::string_view("\\ufffd");
                ++i;
            } else {
                out += text.substr(i, length);
                i += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += std::string_view("\\n");
        } else if (c == '\t') {
            out += std::string_view("\\t");
        } else if (c == '\r') {
            out += std::string_view("\\r");
        } else {
            out += std::string_view("\\u00");
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        ++i;
    }
    out += '"';
}

// A result text as JSON: a number (".5" written "0.5"), null for the empty text, or a string.
template <typename Out> void AppendValue(Out& out, std::string_view text, ResultKind kind)
{
    if (text.empty()) {
        out += std::string_view("null");
        return;
    }
    if (kind == ResultKind::Text) {
        AppendString(out, text);
        return;
    }
    // The screens' digits, as JSON spells numbers: "0" before a leading point, and an exponent
    // ("1.5E+20") as it is.
    std::string_view digits = text;
    const bool negative = digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    // Digits, points, "E" and signs only, with at least one digit; anything else is a string.
    unsigned char every = NumberByte;
    unsigned char any = 0;
    for (char c : digits) {
        const unsigned char classes = ClassOf(c);
        every &= classes;
        any |= classes;
    }
    if (digits.empty() || !(every & NumberByte) || !(any & Digit)) {
        AppendString(out, text);
        return;
    }
    if (negative)
        out += '-';
    if (digits.front() == '.')
        out += '0';
    out += digits;
}

} // namespace pyrelle::calc::json
