#include "platform/rtf/keywords.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pyrelle::rtf::detail {
namespace {

    using Entry = std::pair<std::string_view, Keyword>;

    constexpr Entry kEntries[] = {
#define PYRELLE_RTF_ENTRY(name) { #name, Keyword::k_##name },
        PYRELLE_RTF_KEYWORDS(PYRELLE_RTF_ENTRY)
#undef PYRELLE_RTF_ENTRY
    };

    constexpr std::size_t kCount = sizeof(kEntries) / sizeof(kEntries[0]);

    const std::array<Entry, kCount>& SortedEntries()
    {
        static const std::array<Entry, kCount> sorted = [] {
            std::array<Entry, kCount> a {};
            std::copy(std::begin(kEntries), std::end(kEntries), a.begin());
            std::sort(a.begin(), a.end(),
                [](const Entry& x, const Entry& y) { return x.first < y.first; });
            return a;
        }();
        return sorted;
    }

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
    const auto& entries = SortedEntries();
    const auto it = std::lower_bound(entries.begin(), entries.end(), word,
        [](const Entry& e, std::string_view w) { return e.first < w; });
    return it != entries.end() && it->first == word ? it->second : Keyword::Unknown;
}

} // namespace pyrelle::rtf::detail
