// The RTF control words this reader acts on, each with what it does.
#pragma once

#include "platform/rtf/formatting.h"

#include <cstdint>
#include <string_view>

namespace pyrelle::rtf::detail {

// What a control word does; its row's value says with what.
enum class Action : unsigned char {
    Ignore, // known or not, nothing to do
    SkipGroup, // a destination without body text: its group is skipped whole
    SkipBinary, // \binN: N bytes of binary data follow
    InsertChar, // value: the UTF-16 code unit it stands for
    SetCharFlag, // value: a CharProps flag, cleared by a parameter of 0
    ClearCharFlag, // value: a CharProps flag
    SetScript, // value: CharProps::Superscript, CharProps::Subscript or 0 for neither
    ResetChars, // \plain
    SetFontSize, // \fsN, in half-points
    SetCharColor, // value: a CharColor
    ResetPara, // \pard
    SetParaLength, // value: a ParaLength, in twips
    SetParaSwitch, // value: a ParaSwitch, cleared by a parameter of 0
    SetAlign, // value: a ParaProps::Align
    SetDirection, // value: 1 right to left, 0 left to right
    SetOutlineLevel,
    SetCodePage, // value: the document's code page; 0 when the parameter names it
    SetFontFamily, // value: the pending font's QFont::StyleHint
    SetColorComponent, // value: 0 red, 1 green, 2 blue, of the pending colour
    EndBlock, // value: a BlockEnd
    SetRowAlign, // value: a ParaProps::Align for the table row
    TargetTableBorder, // border styles that follow are a table row's or cell's
    TargetParaBorder, // border styles that follow are a paragraph's
    SetBorderStyle, // a border style: grid lines when a table border is targeted
    Special, // value: a Special; needs code of its own
};

enum class CharColor : std::uint16_t { Foreground, Background };
enum class ParaLength : std::uint16_t {
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
};
enum class ParaSwitch : std::uint16_t { LineMultiple, InTable, PageBreakBefore };
enum class BlockEnd : std::uint16_t { Paragraph, Page, Cell, Row, NestedRow };

// Control words that open destinations, fields and tables or change the reading state.
enum class Special : std::uint16_t {
    FontTable,
    ColorTable,
    Field,
    FieldInstruction,
    FieldResult,
    UnicodeAlternatives, // \upr
    UnicodeText, // \ud
    Font,
    FontCharset,
    FontCodePage,
    DefaultFont,
    UnicodeSkip, // \ucN
    Unicode, // \uN
    RowDefaults,
    CellEdge,
    RowLeft,
    RowGap,
};

struct KeywordAction {
    Action action = Action::Ignore;
    std::uint16_t value = 0;
};

// clang-format off

// X(word, Action, value) for each control word the reader knows; the rest are ignored.
#define PYRELLE_RTF_KEYWORDS(X) \
    /* destinations that carry no body text */ \
    X(annotation, SkipGroup, 0) X(atnauthor, SkipGroup, 0) X(atnid, SkipGroup, 0) \
    X(author, SkipGroup, 0) X(bkmkend, SkipGroup, 0) X(bkmkstart, SkipGroup, 0) \
    X(buptim, SkipGroup, 0) X(comment, SkipGroup, 0) X(creatim, SkipGroup, 0) \
    X(datastore, SkipGroup, 0) X(do, SkipGroup, 0) X(doccomm, SkipGroup, 0) \
    X(docvar, SkipGroup, 0) X(fldtype, SkipGroup, 0) X(footer, SkipGroup, 0) \
    X(footerf, SkipGroup, 0) X(footerl, SkipGroup, 0) X(footerr, SkipGroup, 0) \
    X(footnote, SkipGroup, 0) X(ftncn, SkipGroup, 0) X(ftnsep, SkipGroup, 0) \
    X(ftnsepc, SkipGroup, 0) X(generator, SkipGroup, 0) X(header, SkipGroup, 0) \
    X(headerf, SkipGroup, 0) X(headerl, SkipGroup, 0) X(headerr, SkipGroup, 0) \
    X(info, SkipGroup, 0) X(keywords, SkipGroup, 0) X(latentstyles, SkipGroup, 0) \
    X(listoverridetable, SkipGroup, 0) X(listtable, SkipGroup, 0) \
    X(nonesttables, SkipGroup, 0) X(nonshppict, SkipGroup, 0) X(objdata, SkipGroup, 0) \
    X(object, SkipGroup, 0) X(operator, SkipGroup, 0) X(pgdsctbl, SkipGroup, 0) \
    X(pict, SkipGroup, 0) X(pn, SkipGroup, 0) X(pnseclvl, SkipGroup, 0) \
    X(pntxta, SkipGroup, 0) X(pntxtb, SkipGroup, 0) X(printim, SkipGroup, 0) \
    X(private, SkipGroup, 0) X(revtbl, SkipGroup, 0) X(revtim, SkipGroup, 0) \
    X(rsidtbl, SkipGroup, 0) X(rxe, SkipGroup, 0) X(shp, SkipGroup, 0) \
    X(shppict, SkipGroup, 0) X(stylesheet, SkipGroup, 0) X(subject, SkipGroup, 0) \
    X(tc, SkipGroup, 0) X(template, SkipGroup, 0) X(themedata, SkipGroup, 0) \
    X(title, SkipGroup, 0) X(txe, SkipGroup, 0) X(xe, SkipGroup, 0) \
    X(xmlnstbl, SkipGroup, 0) X(colorschememapping, SkipGroup, 0) X(filetbl, SkipGroup, 0) \
    X(userprops, SkipGroup, 0) \
    /* document and code pages */ \
    X(rtf, Ignore, 0) \
    X(ansi, SetCodePage, 1252) X(mac, SetCodePage, 10000) X(pc, SetCodePage, 437) \
    X(pca, SetCodePage, 850) X(ansicpg, SetCodePage, 0) \
    X(deff, Special, Special::DefaultFont) X(uc, Special, Special::UnicodeSkip) \
    X(u, Special, Special::Unicode) X(bin, SkipBinary, 0) \
    /* destinations with content */ \
    X(fonttbl, Special, Special::FontTable) X(colortbl, Special, Special::ColorTable) \
    X(field, Special, Special::Field) X(fldinst, Special, Special::FieldInstruction) \
    X(fldrslt, Special, Special::FieldResult) X(upr, Special, Special::UnicodeAlternatives) \
    X(ud, Special, Special::UnicodeText) \
    /* the list number or bullet, written out as text: shown as it is */ \
    X(pntext, Ignore, 0) X(listtext, Ignore, 0) \
    /* font table */ \
    X(f, Special, Special::Font) X(fcharset, Special, Special::FontCharset) \
    X(cpg, Special, Special::FontCodePage) \
    X(fnil, Ignore, 0) X(froman, SetFontFamily, QFont::Serif) \
    X(fswiss, SetFontFamily, QFont::SansSerif) X(fmodern, SetFontFamily, QFont::TypeWriter) \
    X(fscript, SetFontFamily, QFont::Cursive) X(fdecor, SetFontFamily, QFont::Decorative) \
    X(ftech, Ignore, 0) X(fbidi, Ignore, 0) \
    /* colour table */ \
    X(red, SetColorComponent, 0) X(green, SetColorComponent, 1) \
    X(blue, SetColorComponent, 2) \
    /* character formatting */ \
    X(plain, ResetChars, 0) \
    X(b, SetCharFlag, CharProps::Bold) X(i, SetCharFlag, CharProps::Italic) \
    X(strike, SetCharFlag, CharProps::Strike) X(striked, SetCharFlag, CharProps::Strike) \
    X(caps, SetCharFlag, CharProps::AllCaps) X(scaps, SetCharFlag, CharProps::SmallCaps) \
    X(v, SetCharFlag, CharProps::Hidden) \
    X(super, SetScript, CharProps::Superscript) X(sub, SetScript, CharProps::Subscript) \
    X(nosupersub, SetScript, 0) \
    X(fs, SetFontSize, 0) \
    X(cf, SetCharColor, CharColor::Foreground) X(cb, SetCharColor, CharColor::Background) \
    X(highlight, SetCharColor, CharColor::Background) \
    /* underline styles: all shown as a plain underline */ \
    X(ul, SetCharFlag, CharProps::Underline) X(uld, SetCharFlag, CharProps::Underline) \
    X(uldash, SetCharFlag, CharProps::Underline) X(uldashd, SetCharFlag, CharProps::Underline) \
    X(uldashdd, SetCharFlag, CharProps::Underline) X(uldb, SetCharFlag, CharProps::Underline) \
    X(ulhwave, SetCharFlag, CharProps::Underline) X(ulldash, SetCharFlag, CharProps::Underline) \
    X(ulth, SetCharFlag, CharProps::Underline) X(ulthd, SetCharFlag, CharProps::Underline) \
    X(ulthdash, SetCharFlag, CharProps::Underline) \
    X(ulthdashd, SetCharFlag, CharProps::Underline) \
    X(ulthdashdd, SetCharFlag, CharProps::Underline) \
    X(ulthldash, SetCharFlag, CharProps::Underline) \
    X(ululdbwave, SetCharFlag, CharProps::Underline) X(ulw, SetCharFlag, CharProps::Underline) \
    X(ulwave, SetCharFlag, CharProps::Underline) X(ulnone, ClearCharFlag, CharProps::Underline) \
    /* paragraph formatting */ \
    X(pard, ResetPara, 0) \
    X(li, SetParaLength, ParaLength::LeftIndent) X(lin, SetParaLength, ParaLength::LeftIndent) \
    X(ri, SetParaLength, ParaLength::RightIndent) \
    X(rin, SetParaLength, ParaLength::RightIndent) \
    X(fi, SetParaLength, ParaLength::FirstIndent) \
    X(sb, SetParaLength, ParaLength::SpaceBefore) \
    X(sa, SetParaLength, ParaLength::SpaceAfter) \
    X(sl, SetParaLength, ParaLength::LineSpacing) \
    X(slmult, SetParaSwitch, ParaSwitch::LineMultiple) \
    X(intbl, SetParaSwitch, ParaSwitch::InTable) \
    X(pagebb, SetParaSwitch, ParaSwitch::PageBreakBefore) \
    X(ql, SetAlign, ParaProps::Left) X(qc, SetAlign, ParaProps::Center) \
    X(qr, SetAlign, ParaProps::Right) X(qj, SetAlign, ParaProps::Justify) \
    X(qd, SetAlign, ParaProps::Justify) \
    X(outlinelevel, SetOutlineLevel, 0) X(rtlpar, SetDirection, 1) X(ltrpar, SetDirection, 0) \
    /* breaks and special characters */ \
    X(par, EndBlock, BlockEnd::Paragraph) X(sect, EndBlock, BlockEnd::Paragraph) \
    X(page, EndBlock, BlockEnd::Page) \
    X(line, InsertChar, 0x2028) X(tab, InsertChar, u'\t') X(emdash, InsertChar, 0x2014) \
    X(endash, InsertChar, 0x2013) X(emspace, InsertChar, 0x2003) \
    X(enspace, InsertChar, 0x2002) X(qmspace, InsertChar, 0x2005) \
    X(bullet, InsertChar, 0x2022) X(lquote, InsertChar, 0x2018) \
    X(rquote, InsertChar, 0x2019) X(ldblquote, InsertChar, 0x201C) \
    X(rdblquote, InsertChar, 0x201D) X(zwj, InsertChar, 0x200D) X(zwnj, InsertChar, 0x200C) \
    X(ltrmark, InsertChar, 0x200E) X(rtlmark, InsertChar, 0x200F) \
    /* tables; nested tables are flattened into the outer cell */ \
    X(trowd, Special, Special::RowDefaults) X(cellx, Special, Special::CellEdge) \
    X(trleft, Special, Special::RowLeft) X(trgaph, Special, Special::RowGap) \
    X(trql, SetRowAlign, ParaProps::Left) X(trqc, SetRowAlign, ParaProps::Center) \
    X(trqr, SetRowAlign, ParaProps::Right) \
    X(cell, EndBlock, BlockEnd::Cell) X(row, EndBlock, BlockEnd::Row) \
    X(nestcell, InsertChar, u'\t') X(nestrow, EndBlock, BlockEnd::NestedRow) \
    /* borders: any style gives a table its grid lines; a paragraph's borders are not drawn */ \
    X(clbrdrt, TargetTableBorder, 0) X(clbrdrl, TargetTableBorder, 0) \
    X(clbrdrb, TargetTableBorder, 0) X(clbrdrr, TargetTableBorder, 0) \
    X(trbrdrt, TargetTableBorder, 0) X(trbrdrl, TargetTableBorder, 0) \
    X(trbrdrb, TargetTableBorder, 0) X(trbrdrr, TargetTableBorder, 0) \
    X(trbrdrh, TargetTableBorder, 0) X(trbrdrv, TargetTableBorder, 0) \
    X(brdrt, TargetParaBorder, 0) X(brdrl, TargetParaBorder, 0) X(brdrb, TargetParaBorder, 0) \
    X(brdrr, TargetParaBorder, 0) X(brdrbtw, TargetParaBorder, 0) \
    X(brdrbar, TargetParaBorder, 0) X(box, TargetParaBorder, 0) \
    X(brdrs, SetBorderStyle, 0) X(brdrth, SetBorderStyle, 0) X(brdrsh, SetBorderStyle, 0) \
    X(brdrdb, SetBorderStyle, 0) X(brdrdot, SetBorderStyle, 0) \
    X(brdrdash, SetBorderStyle, 0) X(brdrhair, SetBorderStyle, 0) \
    X(brdrnone, Ignore, 0) X(brdrnil, Ignore, 0)

// clang-format on

// What the control word spelt `word` (letters only, as written after the backslash) does;
// Action::Ignore for words the reader does not know.
KeywordAction LookUpKeyword(std::string_view word);

} // namespace pyrelle::rtf::detail
