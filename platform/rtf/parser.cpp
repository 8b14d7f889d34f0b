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

Damage Parser::read(QTextDocument& doc)
{
    DocumentBuilder builder(doc, dpi_, tables_, row_);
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
            damaged(Damage::ExtraBrace);
            stack_.push_back(rootState_);
            if (c == '}') {
                ++p_;
                continue;
            }
        }
        if (c == '{') {
            ++p_;
            openGroup();
        } else if (c == '}') {
            ++p_;
            closeGroup();
        } else if (c == '\\') {
            ++p_;
            controlSequence();
        } else {
            text();
        }
    }
    if (!stack_.empty() && !rootClosed_)
        damaged(Damage::Unclosed);
    else if (!stack_.empty())
        damaged(Damage::ExtraBrace);
    if (!stack_.empty())
        dropHalfCharacter();
    const Group& last = stack_.empty() ? rootState_ : stack_.back();
    out_->finish(last.para, last.chars);
    out_ = nullptr;
    return damage_;
}

void Parser::openGroup()
{
    skip_ = 0;
    starred_ = false;
    decoder_.abandonCharacter(); // a multi-byte character does not span a brace
    if (static_cast<int>(stack_.size()) >= kMaxDepth) {
        damaged(Damage::TooDeep);
        skipGroupBytes();
        return;
    }
    stack_.push_back(stack_.back());
    top().kind = Kind::Plain;
}

void Parser::closeGroup()
{
    skip_ = 0;
    starred_ = false;
    decoder_.abandonCharacter();
    Group& g = top();
    if (g.dest == Dest::FontTable)
        commitFont();
    switch (g.kind) {
    case Kind::FontTable:
        resolvedFont_ = -2;
        out_->forgetFormats();
        break;
    case Kind::ColorTable:
        if (colorGiven_)
            commitColor();
        out_->forgetFormats();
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

bool Parser::skipGroupBytes()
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
                    damaged(Damage::CutOff);
                    p_ = end_;
                    return false;
                }
                p_ += count;
            }
        }
    }
    damaged(Damage::Unclosed);
    return false;
}

void Parser::skipGroup()
{
    starred_ = false;
    if (skipGroupBytes()) {
        if (stack_.size() == 1) {
            rootState_ = stack_.back();
            rootClosed_ = true;
        }
        stack_.pop_back();
        charsChanged_ = true;
    }
}

void Parser::text()
{
    if (skip_ > 0 || decoder_.midCharacter()) {
        const unsigned char c = *p_++;
        if (c == '\r' || c == '\n')
            return;
        if (skip_ > 0)
            --skip_;
        else
            emitByte(c);
        return;
    }
    const unsigned char* start = p_;
    while (p_ < end_ && kPlain[*p_])
        ++p_;
    if (p_ != start) {
        emitAscii(reinterpret_cast<const char*>(start), p_ - start);
        return;
    }
    const unsigned char c = *p_++;
    if (c == '\r' || c == '\n')
        return;
    if (c == '\t')
        emitChar(u'\t');
    else if (c >= 0x80)
        emitByte(c);
    else
        damaged(Damage::Junk);
}

void Parser::controlSequence()
{
    if (p_ == end_) {
        damaged(Damage::CutOff);
        return;
    }
    const unsigned char c = *p_;
    if (!IsLetter(c)) {
        ++p_;
        if (c == '\'') {
            hexEscape();
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        symbol(c);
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
    const Keyword kw = length <= kMaxWordLength
        ? LookUpKeyword(std::string_view(reinterpret_cast<const char*>(word), length))
        : Keyword::Unknown;
    if (kw == Keyword::k_bin) {
        // Binary data: skipped whole, even when it stands in for a \uN character.
        const long long count = std::max(0, param);
        if (count > end_ - p_) {
            damaged(Damage::CutOff);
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
    controlWord(kw, hasParam, param);
}

void Parser::hexEscape()
{
    if (end_ - p_ < 2) {
        damaged(Damage::CutOff);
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
    emitByte(static_cast<unsigned char>(hi * 16 + lo));
}

void Parser::symbol(unsigned char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        emitChar(c);
        break;
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    case '*':
        starred_ = true;
        break;
    case '\r':
    case '\n':
        endParagraph(Keyword::k_par);
        break;
    case '\t':
        emitChar(u'\t');
        break;
    default:
        break;
    }
}

void Parser::setCharFlag(CharProps::Flag flag, bool on)
{
    top().chars.set(flag, on);
    charsChanged_ = true;
}

void Parser::controlWord(Keyword kw, bool hasParam, int param)
{
    using K = Keyword;
    const bool starred = std::exchange(starred_, false);
    const bool on = !hasParam || param != 0;
    Group& g = top();
    switch (kw) {
    case K::k_fldinst:
        if (fields_.empty() || g.dest == Dest::FieldInstruction || g.kind != Kind::Plain) {
            skipGroup();
        } else {
            g.dest = Dest::FieldInstruction;
            g.kind = Kind::FieldInstruction;
        }
        return;
    case K::k_ud:
        g.dest = g.outerDest;
        return;
    default:
        if (starred) {
            skipGroup();
            return;
        }
        break;
    }

    switch (GroupOf(kw)) {
    case KeywordGroup::SkippedDestination:
        skipGroup();
        return;
    case KeywordGroup::Underline:
        setCharFlag(CharProps::Underline, on);
        return;
    case KeywordGroup::TableBorder:
        borderTarget_ = true;
        return;
    case KeywordGroup::BorderStyle:
        if (borderTarget_)
            row_.bordered = true;
        return;
    case KeywordGroup::Other:
        break;
    }

    switch (kw) {
    case K::Unknown:
    case K::k_rtf:
        break;

    // Document and code pages.
    case K::k_ansi:
        documentCodePage_ = 1252;
        resolvedFont_ = -2;
        break;
    case K::k_mac:
        documentCodePage_ = 10000;
        resolvedFont_ = -2;
        break;
    case K::k_pc:
        documentCodePage_ = 437;
        resolvedFont_ = -2;
        break;
    case K::k_pca:
        documentCodePage_ = 850;
        resolvedFont_ = -2;
        break;
    case K::k_ansicpg:
        if (param > 0) {
            documentCodePage_ = param;
            resolvedFont_ = -2;
        }
        break;
    case K::k_deff:
        defaultFont_ = param;
        if (g.chars.font < 0) {
            g.chars.font = param;
            charsChanged_ = true;
        }
        break;
    case K::k_uc:
        g.uc = static_cast<unsigned char>(std::clamp(param, 0, 16));
        break;
    case K::k_u:
        emitUnicode(param);
        skip_ = g.uc;
        break;
    case K::k_bin:
        break; // handled with the other bytes of the control word

    // Destinations that hold text.
    // A group plays one part: a second destination word in it is ignored, so that what the
    // group's closing undoes always matches what its opening did.
    case K::k_fonttbl:
        if (g.kind != Kind::Plain)
            break;
        g.dest = Dest::FontTable;
        g.kind = Kind::FontTable;
        fontOpen_ = false;
        break;
    case K::k_colortbl:
        if (g.kind != Kind::Plain)
            break;
        g.dest = Dest::ColorTable;
        g.kind = Kind::ColorTable;
        tables_.colors.clear();
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
        break;
    case K::k_field:
        if (g.kind != Kind::Plain)
            break;
        g.kind = Kind::Field;
        fields_.push_back({});
        break;
    case K::k_fldrslt:
        if (!fields_.empty() && fields_.back().link != 0) {
            g.chars.link = fields_.back().link;
            charsChanged_ = true;
        }
        break;
    case K::k_upr:
        // Holds the same text twice: in the code page, then in Unicode under \ud.
        g.outerDest = g.dest;
        g.dest = Dest::Discard;
        break;
    case K::k_pntext:
    case K::k_listtext:
        break; // the list number or bullet, written out as text: shown as it is

    // Font table.
    case K::k_f:
        if (g.dest == Dest::FontTable) {
            startFont(param);
        } else if (g.chars.font != param) {
            g.chars.font = param;
            charsChanged_ = true;
        }
        break;
    case K::k_fcharset:
        if (g.dest == Dest::FontTable && fontOpen_) {
            font_.codePage = CodePageForCharset(param);
            if (param == 2 && font_.symbols == SymbolSet::None)
                font_.symbols = SymbolSet::Symbol;
        }
        break;
    case K::k_cpg:
        if (g.dest == Dest::FontTable && fontOpen_ && param > 0)
            font_.codePage = param;
        break;
    case K::k_froman:
        font_.hint = QFont::Serif;
        break;
    case K::k_fswiss:
        font_.hint = QFont::SansSerif;
        break;
    case K::k_fmodern:
        font_.hint = QFont::TypeWriter;
        break;
    case K::k_fscript:
        font_.hint = QFont::Cursive;
        break;
    case K::k_fdecor:
        font_.hint = QFont::Decorative;
        break;
    case K::k_fnil:
    case K::k_ftech:
    case K::k_fbidi:
        break;

    // Colour table.
    case K::k_red:
        red_ = std::clamp(param, 0, 255);
        colorGiven_ = true;
        break;
    case K::k_green:
        green_ = std::clamp(param, 0, 255);
        colorGiven_ = true;
        break;
    case K::k_blue:
        blue_ = std::clamp(param, 0, 255);
        colorGiven_ = true;
        break;

    // Character formatting.
    case K::k_plain: {
        const int link = g.chars.link;
        g.chars = CharProps {};
        g.chars.font = defaultFont_;
        g.chars.link = link;
        charsChanged_ = true;
        break;
    }
    case K::k_b:
        setCharFlag(CharProps::Bold, on);
        break;
    case K::k_i:
        setCharFlag(CharProps::Italic, on);
        break;
    case K::k_ulnone:
        setCharFlag(CharProps::Underline, false);
        break;
    case K::k_strike:
    case K::k_striked:
        setCharFlag(CharProps::Strike, on);
        break;
    case K::k_super:
        setCharFlag(CharProps::Superscript, true);
        setCharFlag(CharProps::Subscript, false);
        break;
    case K::k_sub:
        setCharFlag(CharProps::Subscript, true);
        setCharFlag(CharProps::Superscript, false);
        break;
    case K::k_nosupersub:
        setCharFlag(CharProps::Superscript, false);
        setCharFlag(CharProps::Subscript, false);
        break;
    case K::k_caps:
        setCharFlag(CharProps::AllCaps, on);
        break;
    case K::k_scaps:
        setCharFlag(CharProps::SmallCaps, on);
        break;
    case K::k_v:
        setCharFlag(CharProps::Hidden, on);
        break;
    case K::k_fs:
        // Half-points; Word's range is 1 to 1638 points.
        g.chars.halfPoints = static_cast<std::int16_t>(hasParam ? std::clamp(param, 2, 3276) : 24);
        charsChanged_ = true;
        break;
    case K::k_cf:
        g.chars.foreground = ColorIndex(param);
        charsChanged_ = true;
        break;
    case K::k_cb:
    case K::k_highlight:
        g.chars.background = ColorIndex(param);
        charsChanged_ = true;
        break;

    // Paragraph formatting.
    case K::k_pard:
        g.para = ParaProps {};
        break;
    case K::k_li:
    case K::k_lin:
        g.para.leftIndent = Twips(param);
        break;
    case K::k_ri:
    case K::k_rin:
        g.para.rightIndent = Twips(param);
        break;
    case K::k_fi:
        g.para.firstIndent = Twips(param);
        break;
    case K::k_sb:
        g.para.spaceBefore = Twips(param);
        break;
    case K::k_sa:
        g.para.spaceAfter = Twips(param);
        break;
    case K::k_sl:
        g.para.lineSpacing = Twips(param);
        break;
    case K::k_slmult:
        g.para.lineMultiple = on;
        break;
    case K::k_ql:
        g.para.align = ParaProps::Left;
        break;
    case K::k_qc:
        g.para.align = ParaProps::Center;
        break;
    case K::k_qr:
        g.para.align = ParaProps::Right;
        break;
    case K::k_qj:
    case K::k_qd:
        g.para.align = ParaProps::Justify;
        break;
    case K::k_intbl:
        g.para.inTable = on;
        break;
    case K::k_pagebb:
        g.para.pageBreakBefore = on;
        break;
    case K::k_outlinelevel:
        g.para.outlineLevel = static_cast<std::int8_t>(param >= 0 && param <= 8 ? param : -1);
        break;
    case K::k_rtlpar:
        g.para.rightToLeft = 1;
        break;
    case K::k_ltrpar:
        g.para.rightToLeft = 0;
        break;

    // Breaks and special characters.
    case K::k_par:
    case K::k_sect:
    case K::k_page:
    case K::k_cell:
    case K::k_row:
    case K::k_nestrow:
        endParagraph(kw);
        break;
    case K::k_line:
        emitChar(0x2028);
        break;
    case K::k_tab:
    case K::k_nestcell:
        emitChar(u'\t');
        break;
    case K::k_emdash:
        emitChar(0x2014);
        break;
    case K::k_endash:
        emitChar(0x2013);
        break;
    case K::k_emspace:
        emitChar(0x2003);
        break;
    case K::k_enspace:
        emitChar(0x2002);
        break;
    case K::k_qmspace:
        emitChar(0x2005);
        break;
    case K::k_bullet:
        emitChar(0x2022);
        break;
    case K::k_lquote:
        emitChar(0x2018);
        break;
    case K::k_rquote:
        emitChar(0x2019);
        break;
    case K::k_ldblquote:
        emitChar(0x201C);
        break;
    case K::k_rdblquote:
        emitChar(0x201D);
        break;
    case K::k_zwj:
        emitChar(0x200D);
        break;
    case K::k_zwnj:
        emitChar(0x200C);
        break;
    case K::k_ltrmark:
        emitChar(0x200E);
        break;
    case K::k_rtlmark:
        emitChar(0x200F);
        break;

    // Tables.
    case K::k_trowd:
        row_ = RowDefinition {};
        borderTarget_ = false;
        break;
    case K::k_cellx:
        if (static_cast<int>(row_.cellRightEdges.size()) < kMaxCells)
            row_.cellRightEdges.push_back(std::clamp(param, -kMaxTwips, 4 * kMaxTwips));
        break;
    case K::k_trleft:
        row_.left = Twips(param);
        break;
    case K::k_trgaph:
        row_.gap = Twips(param);
        break;
    case K::k_trql:
        row_.align = ParaProps::Left;
        break;
    case K::k_trqc:
        row_.align = ParaProps::Center;
        break;
    case K::k_trqr:
        row_.align = ParaProps::Right;
        break;
    case K::k_brdrt:
    case K::k_brdrl:
    case K::k_brdrb:
    case K::k_brdrr:
    case K::k_brdrbtw:
    case K::k_brdrbar:
    case K::k_box:
        borderTarget_ = false; // a paragraph's border, not the table's
        break;
    case K::k_brdrnone:
    case K::k_brdrnil:
        break;
    default:
        break; // handled above
    }
}

void Parser::endParagraph(Keyword how)
{
    const Group& g = top();
    if (g.dest != Dest::Body)
        return;
    dropHalfCharacter();
    decoder_.abandonCharacter();
    switch (how) {
    case Keyword::k_page:
        out_->endPage(g.para, g.chars);
        break;
    case Keyword::k_cell:
        out_->endCell(g.para, g.chars);
        break;
    case Keyword::k_row:
        out_->endRow(g.para, g.chars);
        break;
    case Keyword::k_nestrow: {
        // Nested tables are flattened: each inner row is a paragraph of the outer cell.
        ParaProps para = g.para;
        para.inTable = 1;
        out_->endParagraph(para, g.chars);
        break;
    }
    default:
        out_->endParagraph(g.para, g.chars);
        break;
    }
}

void Parser::resolveFont()
{
    const int font = top().chars.font;
    if (font == resolvedFont_)
        return;
    resolvedFont_ = font;
    const FontEntry* entry = tables_.font(font);
    symbols_ = entry ? entry->symbols : SymbolSet::None;
    decoder_.setCodePage(entry && entry->codePage > 0 ? entry->codePage : documentCodePage_);
}

void Parser::dropHalfCharacter()
{
    // The first half of a surrogate pair whose second half never came.
    if (!highSurrogate_)
        return;
    highSurrogate_ = 0;
    const Group& g = top();
    if (g.dest == Dest::Body && !g.chars.has(CharProps::Hidden)) {
        prepareBody();
        out_->appendChar(0xFFFD);
    }
}

void Parser::prepareBody()
{
    if (!out_->paragraphBegun())
        out_->beginParagraph(top().para, top().chars);
    if (charsChanged_) {
        out_->setCharProps(top().chars);
        charsChanged_ = false;
    }
}

void Parser::emitAscii(const char* s, qsizetype n)
{
    Group& g = top();
    switch (g.dest) {
    case Dest::Body:
        if (g.chars.has(CharProps::Hidden))
            return;
        dropHalfCharacter();
        resolveFont();
        prepareBody();
        if (symbols_ != SymbolSet::None) {
            for (qsizetype i = 0; i < n; ++i)
                out_->appendChar(SymbolCharacter(symbols_, static_cast<unsigned char>(s[i])));
        } else {
            out_->appendLatin1(s, n);
        }
        return;
    case Dest::Discard:
        return;
    case Dest::FontTable:
        for (qsizetype i = 0; i < n; ++i) {
            if (s[i] == ';')
                commitFont();
            else if (fontOpen_ && font_.name.size() < 256)
                font_.name.append(QLatin1Char(s[i]));
        }
        return;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < n; ++i) {
            if (s[i] == ';')
                commitColor();
        }
        return;
    case Dest::FieldInstruction:
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxInstruction)
            fields_.back().instruction.append(QLatin1StringView(s, n));
        return;
    }
}

void Parser::emitChar(char16_t c)
{
    Group& g = top();
    if (decoder_.midCharacter())
        decoder_.abandonCharacter();
    dropHalfCharacter();
    switch (g.dest) {
    case Dest::Body:
        if (g.chars.has(CharProps::Hidden))
            return;
        prepareBody();
        out_->appendChar(c);
        return;
    case Dest::FontTable:
        if (fontOpen_ && font_.name.size() < 256)
            font_.name.append(QChar(c));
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

void Parser::emitByte(unsigned char b)
{
    Group& g = top();
    switch (g.dest) {
    case Dest::Body:
        if (g.chars.has(CharProps::Hidden))
            return;
        dropHalfCharacter();
        resolveFont();
        prepareBody();
        if (symbols_ != SymbolSet::None)
            out_->appendChar(SymbolCharacter(symbols_, b));
        else
            decoder_.put(b, out_->runText());
        return;
    case Dest::FontTable:
        if (!fontOpen_)
            return;
        if (b == ';') {
            commitFont();
            return;
        }
        decoder_.setCodePage(font_.codePage > 0 ? font_.codePage : documentCodePage_);
        resolvedFont_ = -2;
        scratch_.truncate(0);
        decoder_.put(b, scratch_);
        if (font_.name.size() < 256)
            font_.name.append(scratch_);
        return;
    case Dest::FieldInstruction:
        resolveFont();
        scratch_.truncate(0);
        decoder_.put(b, scratch_);
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxInstruction)
            fields_.back().instruction.append(scratch_);
        return;
    case Dest::Discard:
    case Dest::ColorTable:
        return;
    }
}

void Parser::emitUnicode(int value)
{
    // \uN is a signed 16-bit number: negative values stand for code units above 0x7FFF.
    long cp = value < 0 ? value + 65536L : value;
    if (cp < 0 || cp > 0x10FFFF)
        cp = 0xFFFD;
    if (cp >= 0xF020 && cp <= 0xF0FF && top().dest == Dest::Body) {
        // Word writes symbol-font glyphs as private-use characters.
        resolveFont();
        if (symbols_ != SymbolSet::None)
            cp = SymbolCharacter(symbols_, static_cast<unsigned char>(cp - 0xF000));
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        dropHalfCharacter();
        highSurrogate_ = static_cast<char16_t>(cp);
        return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
        const char16_t high = std::exchange(highSurrogate_, 0);
        if (!high) {
            emitChar(0xFFFD);
            return;
        }
        // Both halves go out together so that no half is ever shown alone.
        Group& g = top();
        if (g.dest == Dest::Body && !g.chars.has(CharProps::Hidden)) {
            prepareBody();
            out_->appendChar(high);
            out_->appendChar(static_cast<char16_t>(cp));
        }
        return;
    }
    if (cp > 0xFFFF) {
        Group& g = top();
        dropHalfCharacter();
        if (g.dest == Dest::Body && !g.chars.has(CharProps::Hidden)) {
            prepareBody();
            const char32_t u = static_cast<char32_t>(cp);
            out_->appendChar(static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10)));
            out_->appendChar(static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF)));
        }
        return;
    }
    emitChar(static_cast<char16_t>(cp));
}

void Parser::startFont(int number)
{
    commitFont();
    fontOpen_ = true;
    fontNumber_ = number;
    font_ = FontEntry {};
}

void Parser::commitFont()
{
    if (!fontOpen_)
        return;
    fontOpen_ = false;
    font_.name = font_.name.trimmed();
    if (font_.name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
        font_.symbols = SymbolSet::Wingdings;
    else if (font_.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        font_.symbols = SymbolSet::Symbol;
    if (static_cast<int>(tables_.fonts.size()) < kMaxFonts || tables_.fonts.count(fontNumber_))
        tables_.fonts[fontNumber_] = font_;
    resolvedFont_ = -2;
}

void Parser::commitColor()
{
    if (static_cast<int>(tables_.colors.size()) < kMaxColors)
        tables_.colors.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
}

} // namespace pyrelle::rtf::detail
