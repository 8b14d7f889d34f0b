// The formatting state an RTF group carries, and the tables it refers to.
#pragma once

#include "platform/rtf/code_pages.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace pyrelle::rtf::detail {

// Character formatting. Plain data, compared and hashed byte by byte: keep it free of padding.
struct CharProps {
    enum Flag : std::uint16_t {
        Bold = 1 << 0,
        Italic = 1 << 1,
        Underline = 1 << 2,
        Strike = 1 << 3,
        Superscript = 1 << 4,
        Subscript = 1 << 5,
        AllCaps = 1 << 6,
        SmallCaps = 1 << 7,
        Hidden = 1 << 8,
    };
    std::int32_t font = -1; // font number (\f), looked up in the font table
    std::int32_t link = 0; // 1-based index into the hyperlink targets; 0 is no link
    std::int16_t halfPoints = 24; // \fs: RTF's default size is 12 points
    std::int16_t foreground = 0; // colour table index; 0 is automatic
    std::int16_t background = 0;
    std::uint16_t flags = 0;

    bool Has(Flag f) const { return (flags & f) != 0; }
    // Clears the flags in `clear`, then sets those in `set`.
    void ReplaceFlags(unsigned clear, unsigned set)
    {
        flags = static_cast<std::uint16_t>((flags & ~clear) | set);
    }
    bool operator==(const CharProps& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    bool operator!=(const CharProps& o) const { return !(*this == o); }
};
static_assert(sizeof(CharProps) == 16, "CharProps must have no padding");

// Paragraph formatting; lengths in twips.
struct ParaProps {
    enum Align : std::uint8_t { Left, Center, Right, Justify };
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0;
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t lineSpacing = 0; // \sl: 0 is single spacing
    std::uint8_t align = Left;
    std::uint8_t lineMultiple = 0; // \slmult1: \sl is a multiple of single spacing
    std::uint8_t inTable = 0;
    std::uint8_t rightToLeft = 0;
    std::uint8_t pageBreakBefore = 0;
    std::int8_t outlineLevel = -1;
    std::uint8_t unused[2] = {};

    bool operator==(const ParaProps& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    bool operator!=(const ParaProps& o) const { return !(*this == o); }
};
static_assert(sizeof(ParaProps) == 32, "ParaProps must have no padding");

struct BytesHash {
    template <typename T> std::size_t operator()(const T& value) const
    {
        // FNV-1a over the object's bytes; the structs above have no padding.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        std::size_t h = 1469598103934665603ull;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
    SymbolSet symbols = SymbolSet::None;
    QFont::StyleHint hint = QFont::AnyStyle;
};

// The document's font, colour and hyperlink tables.
struct Tables {
    std::unordered_map<int, FontEntry> fonts;
    std::vector<QColor> colors; // invalid colour: automatic
    std::vector<QString> links;

    const FontEntry* Font(int number) const
    {
        const auto it = fonts.find(number);
        return it == fonts.end() ? nullptr : &it->second;
    }
    QColor Color(int index) const
    {
        return index > 0 && index < static_cast<int>(colors.size()) ? colors[index] : QColor();
    }
};

// One table row's layout (\trowd ... \cellx).
struct RowDefinition {
    std::vector<int> cellRightEdges; // twips, from \cellx
    int left = 0; // \trleft
    int gap = 0; // \trgaph: half the space between cells
    std::uint8_t align = ParaProps::Left;
    bool bordered = false;
};

} // namespace pyrelle::rtf::detail
