#pragma once

// The pane that shows the program's RTF documents: the viewer's pane, the About pane, the
// calculators' guidance panes and the event safety pane.
//
// Character positions count the characters of Text(), each paragraph break counting one.
// Changed() is raised once per load and once per emptying, and by nothing else: selecting,
// indenting and focusing do not raise it, so a change handler that indents runs once per load.
// As in a text box, the selection is highlighted only while the pane has the focus.

#include "platform/rtf/rtf_reader.h"

#include <QString>
#include <QTextBrowser>

namespace pyrelle {

class RichTextPane : public QTextBrowser {
    Q_OBJECT

public:
    // What LoadFile does when the file is not RTF or cannot be read.
    enum class OnFailure {
        TellUser, // message box: DocumentNotOpenedMessage(path)
        Silent, // the caller decides
    };

    explicit RichTextPane(QWidget* parent = nullptr);

    // Replaces the content with the RTF file's, puts the caret at the start and raises Changed().
    // A damaged file shows what could be read (status Damaged, Changed() raised, no message). A
    // file that does not start as RTF, or cannot be read, is refused: the pane keeps what it
    // showed, raises nothing, and (with TellUser) the user is told which document could not be
    // opened.
    rtf::ReadStatus LoadFile(const QString& path, OnFailure onFailure = OnFailure::TellUser);

    // The plain text of the content; paragraphs are separated by "\n".
    QString Text() const;
    // The document's title: its first paragraph with any words, cut short past 80 characters;
    // "Document" for an empty pane.
    QString Title() const;
    // Number of character positions of Text().
    int TextLength() const;
    // Replaces the content with plain `text` ("" empties the pane) and raises Changed().
    void SetText(const QString& text);

    // Selection start, 0-based; setting it leaves an empty selection there. Positions beyond the
    // end are cut at the end, negative ones at 0.
    int SelStart() const;
    void SetSelStart(int position);
    // Selection length from SelStart(), cut at the end of the text.
    int SelLength() const;
    void SetSelLength(int length);

    // Left or right indent, in twips, of every paragraph the selection touches. The left
    // indent is where a paragraph's first line starts; a hanging indent keeps its width.
    void SetSelIndentLeft(int twips);
    void SetSelIndentRight(int twips);
    // Indent, in twips (rounded), of the paragraph at `position`; for tests and checks.
    int IndentLeftAt(int position) const;
    int IndentRightAt(int position) const;

    // Whether a click on a link hands its address to OpenWebTarget. Off by default.
    void SetLinksOpenable(bool openable);
    bool LinksOpenable() const;

signals:
    void Changed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A form's font (often bold) reaches the pane as its document's default; a document is plain
    // unless it says otherwise, so its text must not inherit the form's weight or slant.
    void KeepDocumentFontPlain();
    void SetSelIndent(int twips, bool left);
    int IndentAt(int position, bool left) const;
    // Shows the selection while the pane has the focus and hides it otherwise.
    void ShowSelection();
    void FollowUserSelection();

    bool linksOpenable_ = false;
    // The selection the program set or the user made; shown only while the pane has the focus,
    // so a guidance pane does not sit there all highlighted after its indent rule.
    int selStart_ = 0;
    int selLength_ = 0;
    bool applyingSelection_ = false;
};

// "The document "FootballHigh.rtf" could not be opened." for any path of that document.
QString DocumentNotOpenedMessage(const QString& path);

// The About pane's indent rule: select the whole text, indent it 100 twips left and right, give
// the pane the focus, then put the caret at the start with nothing selected.
void ApplyAboutIndentRule(RichTextPane& pane);

// The guidance panes' indent rule: from position 1 (not 0) to the end, indent 100 twips left and
// right, so an empty first paragraph is left unindented. Then the caret goes to the start with
// nothing selected, and the focus does not move: a screen reader that comes to the pane reads it
// from its first character, a line at a time, rather than all of it as one selection.
void ApplyGuidanceIndentRule(RichTextPane& pane);

// After loading a document into the viewer: focus on the pane, caret at the start with nothing
// selected (which scrolls to the top), focus on the pane again, then on `backButton` (may be
// null).
void PutCaretAtStart(RichTextPane& pane, QWidget* backButton);

} // namespace pyrelle
