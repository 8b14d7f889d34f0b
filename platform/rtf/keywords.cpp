#include "platform/rtf/keywords.h"

#include <array>
#include <cstdint>

namespace pyrelle::rtf::detail {
namespace {

    struct Entry {
        std::string_view name;
        KeywordAction action;
    };

    constexpr Entry kEntries[] = {
#define PYRELLE_RTF_ENTRY(word, what, value)                                                       \
    { #word, { Action::what, static_cast<std::uint16_t>(value) } },
        PYRELLE_RTF_KEYWORDS(PYRELLE_RTF_ENTRY)
#undef PYRELLE_RTF_ENTRY
    };

    constexpr std::size_t kCount = sizeof(kEntries) / sizeof(kEntries[0]);

    // Open addressing over a power of two a few times the keyword count: most lookups take one
    // hash of the word and one comparison.
    constexpr std::size_t kSlots = 1024;
    static_assert(kSlots >= 4 * kCount, "keep the table sparse");

    constexpr std::uint32_t Hash(std::string_view word)
    {
        std::uint32_t h = 2166136261u;
        for (const char c : word)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    constexpr std::array<Entry, kSlots> MakeTable()
    {
        std::array<Entry, kSlots> table {};
        for (const Entry& e : kEntries) {
            std::size_t i = Hash(e.name) & (kSlots - 1);
            while (!table[i].name.empty())
                i = (i + 1) & (kSlots - 1);
            table[i] = e;
        }
        return table;
    }

    constexpr std::array<Entry, kSlots> kTable = MakeTable();

    constexpr bool NamesAreUnique()
    {
        for (std::size_t i = 0; i < kCount; ++i) {
            for (std::size_t j = i + 1; j < kCount; ++j) {
                if (kEntries[i].name == kEntries[j].name)
                    return false;
            }
        }
        return true;
    }
    static_assert(NamesAreUnique(), "a control word has one row");

} // namespace

KeywordAction LookUpKeyword(std::string_view word)
{
    if (word.empty())
        return {};
    for (std::size_t i = Hash(word) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        const Entry& e = kTable[i];
        if (e.name.empty())
            return {};
        if (e.name == word)
            return e.action;
    }
}

} // namespace pyrelle::rtf::detail
