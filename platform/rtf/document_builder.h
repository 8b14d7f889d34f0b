// Writes paragraphs and table rows into a QTextDocument as the parser finds them.
#pragma once

#include "platform/rtf/formatting.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTableFormat>

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

class QTextDocument;

namespace pyrelle::rtf::detail {

// Text arrives in runs of one character format. A body paragraph is written straight into the
// document: its block starts with the paragraph format in force at its first character and is
// corrected at its end if that changed. A paragraph's last run is written when the next run
// starts, since a paragraph like it may follow and continue it. Table text is held until its table
// ends, since only then are the row and cell counts known.
class DocumentBuilder {
public:
    // Clears `doc`; everything written until the builder is destroyed is one edit, so the
    // document reports one change. Lengths are converted to pixels at `dpi`. `row` is the layout
    // of the table row being read, kept up to date by the parser.
    DocumentBuilder(QTextDocument& doc, double dpi, const Tables& tables, const RowDefinition& row);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // Text of a paragraph may only be appended once the paragraph has begun.
    bool ParagraphBegun() const { return mode_ != Mode::None; }
    void BeginParagraph(const ParaProps& para, const CharProps& chars);

    // The format of the text appended next.
    void SetCharProps(const CharProps& props)
    {
        if (props != runProps_) {
            FlushRun();
            runProps_ = props;
        }
    }
    void AppendLatin1(const char* text, qsizetype length)
    {
        run_.append(QLatin1StringView(text, length));
    }
    void AppendChar(char16_t c) { run_.append(QChar(c)); }
    // The text of the current run, for decoders that append to it themselves.
    QString& RunText() { return run_; }

    // \par: ends the paragraph, which takes `para` and the paragraph mark's format `mark`.
    void EndParagraph(const ParaProps& para, const CharProps& mark);
    // \page: ends the paragraph, and the next one starts a new page.
    void EndPage(const ParaProps& para, const CharProps& mark);
    // \cell: ends the paragraph and the table cell it is in.
    void EndCell(const ParaProps& para, const CharProps& mark);
    // \row: ends the table row.
    void EndRow(const ParaProps& para, const CharProps& mark);
    // End of the document: writes what is still held.
    void Finish(const ParaProps& para, const CharProps& mark);

    // The font or colour table changed: formats made so far may be out of date.
    void ForgetFormats()
    {
        charFormats_.clear();
        recentFormats_ = {};
    }

private:
    enum class Mode {
        None, // between paragraphs
        Body, // the paragraph's block is in the document; runs go straight in
        Held, // the paragraph belongs to a table row that is not finished
    };
    struct Run {
        QString text;
        CharProps props;
    };
    struct Paragraph {
        std::vector<Run> runs;
        ParaProps para;
        CharProps mark;
    };
    using Cell = std::vector<Paragraph>;

    void FlushRun();
    Paragraph TakeHeldParagraph(const ParaProps& para, const CharProps& mark);
    void StartBodyBlock(ParaProps para, const CharProps& mark);
    void WriteParagraph(QTextCursor& cursor, const Paragraph& p, bool reuseBlock);
    void WriteRow();
    void WriteTable();
    QTextTableFormat TableFormat(const RowDefinition& row, int columns) const;

    const QTextCharFormat& CharFormat(const CharProps& props);
    const QTextBlockFormat& BlockFormat(const ParaProps& para);
    double Pixels(int twips) const;

    QTextDocument& doc_;
    QTextCursor cursor_;
    const double dpi_;
    const Tables& tables_;
    const RowDefinition& rowDefinition_;
    const bool undoWasEnabled_;

    Mode mode_ = Mode::None;
    QString run_;
    CharProps runProps_;
    ParaProps bodyPara_; // the format the current body block was started with
    ParaProps lastBodyPara_; // the format the last body paragraph ended with
    std::vector<Run> runs_; // a held paragraph's runs
    Cell cell_;
    std::vector<Cell> row_;

    bool blockFresh_ = true; // the cursor's block is empty and belongs to no paragraph yet
    bool pageBreakNext_ = false;
    // Finished rows of the table being read, written when a row of another width or body text
    // follows, or the document ends.
    std::vector<std::vector<Cell>> tableRows_;
    int tableColumns_ = 0;
    QTextTableFormat tableFormat_;

    const QTextCharFormat& LookUpCharFormat(const CharProps& props);

    std::unordered_map<CharProps, QTextCharFormat, BytesHash> charFormats_;
    std::array<std::pair<CharProps, const QTextCharFormat*>, 2> recentFormats_ {};
    std::unordered_map<ParaProps, QTextBlockFormat, BytesHash> blockFormats_;
};

} // namespace pyrelle::rtf::detail
