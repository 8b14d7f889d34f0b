#include "platform/rich_text_pane.h"

#include "platform/accessibility.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace pyrelle {

RichTextPane::RichTextPane(QWidget* parent)
    : QTextBrowser(parent)
{
    // Screen readers meet a read-only document they can read by line, not an edit box.
    InstallAccessibleInterfaces();
    // Links never make the pane navigate; a click is handed to the shell only when allowed.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Read-only, but with a caret: keyboard users can move through and select the text.
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (linksOpenable_)
            OpenWebTarget(url.toString());
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextPane::FollowUserSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextPane::FollowUserSelection);
    // A pane made inside a form takes the form's font at once, without a font change event.
    KeepDocumentFontPlain();
}

rtf::ReadStatus RichTextPane::LoadFile(const QString& path, OnFailure onFailure)
{
    // The reader leaves the document untouched when it refuses the file, so the pane keeps
    // what it showed.
    const rtf::ReadResult result = rtf::ReadRtfFile(path, *document());
    switch (result.status) {
    case rtf::ReadStatus::Ok:
    case rtf::ReadStatus::Damaged:
        selStart_ = 0;
        selLength_ = 0;
        ShowSelection();
        emit Changed();
        break;
    case rtf::ReadStatus::NotRtf:
    case rtf::ReadStatus::Unreadable:
        if (onFailure == OnFailure::TellUser)
            ShowMessage(DocumentNotOpenedMessage(path));
        break;
    }
    return result.status;
}

QString RichTextPane::Text() const { return toPlainText(); }

QString RichTextPane::Title() const
{
    constexpr int kLength = 80;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString words = block.text().simplified();
        if (!words.isEmpty())
            return words.size() <= kLength ? words : words.left(kLength - 1) + QChar(0x2026);
    }
    return QStringLiteral("Document");
}

int RichTextPane::TextLength() const
{
    // Every position but the one after the last paragraph holds a character of Text().
    return document()->characterCount() - 1;
}

void RichTextPane::SetText(const QString& text)
{
    if (text.isEmpty())
        clear();
    else
        setPlainText(text);
    selStart_ = 0;
    selLength_ = 0;
    ShowSelection();
    emit Changed();
}

int RichTextPane::SelStart() const { return std::clamp(selStart_, 0, TextLength()); }

void RichTextPane::SetSelStart(int position)
{
    selStart_ = std::clamp(position, 0, TextLength());
    selLength_ = 0;
    ShowSelection();
}

int RichTextPane::SelLength() const { return std::clamp(selLength_, 0, TextLength() - SelStart()); }

void RichTextPane::SetSelLength(int length)
{
    selStart_ = SelStart();
    selLength_ = std::clamp(length, 0, TextLength() - selStart_);
    ShowSelection();
}

void RichTextPane::ShowSelection()
{
    const int start = SelStart();
    QTextCursor cursor(document());
    cursor.setPosition(start);
    if (hasFocus())
        cursor.setPosition(start + SelLength(), QTextCursor::KeepAnchor);
    applyingSelection_ = true;
    setTextCursor(cursor);
    applyingSelection_ = false;
}

void RichTextPane::FollowUserSelection()
{
    // Only what the user does in the focused pane changes the selection; the program's own
    // showing and hiding of it does not.
    if (applyingSelection_ || !hasFocus())
        return;
    const QTextCursor cursor = textCursor();
    selStart_ = cursor.selectionStart();
    selLength_ = cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextPane::focusInEvent(QFocusEvent* event)
{
    QTextBrowser::focusInEvent(event);
    ShowSelection();
}

void RichTextPane::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        KeepDocumentFontPlain();
}

void RichTextPane::KeepDocumentFontPlain()
{
    QFont plain = document()->defaultFont();
    plain.setWeight(QFont::Normal);
    plain.setItalic(false);
    document()->setDefaultFont(plain);
}

void RichTextPane::focusOutEvent(QFocusEvent* event)
{
    QTextBrowser::focusOutEvent(event);
    ShowSelection();
}

void RichTextPane::SetSelIndentLeft(int twips) { SetSelIndent(twips, true); }

void RichTextPane::SetSelIndentRight(int twips) { SetSelIndent(twips, false); }

void RichTextPane::SetSelIndent(int twips, bool left)
{
    // Document margins are in pixels at the same DPI the RTF reader converts its indents with.
    const qreal pixels = rtf::TwipsToPixels(twips, DocumentDpi());
    QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(SelStart());
    const QTextBlock last = doc->findBlock(SelStart() + SelLength());
    QTextCursor editor(doc);
    editor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextBlockFormat format;
        if (left) {
            // The left indent is where the first line starts; a hanging indent (a bulleted
            // item's text lined up after its bullet) keeps its shape, as the other lines move
            // with the first. Lines never go left of the pane's edge.
            const qreal hanging = block.blockFormat().textIndent();
            format.setLeftMargin(std::max<qreal>(0, pixels - hanging));
        } else {
            format.setRightMargin(pixels);
        }
        editor.setPosition(block.position());
        editor.mergeBlockFormat(format);
        if (block == last)
            break;
    }
    editor.endEditBlock();
}

int RichTextPane::IndentLeftAt(int position) const { return IndentAt(position, true); }

int RichTextPane::IndentRightAt(int position) const { return IndentAt(position, false); }

int RichTextPane::IndentAt(int position, bool left) const
{
    const QTextBlock block = document()->findBlock(std::clamp(position, 0, TextLength()));
    const QTextBlockFormat format = block.blockFormat();
    const qreal pixels = left ? format.leftMargin() + format.textIndent() : format.rightMargin();
    return static_cast<int>(std::lround(pixels * 1440.0 / DocumentDpi()));
}

void RichTextPane::SetLinksOpenable(bool openable) { linksOpenable_ = openable; }

bool RichTextPane::LinksOpenable() const { return linksOpenable_; }

QString DocumentNotOpenedMessage(const QString& path)
{
    return QStringLiteral("The document \"%1\" could not be opened.")
        .arg(QFileInfo(QDir::fromNativeSeparators(path)).fileName());
}

void ApplyAboutIndentRule(RichTextPane& pane)
{
    pane.SetSelStart(0);
    pane.SetSelLength(pane.TextLength());
    pane.SetSelIndentLeft(100);
    pane.SetSelIndentRight(100);
    pane.setFocus();
    pane.SetSelStart(0);
    pane.SetSelLength(0);
}

void ApplyGuidanceIndentRule(RichTextPane& pane)
{
    // From 1, not 0: an empty first paragraph stays where it is.
    pane.SetSelStart(1);
    pane.SetSelLength(pane.TextLength());
    pane.SetSelIndentLeft(100);
    pane.SetSelIndentRight(100);
    pane.SetSelStart(0);
}

void PutCaretAtStart(RichTextPane& pane, QWidget* backButton)
{
    pane.setFocus();
    pane.SetSelStart(0);
    pane.SetSelLength(0);
    pane.setFocus();
    if (backButton != nullptr)
        backButton->setFocus();
}

} // namespace pyrelle
