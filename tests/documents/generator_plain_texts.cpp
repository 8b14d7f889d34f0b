#include "generator_plain_texts.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace pyrelle::doctests {

namespace {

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

} // namespace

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

} // namespace pyrelle::doctests
