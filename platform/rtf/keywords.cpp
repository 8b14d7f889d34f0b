#include "platform/rtf/keywords.h"

#include <array>
#include <cstdint>

namespace pyrelle::rtf::detail {
namespace {

    struct Entry {
        std::string_view name;
        Keyword keyword = Keyword::Unknown;
    };

    constexpr Entry kEntries[] = {
#define PYRELLE_RTF_ENTRY(name) { #name, Keyword::k_##name },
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
        std::array<Entry, kSlots> slots {};
        for (const Entry& e : kEntries) {
            std::size_t i = Hash(e.name) & (kSlots - 1);
            while (!slots[i].name.empty())
                i = (i + 1) & (kSlots - 1);
            slots[i] = e;
        }
        return slots;
    }

    constexpr std::array<Entry, kSlots> kTable = MakeTable();

#define PYRELLE_RTF_LIST(name) Keyword::k_##name,
    constexpr Keyword kSkipped[] = { PYRELLE_RTF_SKIPPED_DESTINATIONS(PYRELLE_RTF_LIST) };
    constexpr Keyword kUnderlines[] = { PYRELLE_RTF_UNDERLINES(PYRELLE_RTF_LIST) };
    constexpr Keyword kBorderStyles[] = { PYRELLE_RTF_BORDER_STYLES(PYRELLE_RTF_LIST) };
    constexpr Keyword kTableBorders[] = { PYRELLE_RTF_TABLE_BORDERS(PYRELLE_RTF_LIST) };
#undef PYRELLE_RTF_LIST

    template <std::size_t N> constexpr bool Spans(const Keyword (&list)[N], Keyword kw)
    {
        return kw >= list[0] && kw <= list[N - 1];
    }

} // namespace

KeywordGroup GroupOf(Keyword kw)
{
    // The enumeration lists each group's keywords one after the other.
    if (Spans(kSkipped, kw))
        return KeywordGroup::SkippedDestination;
    if (Spans(kUnderlines, kw))
        return KeywordGroup::Underline;
    if (Spans(kBorderStyles, kw))
        return KeywordGroup::BorderStyle;
    if (Spans(kTableBorders, kw))
        return KeywordGroup::TableBorder;
    return KeywordGroup::Other;
}

Keyword LookUpKeyword(std::string_view word)
{
    if (word.empty())
        return Keyword::Unknown;
    for (std::size_t i = Hash(word) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        const Entry& e = kTable[i];
        if (e.name.empty())
            return Keyword::Unknown;
        if (e.name == word)
            return e.keyword;
    }
}

} // namespace pyrelle::rtf::detail
