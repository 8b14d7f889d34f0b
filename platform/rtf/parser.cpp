#include "platform/rtf/parser.h"

#include "platform/rtf/document_builder.h"

#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace pyrelle::rtf::detail {
namespace {

    // Bytes that may be copied to the text as they are: printable ASCII but the three that
    // RTF reserves.
    constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> t {};
        for (int c = 0x20; c < 0x7F; ++c)
            t[c] = c != '{' && c != '}' && c != '\\';
        return t;
    }();

    constexpr bool IsLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
    constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    int HexValue(unsigned char c)
    {
        if (IsDigit(c))
            return c - '0';
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            return (c | 0x20) - 'a' + 10;
        return -1;
    }

    // RTF allows 32 letters to a control word.
    constexpr std::ptrdiff_t kMaxWordLength = 32;
    // Word's limit for lengths: 22 inches, in twips.
    constexpr int kMaxTwips = 31680;
    constexpr int kMaxFonts = 4096;
    constexpr int kMaxColors = 4096;
    constexpr int kMaxCells = 64;
    constexpr qsizetype kMaxInstruction = 8192;

    int Twips(int value) { return std::clamp(value, -kMaxTwips, kMaxTwips); }
    std::int16_t ColorIndex(int value)
    {
        return static_cast<std::int16_t>(std::clamp(value, 0, kMaxColors));
    }

    // The fields that the rows' values name, in the order of their enumerations.
    constexpr std::int16_t CharProps::*kCharColors[] = {
        &CharProps::foreground,
        &CharProps::background,
    };
    constexpr std::int32_t ParaProps::*kParaLengths[] = {
        &ParaProps::leftIndent,
        &ParaProps::rightIndent,
        &ParaProps::firstIndent,
        &ParaProps::spaceBefore,
        &ParaProps::spaceAfter,
        &ParaProps::lineSpacing,
    };
    constexpr std::uint8_t ParaProps::*kParaSwitches[] = {
        &ParaProps::lineMultiple,
        &ParaProps::inTable,
        &ParaProps::pageBreakBefore,
    };
    static_assert(std::size(kCharColors) == static_cast<std::size_t>(CharColor::Background) + 1);
    static_assert(std::size(kParaLengths) == static_cast<std::size_t>(ParaLength::LineSpacing) + 1);
    static_assert(
        std::size(kParaSwitches) == static_cast<std::size_t>(ParaSwitch::PageBreakBefore) + 1);

} // namespace

QString HyperlinkTarget(const QString& instruction)
{
    // Field instructions are words separated by blanks; quoted words may hold blanks, and
    // within quotes a doubled backslash stands for one.
    QStringList words;
    QList<bool> quoted;
    const qsizetype n = instruction.size();
    for (qsizetype i = 0; i < n;) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (instruction[i] == QLatin1Char('"')) {
            ++i;
            while (i < n && instruction[i] != QLatin1Char('"')) {
                if (instruction[i] == QLatin1Char('\\') && i + 1 < n
                    && (instruction[i + 1] == QLatin1Char('\\')
                        || instruction[i + 1] == QLatin1Char('"')))
                    ++i;
                word.append(instruction[i++]);
            }
            ++i;
            words.append(word);
            quoted.append(true);
        } else {
            while (i < n && !instruction[i].isSpace() && instruction[i] != QLatin1Char('"'))
                word.append(instruction[i++]);
            words.append(word);
            quoted.append(false);
        }
    }
    if (words.isEmpty() || quoted[0]
        || words[0].compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString address;
    QString location;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (!quoted[i] && w.size() == 2 && w[0] == QLatin1Char('\\')) {
            const QChar sw = w[1].toLower();
            if (sw == QLatin1Char('l') && i + 1 < words.size())
                location = words[++i];
            else if ((sw == QLatin1Char('o') || sw == QLatin1Char('t')) && i + 1 < words.size())
                ++i; // screen tip or target frame
            continue;
        }
        if (address.isEmpty())
            address = w;
    }
    if (!location.isEmpty())
        address += QLatin1Char('#') + location;
    return address.trimmed();
}

Parser::Parser(QByteArrayView data, double dpi)
    : p_(reinterpret_cast<const unsigned char*>(data.data()))
    , end_(reinterpret_cast<const unsigned char*>(data.data()) + data.size())
    , dpi_(dpi)
{
    stack_.reserve(64);
}

Damage Parser::Read(QTextDocument& doc)
{
    DocumentBuilder builder(doc, dpi_, tables_, row_.definition);
    out_ = &builder;
    while (p_ < end_) {
        const unsigned char c = *p_;
        if (stack_.empty()) {
            // Before the document's group, or after it closed: only blanks belong here.
            if (c == '{' && !rootClosed_) {
                ++p_;
                stack_.push_back(Group {});
                continue;
            }
            if (c <= ' ') {
                ++p_;
                continue;
            }
            Damaged(Damage::ExtraBrace);
            stack_.push_back(rootState_);
            if (c == '}') {
                ++p_;
                continue;
            }
        }
        if (c == '{') {
            ++p_;
            OpenGroup();
        } else if (c == '}') {
            ++p_;
            CloseGroup();
        } else if (c == '\\') {
            ++p_;
            ControlSequence();
        } else {
            Text();
        }
    }
    if (!stack_.empty() && !rootClosed_)
        Damaged(Damage::Unclosed);
    else if (!stack_.empty())
        Damaged(Damage::ExtraBrace);
    if (!stack_.empty())
        DropHalfCharacter();
    const Group& last = stack_.empty() ? rootState_ : stack_.back();
    out_->Finish(last.para, last.chars);
    out_ = nullptr;
    return damage_;
}

void Parser::OpenGroup()
{
    skip_ = 0;
    starred_ = false;
    decoder_.AbandonCharacter(); // a multi-byte character does not span a brace
    if (static_cast<int>(stack_.size()) >= kMaxDepth) {
        Damaged(Damage::TooDeep);
        SkipGroupBytes();
        return;
    }
    stack_.push_back(stack_.back());
    Top().kind = Kind::Plain;
}

void Parser::CloseGroup()
{
    skip_ = 0;
    starred_ = false;
    decoder_.AbandonCharacter();
    Group& g = Top();
    if (g.dest == Dest::FontTable)
        CommitFont();
    switch (g.kind) {
    case Kind::FontTable:
        resolvedFont_ = -2;
        out_->ForgetFormats();
        break;
    case Kind::ColorTable:
        if (color_.given)
            CommitColor();
        out_->ForgetFormats();
        break;
    case Kind::Field:
        if (!fields_.empty())
            fields_.pop_back();
        break;
    case Kind::FieldInstruction:
        if (!fields_.empty()) {
            const QString target = HyperlinkTarget(fields_.back().instruction);
            if (!target.isEmpty()) {
                tables_.links.push_back(target);
                fields_.back().link = static_cast<int>(tables_.links.size());
            }
        }
        break;
    case Kind::Plain:
        break;
    }
    if (stack_.size() == 1) {
        rootState_ = stack_.back();
        rootClosed_ = true;
    }
    stack_.pop_back();
    charsChanged_ = true;
}

bool Parser::SkipGroupBytes()
{
    // Skipped content needs no state: only braces, escapes and binary blocks matter.
    long long depth = 1;
    while (p_ < end_) {
        const unsigned char c = *p_++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\') {
            if (p_ == end_)
                break;
            if (!IsLetter(*p_)) {
                ++p_; // an escaped brace or backslash is no group delimiter
                continue;
            }
            const unsigned char* word = p_;
            while (p_ < end_ && IsLetter(*p_))
                ++p_;
            const bool isBin = p_ - word == 3
                && std::string_view(reinterpret_cast<const char*>(word), 3) == "bin";
            long long count = 0;
            while (p_ < end_ && IsDigit(*p_)) {
                count = std::min(count * 10 + (*p_ - '0'), 1LL << 40);
                ++p_;
            }
            if (p_ < end_ && *p_ == ' ')
                ++p_;
            if (isBin) {
                if (count > end_ - p_) {
                    Damaged(Damage::CutOff);
                    p_ = end_;
                    return false;
                }
                p_ += count;
            }
        }
    }
    Damaged(Damage::Unclosed);
    return false;
}

void Parser::SkipGroup()
{
    starred_ = false;
    if (SkipGroupBytes()) {
        if (stack_.size() == 1) {
            rootState_ = stack_.back();
            rootClosed_ = true;
        }
        stack_.pop_back();
        charsChanged_ = true;
    }
}

void Parser::Text()
{
    if (skip_ > 0 || decoder_.MidCharacter()) {
        const unsigned char c = *p_++;
        if (c == '\r' || c == '\n')
            return;
        if (skip_ > 0)
            --skip_;
        else
            EmitByte(c);
        return;
    }
    const unsigned char* start = p_;
    while (p_ < end_ && kPlain[*p_])
        ++p_;
    if (p_ != start) {
        EmitAscii(reinterpret_cast<const char*>(start), p_ - start);
        return;
    }
    const unsigned char c = *p_++;
    if (c == '\r' || c == '\n')
        return;
    if (c == '\t')
        EmitChar(u'\t');
    else if (c >= 0x80)
        EmitByte(c);
    else
        Damaged(Damage::Junk);
}

void Parser::ControlSequence()
{
    if (p_ == end_) {
        Damaged(Damage::CutOff);
        return;
    }
    const unsigned char c = *p_;
    if (!IsLetter(c)) {
        ++p_;
        if (c == '\'') {
            HexEscape();
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        Symbol(c);
        return;
    }
    const unsigned char* word = p_;
    while (p_ < end_ && IsLetter(*p_))
        ++p_;
    const std::ptrdiff_t length = p_ - word;
    bool negative = false;
    if (p_ + 1 < end_ && *p_ == '-' && IsDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    bool hasParam = false;
    long long value = 0;
    while (p_ < end_ && IsDigit(*p_)) {
        hasParam = true;
        value = std::min(value * 10 + (*p_ - '0'), static_cast<long long>(INT_MAX));
        ++p_;
    }
    if (p_ < end_ && *p_ == ' ')
        ++p_;
    const int param = static_cast<int>(negative ? -value : value);
    const KeywordAction kw = length <= kMaxWordLength
        ? LookUpKeyword(std::string_view(reinterpret_cast<const char*>(word), length))
        : KeywordAction {};
    if (kw.action == Action::SkipBinary) {
        // Binary data: skipped whole, even when it stands in for a \uN character.
        const long long count = std::max(0, param);
        if (count > end_ - p_) {
            Damaged(Damage::CutOff);
            p_ = end_;
        } else {
            p_ += count;
        }
        if (skip_ > 0)
            --skip_;
        return;
    }
    if (skip_ > 0) {
        --skip_;
        return;
    }
    ControlWord(kw, hasParam, param);
}

void Parser::HexEscape()
{
    if (end_ - p_ < 2) {
        Damaged(Damage::CutOff);
        p_ = end_;
        return;
    }
    const int hi = HexValue(p_[0]);
    const int lo = HexValue(p_[1]);
    if (hi < 0 || lo < 0)
        return; // not an escape after all; the characters are read as text
    p_ += 2;
    if (skip_ > 0) {
        --skip_;
        return;
    }
    EmitByte(static_cast<unsigned char>(hi * 16 + lo));
}

void Parser::Symbol(unsigned char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        EmitChar(c);
        break;
    case '~':
        EmitChar(0x00A0);
        break;
    case '-':
        EmitChar(0x00AD);
        break;
    case '_':
        EmitChar(0x2011);
        break;
    case '*':
        starred_ = true;
        break;
    case '\r':
    case '\n':
        EndBlock(BlockEnd::Paragraph);
        break;
    case '\t':
        EmitChar(u'\t');
        break;
    default:
        break;
    }
}

void Parser::SetCharFlags(unsigned clear, unsigned set)
{
    Top().chars.ReplaceFlags(clear, set);
    charsChanged_ = true;
}

void Parser::ControlWord(KeywordAction kw, bool hasParam, int param)
{
    if (kw.action == Action::Special) {
        SpecialWord(static_cast<Special>(kw.value), std::exchange(starred_, false), param);
        return;
    }
    if (std::exchange(starred_, false)) {
        SkipGroup();
        return;
    }
    switch (kw.action) {
    case Action::Ignore:
    case Action::SkipBinary: // handled with the other bytes of the control word
        return;
    case Action::SkipGroup:
        SkipGroup();
        return;
    case Action::InsertChar:
        EmitChar(kw.value);
        return;
    case Action::SetCharFlag:
    case Action::ClearCharFlag:
    case Action::SetScript:
    case Action::ResetChars:
    case Action::SetFontSize:
    case Action::SetCharColor:
        CharacterWord(kw, hasParam, param);
        return;
    case Action::ResetPara:
    case Action::SetParaLength:
    case Action::SetParaSwitch:
    case Action::SetAlign:
    case Action::SetDirection:
    case Action::SetOutlineLevel:
        ParagraphWord(kw, hasParam, param);
        return;
    case Action::EndBlock:
        EndBlock(static_cast<BlockEnd>(kw.value));
        return;
    case Action::SetCodePage:
    case Action::SetFontFamily:
    case Action::SetColorComponent:
        TablesWord(kw, param);
        return;
    case Action::SetRowAlign:
    case Action::TargetTableBorder:
    case Action::TargetParaBorder:
    case Action::SetBorderStyle:
        RowWord(kw);
        return;
    case Action::Special:
        return; // handled above
    }
}

// The properties of the characters.
void Parser::CharacterWord(KeywordAction kw, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    Group& g = Top();
    switch (kw.action) {
    case Action::SetCharFlag:
        SetCharFlags(kw.value, on ? kw.value : 0);
        return;
    case Action::ClearCharFlag:
        SetCharFlags(kw.value, 0);
        return;
    case Action::SetScript:
        SetCharFlags(CharProps::Superscript | CharProps::Subscript, kw.value);
        return;
    case Action::ResetChars: {
        const int link = g.chars.link;
        g.chars = CharProps {};
        g.chars.font = defaultFont_;
        g.chars.link = link;
        charsChanged_ = true;
        return;
    }
    case Action::SetFontSize:
        // Half-points; Word's range is 1 to 1638 points.
        g.chars.halfPoints = static_cast<std::int16_t>(hasParam ? std::clamp(param, 2, 3276) : 24);
        charsChanged_ = true;
        return;
    case Action::SetCharColor:
        g.chars.*kCharColors[kw.value] = ColorIndex(param);
        charsChanged_ = true;
        return;
    default:
        return;
    }
}

// The properties of the paragraph.
void Parser::ParagraphWord(KeywordAction kw, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    Group& g = Top();
    switch (kw.action) {
    case Action::ResetPara:
        g.para = ParaProps {};
        return;
    case Action::SetParaLength:
        g.para.*kParaLengths[kw.value] = Twips(param);
        return;
    case Action::SetParaSwitch:
        g.para.*kParaSwitches[kw.value] = on;
        return;
    case Action::SetAlign:
        g.para.align = static_cast<std::uint8_t>(kw.value);
        return;
    case Action::SetDirection:
        g.para.rightToLeft = static_cast<std::uint8_t>(kw.value);
        return;
    case Action::SetOutlineLevel:
        g.para.outlineLevel = static_cast<std::int8_t>(param >= 0 && param <= 8 ? param : -1);
        return;
    default:
        return;
    }
}

// The document's code page and the entries of its font and colour tables.
void Parser::TablesWord(KeywordAction kw, int param)
{
    switch (kw.action) {
    case Action::SetCodePage:
        if (kw.value == 0 && param <= 0)
            return; // \ansicpg without a code page
        documentCodePage_ = kw.value != 0 ? kw.value : param;
        resolvedFont_ = -2;
        return;
    case Action::SetFontFamily:
        font_.entry.hint = static_cast<QFont::StyleHint>(kw.value);
        return;
    case Action::SetColorComponent:
        color_.rgb[kw.value] = std::clamp(param, 0, 255);
        color_.given = true;
        return;
    default:
        return;
    }
}

// The definition of the table row to come.
void Parser::RowWord(KeywordAction kw)
{
    switch (kw.action) {
    case Action::SetRowAlign:
        row_.definition.align = static_cast<std::uint8_t>(kw.value);
        return;
    case Action::TargetTableBorder:
        row_.borderTarget = true;
        return;
    case Action::TargetParaBorder:
        row_.borderTarget = false; // a paragraph's border, not the table's
        return;
    case Action::SetBorderStyle:
        if (row_.borderTarget)
            row_.definition.bordered = true;
        return;
    default:
        return;
    }
}

void Parser::SpecialWord(Special word, bool starred, int param)
{
    using S = Special;
    Group& g = Top();
    switch (word) {
    case S::FieldInstruction:
        if (fields_.empty() || g.dest == Dest::FieldInstruction || g.kind != Kind::Plain) {
            SkipGroup();
        } else {
            g.dest = Dest::FieldInstruction;
            g.kind = Kind::FieldInstruction;
        }
        return;
    case S::UnicodeText:
        g.dest = g.outerDest;
        return;
    default:
        if (starred) {
            SkipGroup();
            return;
        }
        break;
    }

    switch (word) {
    case S::DefaultFont:
    case S::UnicodeSkip:
    case S::Unicode:
        DocumentWord(word, param);
        break;
    case S::FontTable:
    case S::ColorTable:
    case S::Field:
    case S::FieldResult:
    case S::UnicodeAlternatives:
        DestinationWord(word);
        break;
    case S::Font:
    case S::FontCharset:
    case S::FontCodePage:
        FontWord(word, param);
        break;
    case S::RowDefaults:
    case S::CellEdge:
    case S::RowLeft:
    case S::RowGap:
        TableWord(word, param);
        break;
    case S::FieldInstruction:
    case S::UnicodeText:
        break; // handled above
    }
}

// The document's default font, and Unicode.
void Parser::DocumentWord(Special word, int param)
{
    using S = Special;
    Group& g = Top();
    switch (word) {
    case S::DefaultFont:
        defaultFont_ = param;
        if (g.chars.font < 0) {
            g.chars.font = param;
            charsChanged_ = true;
        }
        break;
    case S::UnicodeSkip:
        g.uc = static_cast<unsigned char>(std::clamp(param, 0, 16));
        break;
    case S::Unicode:
        EmitUnicode(param);
        skip_ = g.uc;
        break;
    default:
        break;
    }
}

// Destinations that hold text.
void Parser::DestinationWord(Special word)
{
    using S = Special;
    Group& g = Top();
    switch (word) {
    // A group plays one part: a second destination word in it is ignored, so that what the
    // group's closing undoes always matches what its opening did.
    case S::FontTable:
        if (g.kind != Kind::Plain)
            break;
        g.dest = Dest::FontTable;
        g.kind = Kind::FontTable;
        font_.open = false;
        break;
    case S::ColorTable:
        if (g.kind != Kind::Plain)
            break;
        g.dest = Dest::ColorTable;
        g.kind = Kind::ColorTable;
        tables_.colors.clear();
        color_ = PendingColor {};
        break;
    case S::Field:
        if (g.kind != Kind::Plain)
            break;
        g.kind = Kind::Field;
        fields_.push_back({});
        break;
    case S::FieldResult:
        if (!fields_.empty() && fields_.back().link != 0) {
            g.chars.link = fields_.back().link;
            charsChanged_ = true;
        }
        break;
    case S::UnicodeAlternatives:
        // Holds the same text twice: in the code page, then in Unicode under \ud.
        g.outerDest = g.dest;
        g.dest = Dest::Discard;
        break;
    default:
        break;
    }
}

// Font table, or the font of the text.
void Parser::FontWord(Special word, int param)
{
    using S = Special;
    Group& g = Top();
    switch (word) {
    case S::Font:
        if (g.dest == Dest::FontTable) {
            StartFont(param);
        } else if (g.chars.font != param) {
            g.chars.font = param;
            charsChanged_ = true;
        }
        break;
    case S::FontCharset:
        if (g.dest == Dest::FontTable && font_.open) {
            font_.entry.codePage = CodePageForCharset(param);
            if (param == 2 && font_.entry.symbols == SymbolSet::None)
                font_.entry.symbols = SymbolSet::Symbol;
        }
        break;
    case S::FontCodePage:
        if (g.dest == Dest::FontTable && font_.open && param > 0)
            font_.entry.codePage = param;
        break;
    default:
        break;
    }
}

// Tables.
void Parser::TableWord(Special word, int param)
{
    using S = Special;
    switch (word) {
    case S::RowDefaults:
        row_ = TableRow {};
        break;
    case S::CellEdge:
        if (static_cast<int>(row_.definition.cellRightEdges.size()) < kMaxCells)
            row_.definition.cellRightEdges.push_back(std::clamp(param, -kMaxTwips, 4 * kMaxTwips));
        break;
    case S::RowLeft:
        row_.definition.left = Twips(param);
        break;
    case S::RowGap:
        row_.definition.gap = Twips(param);
        break;
    default:
        break;
    }
}

void Parser::EndBlock(BlockEnd how)
{
    const Group& g = Top();
    if (g.dest != Dest::Body)
        return;
    DropHalfCharacter();
    decoder_.AbandonCharacter();
    switch (how) {
    case BlockEnd::Paragraph:
        out_->EndParagraph(g.para, g.chars);
        break;
    case BlockEnd::Page:
        out_->EndPage(g.para, g.chars);
        break;
    case BlockEnd::Cell:
        out_->EndCell(g.para, g.chars);
        break;
    case BlockEnd::Row:
        out_->EndRow(g.para, g.chars);
        break;
    case BlockEnd::NestedRow: {
        // Nested tables are flattened: each inner row is a paragraph of the outer cell.
        ParaProps para = g.para;
        para.inTable = 1;
        out_->EndParagraph(para, g.chars);
        break;
    }
    }
}

void Parser::ResolveFont()
{
    const int font = Top().chars.font;
    if (font == resolvedFont_)
        return;
    resolvedFont_ = font;
    const FontEntry* entry = tables_.Font(font);
    symbols_ = entry ? entry->symbols : SymbolSet::None;
    decoder_.SetCodePage(entry && entry->codePage > 0 ? entry->codePage : documentCodePage_);
}

void Parser::DropHalfCharacter()
{
    // The first half of a surrogate pair whose second half never came.
    if (!highSurrogate_)
        return;
    highSurrogate_ = 0;
    const Group& g = Top();
    if (g.dest == Dest::Body && !g.chars.Has(CharProps::Hidden)) {
        PrepareBody();
        out_->AppendChar(0xFFFD);
    }
}

void Parser::PrepareBody()
{
    if (!out_->ParagraphBegun())
        out_->BeginParagraph(Top().para, Top().chars);
    if (charsChanged_) {
        out_->SetCharProps(Top().chars);
        charsChanged_ = false;
    }
}

void Parser::EmitAscii(const char* s, qsizetype n)
{
    Group& g = Top();
    switch (g.dest) {
    case Dest::Body:
        if (g.chars.Has(CharProps::Hidden))
            return;
        DropHalfCharacter();
        ResolveFont();
        PrepareBody();
        if (symbols_ != SymbolSet::None) {
            for (qsizetype i = 0; i < n; ++i)
                out_->AppendChar(SymbolCharacter(symbols_, static_cast<unsigned char>(s[i])));
        } else {
            out_->AppendLatin1(s, n);
        }
        return;
    case Dest::Discard:
        return;
    case Dest::FontTable:
        for (qsizetype i = 0; i < n; ++i) {
            if (s[i] == ';')
                CommitFont();
            else if (font_.open && font_.entry.name.size() < 256)
                font_.entry.name.append(QLatin1Char(s[i]));
        }
        return;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < n; ++i) {
            if (s[i] == ';')
                CommitColor();
        }
        return;
    case Dest::FieldInstruction:
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxInstruction)
            fields_.back().instruction.append(QLatin1StringView(s, n));
        return;
    }
}

void Parser::EmitChar(char16_t c)
{
    Group& g = Top();
    if (decoder_.MidCharacter())
        decoder_.AbandonCharacter();
    DropHalfCharacter();
    switch (g.dest) {
    case Dest::Body:
        if (g.chars.Has(CharProps::Hidden))
            return;
        PrepareBody();
        out_->AppendChar(c);
        return;
    case Dest::FontTable:
        if (font_.open && font_.entry.name.size() < 256)
            font_.entry.name.append(QChar(c));
        return;
    case Dest::FieldInstruction:
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxInstruction)
            fields_.back().instruction.append(QChar(c));
        return;
    case Dest::Discard:
    case Dest::ColorTable:
        return;
    }
}

void Parser::EmitByte(unsigned char b)
{
    Group& g = Top();
    switch (g.dest) {
    case Dest::Body:
        if (g.chars.Has(CharProps::Hidden))
            return;
        DropHalfCharacter();
        ResolveFont();
        PrepareBody();
        if (symbols_ != SymbolSet::None)
            out_->AppendChar(SymbolCharacter(symbols_, b));
        else
            decoder_.Put(b, out_->RunText());
        return;
    case Dest::FontTable:
        if (!font_.open)
            return;
        if (b == ';') {
            CommitFont();
            return;
        }
        decoder_.SetCodePage(font_.entry.codePage > 0 ? font_.entry.codePage : documentCodePage_);
        resolvedFont_ = -2;
        scratch_.truncate(0);
        decoder_.Put(b, scratch_);
        if (font_.entry.name.size() < 256)
            font_.entry.name.append(scratch_);
        return;
    case Dest::FieldInstruction:
        ResolveFont();
        scratch_.truncate(0);
        decoder_.Put(b, scratch_);
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxInstruction)
            fields_.back().instruction.append(scratch_);
        return;
    case Dest::Discard:
    case Dest::ColorTable:
        return;
    }
}

void Parser::EmitUnicode(int value)
{
    // \uN is a signed 16-bit number: negative values stand for code units above 0x7FFF.
    long cp = value < 0 ? value + 65536L : value;
    if (cp < 0 || cp > 0x10FFFF)
        cp = 0xFFFD;
    if (cp >= 0xF020 && cp <= 0xF0FF && Top().dest == Dest::Body) {
        // Word writes symbol-font glyphs as private-use characters.
        ResolveFont();
        if (symbols_ != SymbolSet::None)
            cp = SymbolCharacter(symbols_, static_cast<unsigned char>(cp - 0xF000));
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        DropHalfCharacter();
        highSurrogate_ = static_cast<char16_t>(cp);
        return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
        const char16_t high = std::exchange(highSurrogate_, 0);
        if (!high) {
            EmitChar(0xFFFD);
            return;
        }
        // Both halves go out together so that no half is ever shown alone.
        Group& g = Top();
        if (g.dest == Dest::Body && !g.chars.Has(CharProps::Hidden)) {
            PrepareBody();
            out_->AppendChar(high);
            out_->AppendChar(static_cast<char16_t>(cp));
        }
        return;
    }
    if (cp > 0xFFFF) {
        Group& g = Top();
        DropHalfCharacter();
        if (g.dest == Dest::Body && !g.chars.Has(CharProps::Hidden)) {
            PrepareBody();
            const char32_t u = static_cast<char32_t>(cp);
            out_->AppendChar(static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10)));
            out_->AppendChar(static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF)));
        }
        return;
    }
    EmitChar(static_cast<char16_t>(cp));
}

void Parser::StartFont(int number)
{
    CommitFont();
    font_.open = true;
    font_.number = number;
    font_.entry = FontEntry {};
}

void Parser::CommitFont()
{
    if (!font_.open)
        return;
    font_.open = false;
    font_.entry.name = font_.entry.name.trimmed();
    if (font_.entry.name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
        font_.entry.symbols = SymbolSet::Wingdings;
    else if (font_.entry.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        font_.entry.symbols = SymbolSet::Symbol;
    if (static_cast<int>(tables_.fonts.size()) < kMaxFonts || tables_.fonts.count(font_.number))
        tables_.fonts[font_.number] = font_.entry;
    resolvedFont_ = -2;
}

void Parser::CommitColor()
{
    if (static_cast<int>(tables_.colors.size()) < kMaxColors)
        tables_.colors.push_back(
            color_.given ? QColor(color_.rgb[0], color_.rgb[1], color_.rgb[2]) : QColor());
    color_ = PendingColor {};
}

} // namespace pyrelle::rtf::detail
