#include "platform/rtf/document_builder.h"

#include "platform/rtf/units.h"

#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace pyrelle::rtf::detail {
namespace {

    // Wider rows keep their extra cells' text in the last column.
    constexpr int kMaxColumns = 63;

    // A property of our own, set beside the font family when a document has more fonts than
    // this (see charFormat).
    constexpr std::size_t kFewFonts = 16;
    constexpr int kFamilyHashProperty = QTextFormat::UserProperty + 0x7274;

    // Word's limit for indents and spacing: 22 inches.
    constexpr int kMaxTwips = 31680;

    Qt::Alignment AlignmentOf(std::uint8_t align)
    {
        switch (align) {
        case ParaProps::Center:
            return Qt::AlignHCenter;
        case ParaProps::Right:
            return Qt::AlignRight;
        case ParaProps::Justify:
            return Qt::AlignJustify;
        default:
            return Qt::AlignLeft;
        }
    }

} // namespace

DocumentBuilder::DocumentBuilder(
    QTextDocument& doc, double dpi, const Tables& tables, const RowDefinition& row)
    : doc_(doc)
    , cursor_(&doc)
    , dpi_(dpi)
    , tables_(tables)
    , rowDefinition_(row)
    , undoWasEnabled_(doc.isUndoRedoEnabled())
{
    doc_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    run_.reserve(256);
}

DocumentBuilder::~DocumentBuilder()
{
    cursor_.endEditBlock();
    doc_.setUndoRedoEnabled(undoWasEnabled_);
}

void DocumentBuilder::BeginParagraph(const ParaProps& para, const CharProps& chars)
{
    if (para.inTable || !cell_.empty() || !row_.empty()) {
        FlushRun(); // the body text before the table
        mode_ = Mode::Held;
        return;
    }
    if (!run_.isEmpty() && chars == runProps_ && para == lastBodyPara_ && !pageBreakNext_) {
        // Like the paragraph before and starting in the format that one ended in: the break
        // travels in the text, and Qt makes the block, in that paragraph's format, inside one
        // insertion where three calls would do.
        run_.append(QChar::ParagraphSeparator);
        bodyPara_ = para;
    } else {
        FlushRun();
        StartBodyBlock(para, chars);
    }
    mode_ = Mode::Body;
}

void DocumentBuilder::StartBodyBlock(ParaProps para, const CharProps& mark)
{
    WriteTable();
    if (pageBreakNext_) {
        para.pageBreakBefore = 1;
        pageBreakNext_ = false;
    }
    if (blockFresh_) {
        cursor_.setBlockFormat(BlockFormat(para));
        cursor_.setBlockCharFormat(CharFormat(mark));
        blockFresh_ = false;
    } else {
        cursor_.insertBlock(BlockFormat(para), CharFormat(mark));
    }
    bodyPara_ = para;
}

void DocumentBuilder::FlushRun()
{
    if (run_.isEmpty())
        return;
    if (mode_ == Mode::Held) {
        runs_.push_back({ std::move(run_), runProps_ });
        run_ = QString();
    } else {
        // Body text, of this paragraph or of the one before that may still run into this one.
        cursor_.insertText(run_, CharFormat(runProps_));
        run_.truncate(0); // keeps the buffer for the next run
    }
}

DocumentBuilder::Paragraph DocumentBuilder::TakeHeldParagraph(
    const ParaProps& para, const CharProps& mark)
{
    FlushRun();
    Paragraph p { std::move(runs_), para, mark };
    runs_.clear();
    mode_ = Mode::None;
    return p;
}

void DocumentBuilder::EndParagraph(const ParaProps& para, const CharProps& mark)
{
    if (mode_ == Mode::None)
        BeginParagraph(para, mark); // an empty paragraph still takes its line
    if (mode_ == Mode::Body) {
        // The last run stays unwritten: the next paragraph may continue it.
        ParaProps final = para;
        final.pageBreakBefore |= bodyPara_.pageBreakBefore;
        if (final != bodyPara_) {
            FlushRun();
            cursor_.setBlockFormat(BlockFormat(final));
        }
        lastBodyPara_ = final;
        mode_ = Mode::None;
        return;
    }
    Paragraph p = TakeHeldParagraph(para, mark);
    if (para.inTable) {
        cell_.push_back(std::move(p));
        return;
    }
    // Body text after table text that no \row closed: the row ends here.
    WriteRow();
    StartBodyBlock(p.para, p.mark);
    for (const Run& run : p.runs)
        cursor_.insertText(run.text, CharFormat(run.props));
}

void DocumentBuilder::EndPage(const ParaProps& para, const CharProps& mark)
{
    EndParagraph(para, mark);
    pageBreakNext_ = true;
}

void DocumentBuilder::EndCell(const ParaProps& para, const CharProps& mark)
{
    if (mode_ == Mode::Body) {
        // The cell's text began outside any table, so it stays where it was written.
        EndParagraph(para, mark);
    }
    cell_.push_back(TakeHeldParagraph(para, mark));
    row_.push_back(std::move(cell_));
    cell_.clear();
}

void DocumentBuilder::EndRow(const ParaProps& para, const CharProps& mark)
{
    if (mode_ != Mode::None)
        EndCell(para, mark); // text after the last \cell is a cell of its own
    WriteRow();
}

void DocumentBuilder::Finish(const ParaProps& para, const CharProps& mark)
{
    // The last paragraph may lack its \par, the last row its \row.
    if (mode_ == Mode::Held && para.inTable)
        EndCell(para, mark);
    else if (mode_ != Mode::None)
        EndParagraph(para, mark);
    FlushRun();
    WriteRow();
    WriteTable();
}

void DocumentBuilder::WriteParagraph(QTextCursor& cursor, const Paragraph& p, bool reuseBlock)
{
    if (reuseBlock) {
        cursor.setBlockFormat(BlockFormat(p.para));
        cursor.setBlockCharFormat(CharFormat(p.mark));
    } else {
        cursor.insertBlock(BlockFormat(p.para), CharFormat(p.mark));
    }
    for (const Run& run : p.runs)
        cursor.insertText(run.text, CharFormat(run.props));
}

void DocumentBuilder::WriteRow()
{
    if (!cell_.empty()) {
        row_.push_back(std::move(cell_));
        cell_.clear();
    }
    if (row_.empty())
        return;
    if (static_cast<int>(row_.size()) > kMaxColumns) {
        Cell& last = row_[kMaxColumns - 1];
        for (std::size_t i = kMaxColumns; i < row_.size(); ++i)
            std::move(row_[i].begin(), row_[i].end(), std::back_inserter(last));
        row_.resize(kMaxColumns);
    }
    const int columns = static_cast<int>(row_.size());
    if (!tableRows_.empty() && columns != tableColumns_)
        WriteTable(); // rows of another width make a table of their own
    if (tableRows_.empty()) {
        tableColumns_ = columns;
        tableFormat_ = TableFormat(rowDefinition_, columns);
    }
    tableRows_.push_back(std::move(row_));
    row_.clear();
}

QTextTableFormat DocumentBuilder::TableFormat(const RowDefinition& row, int columns) const
{
    QTextTableFormat format;
    format.setBorder(row.bordered ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(Pixels(std::clamp(row.gap, 0, kMaxTwips / 8)));
    format.setAlignment(AlignmentOf(row.align));
    if (row.left > 0)
        format.setLeftMargin(Pixels(std::min(row.left, kMaxTwips)));
    if (static_cast<int>(row.cellRightEdges.size()) == columns) {
        QList<QTextLength> widths;
        int left = row.left;
        for (const int right : row.cellRightEdges) {
            const int width = right - left;
            widths.append(width > 0 && width <= kMaxTwips
                    ? QTextLength(QTextLength::FixedLength, Pixels(width))
                    : QTextLength());
            left = right;
        }
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

void DocumentBuilder::WriteTable()
{
    if (tableRows_.empty())
        return;
    // The whole table at once: a QTextTable grown row by row costs time in its size per row.
    const int rows = static_cast<int>(tableRows_.size());
    QTextTable* table = cursor_.insertTable(rows, tableColumns_, tableFormat_);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < tableColumns_; ++c) {
            QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
            bool first = true;
            for (const Paragraph& p : tableRows_[r][c]) {
                WriteParagraph(cellCursor, p, first);
                first = false;
            }
        }
    }
    tableRows_.clear();
    cursor_.setPosition(table->lastPosition() + 1);
    blockFresh_ = true;
}

double DocumentBuilder::Pixels(int twips) const { return TwipsToPixels(twips, dpi_); }

const QTextCharFormat& DocumentBuilder::CharFormat(const CharProps& props)
{
    // Text mostly alternates between two formats, plain and emphasised: check those first.
    for (const auto& [recentProps, format] : recentFormats_) {
        if (format && recentProps == props)
            return *format;
    }
    const QTextCharFormat& format = LookUpCharFormat(props);
    recentFormats_[1] = recentFormats_[0];
    recentFormats_[0] = { props, &format };
    return format;
}

const QTextCharFormat& DocumentBuilder::LookUpCharFormat(const CharProps& props)
{
    const auto found = charFormats_.find(props);
    if (found != charFormats_.end())
        return found->second;

    QTextCharFormat f;
    if (const FontEntry* font = tables_.Font(props.font)) {
        // Symbol fonts have been turned into Unicode already; their own glyphs would be wrong.
        if (!font->name.isEmpty() && font->symbols == SymbolSet::None) {
            f.setFontFamilies(QStringList { font->name });
            // Qt hashes a family list by its type alone, so formats that differ only in family
            // would share one hash and every insertion would compare them all; a number made
            // from the name keeps them apart.
            if (tables_.fonts.size() > kFewFonts)
                f.setProperty(
                    kFamilyHashProperty, static_cast<int>(qHash(font->name) & 0x7fffffff));
        }
        // Only the monospace hint earns its place: every property costs time on every insert,
        // and font matching finds serif and sans serif stand-ins by the family name alone.
        if (font->hint == QFont::TypeWriter) {
            f.setFontStyleHint(QFont::TypeWriter);
            f.setFontFixedPitch(true);
        }
    }
    f.setFontPointSize(props.halfPoints / 2.0);
    if (props.Has(CharProps::Bold))
        f.setFontWeight(QFont::Bold);
    if (props.Has(CharProps::Italic))
        f.setFontItalic(true);
    if (props.Has(CharProps::Underline))
        f.setFontUnderline(true);
    if (props.Has(CharProps::Strike))
        f.setFontStrikeOut(true);
    if (props.Has(CharProps::Superscript))
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.Has(CharProps::Subscript))
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (props.Has(CharProps::AllCaps))
        f.setFontCapitalization(QFont::AllUppercase);
    else if (props.Has(CharProps::SmallCaps))
        f.setFontCapitalization(QFont::SmallCaps);
    if (const QColor fg = tables_.Color(props.foreground); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = tables_.Color(props.background); bg.isValid())
        f.setBackground(bg);
    if (props.link > 0 && props.link <= static_cast<int>(tables_.links.size())) {
        f.setAnchor(true);
        f.setAnchorHref(tables_.links[props.link - 1]);
        f.setFontUnderline(true);
        f.setForeground(QColor(0, 0, 255));
    }
    return charFormats_.emplace(props, f).first->second;
}

const QTextBlockFormat& DocumentBuilder::BlockFormat(const ParaProps& para)
{
    const auto found = blockFormats_.find(para);
    if (found != blockFormats_.end())
        return found->second;

    QTextBlockFormat f;
    const int left = std::clamp(para.leftIndent, 0, kMaxTwips);
    if (left != 0)
        f.setLeftMargin(Pixels(left));
    if (const int right = std::clamp(para.rightIndent, 0, kMaxTwips); right != 0)
        f.setRightMargin(Pixels(right));
    // A hanging first line may reach back to the page margin, no further.
    const int first = std::clamp(para.firstIndent, -left, kMaxTwips);
    if (first != 0)
        f.setTextIndent(Pixels(first));
    if (const int before = std::clamp(para.spaceBefore, 0, kMaxTwips); before != 0)
        f.setTopMargin(Pixels(before));
    if (const int after = std::clamp(para.spaceAfter, 0, kMaxTwips); after != 0)
        f.setBottomMargin(Pixels(after));
    if (para.align != ParaProps::Left)
        f.setAlignment(AlignmentOf(para.align));
    if (para.lineSpacing != 0) {
        const int sl = std::clamp(para.lineSpacing, -kMaxTwips, kMaxTwips);
        if (para.lineMultiple && sl > 0) {
            // 240 twips is single spacing.
            f.setLineHeight(sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        } else if (sl > 0) {
            f.setLineHeight(Pixels(sl), QTextBlockFormat::MinimumHeight);
        } else {
            f.setLineHeight(Pixels(-sl), QTextBlockFormat::FixedHeight);
        }
    }
    if (para.rightToLeft)
        f.setLayoutDirection(Qt::RightToLeft);
    if (para.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (para.outlineLevel >= 0)
        f.setHeadingLevel(para.outlineLevel + 1);
    // A hanging bullet or number is followed by a tab that should reach the text's indent. Tab
    // stops count from where the first line starts, the hanging indent's width before it.
    if (first < 0)
        f.setTabPositions({ QTextOption::Tab(Pixels(-first), QTextOption::LeftTab) });
    return blockFormats_.emplace(para, f).first->second;
}

} // namespace pyrelle::rtf::detail
