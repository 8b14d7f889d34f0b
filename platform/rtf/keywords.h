// The RTF control words this reader acts on.
#pragma once

#include <string_view>

namespace pyrelle::rtf::detail {

// clang-format off

// Destinations that carry no body text: skipped whole.
#define PYRELLE_RTF_SKIPPED_DESTINATIONS(X) \
    X(annotation) X(atnauthor) X(atnid) X(author) X(bkmkend) X(bkmkstart) X(buptim) \
    X(comment) X(creatim) X(datastore) X(do) X(doccomm) X(docvar) X(fldtype) \
    X(footer) X(footerf) X(footerl) X(footerr) X(footnote) X(ftncn) X(ftnsep) X(ftnsepc) \
    X(generator) X(header) X(headerf) X(headerl) X(headerr) X(info) X(keywords) \
    X(latentstyles) X(listoverridetable) X(listtable) X(nonesttables) X(nonshppict) \
    X(objdata) X(object) X(operator) X(pgdsctbl) X(pict) X(pn) X(pnseclvl) X(pntxta) \
    X(pntxtb) X(printim) X(private) X(revtbl) X(revtim) X(rsidtbl) X(rxe) X(shp) \
    X(shppict) X(stylesheet) X(subject) X(tc) X(template) X(themedata) X(title) X(txe) \
    X(xe) X(xmlnstbl) X(colorschememapping) X(filetbl) X(userprops)

// Underline styles: all shown as a plain underline.
#define PYRELLE_RTF_UNDERLINES(X) \
    X(ul) X(uld) X(uldash) X(uldashd) X(uldashdd) X(uldb) X(ulhwave) X(ulldash) X(ulth) \
    X(ulthd) X(ulthdash) X(ulthdashd) X(ulthdashdd) X(ulthldash) X(ululdbwave) X(ulw) \
    X(ulwave)

// Border styles: any of them gives a table its grid lines.
#define PYRELLE_RTF_BORDER_STYLES(X) \
    X(brdrs) X(brdrth) X(brdrsh) X(brdrdb) X(brdrdot) X(brdrdash) X(brdrhair)

// Borders of a table row or cell, as opposed to a paragraph's.
#define PYRELLE_RTF_TABLE_BORDERS(X) \
    X(clbrdrt) X(clbrdrl) X(clbrdrb) X(clbrdrr) \
    X(trbrdrt) X(trbrdrl) X(trbrdrb) X(trbrdrr) X(trbrdrh) X(trbrdrv)

// Every other control word the reader acts on; the rest are ignored.
#define PYRELLE_RTF_OTHER_KEYWORDS(X) \
    /* document and code pages */ \
    X(rtf) X(ansi) X(mac) X(pc) X(pca) X(ansicpg) X(deff) X(uc) X(u) X(bin) \
    /* destinations with content */ \
    X(fonttbl) X(colortbl) X(field) X(fldinst) X(fldrslt) X(upr) X(ud) X(pntext) X(listtext) \
    /* font table */ \
    X(f) X(fcharset) X(cpg) X(fnil) X(froman) X(fswiss) X(fmodern) X(fscript) X(fdecor) \
    X(ftech) X(fbidi) \
    /* colour table */ \
    X(red) X(green) X(blue) \
    /* character formatting */ \
    X(plain) X(b) X(i) X(ulnone) X(strike) X(striked) X(fs) X(cf) X(cb) X(highlight) \
    X(super) X(sub) X(nosupersub) X(caps) X(scaps) X(v) \
    /* paragraph formatting */ \
    X(pard) X(li) X(lin) X(ri) X(rin) X(fi) X(sb) X(sa) X(sl) X(slmult) X(ql) X(qc) X(qr) \
    X(qj) X(qd) X(intbl) X(pagebb) X(outlinelevel) X(rtlpar) X(ltrpar) \
    /* breaks and special characters */ \
    X(par) X(sect) X(line) X(tab) X(page) X(emdash) X(endash) X(emspace) X(enspace) \
    X(qmspace) X(bullet) X(lquote) X(rquote) X(ldblquote) X(rdblquote) X(zwj) X(zwnj) \
    X(ltrmark) X(rtlmark) \
    /* tables */ \
    X(trowd) X(cellx) X(trleft) X(trgaph) X(trql) X(trqc) X(trqr) X(cell) X(row) \
    X(nestcell) X(nestrow) X(brdrt) X(brdrl) X(brdrb) X(brdrr) X(brdrbtw) X(brdrbar) X(box) \
    X(brdrnone) X(brdrnil)

// All of them, each group's keywords one after the other.
#define PYRELLE_RTF_KEYWORDS(X) \
    PYRELLE_RTF_SKIPPED_DESTINATIONS(X) \
    PYRELLE_RTF_UNDERLINES(X) \
    PYRELLE_RTF_BORDER_STYLES(X) \
    PYRELLE_RTF_TABLE_BORDERS(X) \
    PYRELLE_RTF_OTHER_KEYWORDS(X)

// clang-format on

enum class Keyword : unsigned short {
    Unknown,
#define PYRELLE_RTF_ENUM(name) k_##name,
    PYRELLE_RTF_KEYWORDS(PYRELLE_RTF_ENUM)
#undef PYRELLE_RTF_ENUM
};

enum class KeywordGroup : unsigned char {
    Other,
    SkippedDestination,
    Underline,
    BorderStyle,
    TableBorder,
};

// Which of the groups above `kw` belongs to.
KeywordGroup GroupOf(Keyword kw);

// The keyword spelt `word` (letters only, as written after the backslash), or Unknown.
Keyword LookUpKeyword(std::string_view word);

} // namespace pyrelle::rtf::detail
