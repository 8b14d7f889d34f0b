#pragma once

// The small rules about text that every part of pyrelle-calc shares: what a number looks like,
// which blanks are ignored, and how a bad value is quoted back to the user (short and escaped,
// whatever bytes it holds).

#include <cstddef>
#include <string>
#include <string_view>

namespace pyrelle::calc {

// `text` without the blanks (spaces and tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// The one grammar for readings, on the command line and in CSV alike: an optional minus, then
// digits with at most one decimal point, at least one digit in all ("30", "-5", "22.5", ".5").
// No plus, no exponent, no "nan" or "inf". Blanks around it are the caller's to trim.
bool IsNumberText(std::string_view text);

// A document name as the command line writes it: without the "\" that joins it to the
// program's folder ("\SoccerLow.rtf" → "SoccerLow.rtf").
std::string_view DocumentName(std::string_view name);

// `text` in double quotes for a message: at most `limit` bytes of it, control characters, quotes,
// backslashes and bytes that are not UTF-8 escaped (\n, \t, \0, \", \\, \xNN), and a longer text
// cut with "..." and its length in bytes.
std::string Excerpt(std::string_view text, std::size_t limit = 40);

// How many characters (UTF-8 code points) `text` shows; a byte that is not UTF-8 counts as one.
std::size_t DisplayWidth(std::string_view text);

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it does not start with
// one (an empty text included).
std::size_t Utf8SequenceLength(std::string_view text);

} // namespace pyrelle::calc
