// The rich-text pane: loading and refusing documents, selection, indents and the change event.

#include "platform/rich_text_pane.h"
#include "platform/twips.h"
#include "tests/platform/platform_fixture.h"

#include <QAccessible>
#include <QFontInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

using namespace pyrelle;

namespace {

// A window holding a pane and a Back button, as the viewer and the About screen have.
struct PaneWindow {
    QWidget window;
    RichTextPane* pane = new RichTextPane(&window);
    QPushButton* back = new QPushButton(QStringLiteral("Back"), &window);

    PaneWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pane);
        layout->addWidget(back);
        window.resize(400, 300);
        window.show();
    }

    // Paragraphs separated by "\n", without raising the change event.
    void Fill(const QString& text) { pane->setPlainText(text); }

    QList<int> LeftIndents() const { return Indents(true); }
    QList<int> RightIndents() const { return Indents(false); }

private:
    QList<int> Indents(bool left) const
    {
        QList<int> indents;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
            indents.append(left ? pane->IndentLeftAt(block.position())
                                : pane->IndentRightAt(block.position()));
        return indents;
    }
};

// One line as a screen reader asks for it: the text and where it starts and ends.
struct Line {
    QString text;
    int start = -1;
    int end = -1;
};

enum class Ask { At, Before, After };

Line LineOf(QAccessibleTextInterface& text, Ask ask, int offset)
{
    Line line;
    switch (ask) {
    case Ask::At:
        line.text = text.textAtOffset(offset, QAccessible::LineBoundary, &line.start, &line.end);
        break;
    case Ask::Before:
        line.text
            = text.textBeforeOffset(offset, QAccessible::LineBoundary, &line.start, &line.end);
        break;
    case Ask::After:
        line.text = text.textAfterOffset(offset, QAccessible::LineBoundary, &line.start, &line.end);
        break;
    }
    return line;
}

const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello\\par World}";

} // namespace

class RichTextPaneTest : public QObject {
    Q_OBJECT

private slots:
    void loadRaisesChangeOnce()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        const QString path = fixture.WriteDocument(QStringLiteral("\\FootballHigh.rtf"), kRtf);
        QSignalSpy changed(w.pane, &RichTextPane::Changed);
        QCOMPARE(w.pane->LoadFile(path), rtf::ReadStatus::Ok);
        QCOMPARE(w.pane->Text(), QStringLiteral("Hello\nWorld"));
        QCOMPARE(w.pane->TextLength(), 11);
        QCOMPARE(changed.count(), 1);
        QVERIFY(fixture.messages.isEmpty());
        QCOMPARE(w.pane->SelStart(), 0);
        QCOMPARE(w.pane->SelLength(), 0);
    }

    void refusedDocumentKeepsContentAndNamesTheDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("status");
        QTest::newRow("missing file") << QStringLiteral("\\FootballHigh.rtf") << QByteArray()
                                      << int(rtf::ReadStatus::Unreadable);
        QTest::newRow("not RTF") << QStringLiteral("\\SoccerLow.rtf")
                                 << QByteArray("Just some words, no RTF header.")
                                 << int(rtf::ReadStatus::NotRtf);
        QTest::newRow("name with blanks") << QStringLiteral("\\Risk Score  75 recommendation.rtf")
                                          << QByteArray() << int(rtf::ReadStatus::Unreadable);
    }

    void refusedDocumentKeepsContentAndNamesTheDocument()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        test::PlatformFixture fixture;
        PaneWindow w;
        const QString path
            = content.isEmpty() ? DocumentPath(name) : fixture.WriteDocument(name, content);
        w.Fill(QStringLiteral("Guidance shown before"));
        w.pane->SetSelStart(3);
        QSignalSpy changed(w.pane, &RichTextPane::Changed);

        QCOMPARE(int(w.pane->LoadFile(path)), status);

        QCOMPARE(w.pane->Text(), QStringLiteral("Guidance shown before"));
        QCOMPARE(w.pane->SelStart(), 3);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(fixture.messages,
            QStringList {
                QStringLiteral("The document \"%1\" could not be opened.").arg(name.mid(1)) });
    }

    void indentsReadFromDocumentAndSetOnPaneAgree()
    {
        // The reader and the pane turn twips into document pixels alike.
        test::PlatformFixture fixture;
        PaneWindow w;
        const QString path = fixture.WriteDocument(QStringLiteral("\\Indented.rtf"),
            "{\\rtf1\\ansi\\li720\\ri360 Indented\\par\\pard Plain}");
        QCOMPARE(w.pane->LoadFile(path), rtf::ReadStatus::Ok);
        QCOMPARE(w.LeftIndents(), (QList<int> { 720, 0 }));
        QCOMPARE(w.RightIndents(), (QList<int> { 360, 0 }));
    }

    void guidanceRuleOnLoadedDocumentWithEmptyFirstParagraph()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        const QString path = fixture.WriteDocument(QStringLiteral("\\FootballHigh.rtf"),
            "{\\rtf1\\ansi\\par\\b FOOTBALL: HIGH RISK\\b0\\par Rest breaks every 20 minutes.}");
        // A guidance pane's change handling runs the indent rule once per load.
        QObject::connect(
            w.pane, &RichTextPane::Changed, w.pane, [&w] { ApplyGuidanceIndentRule(*w.pane); });
        QCOMPARE(w.pane->LoadFile(path), rtf::ReadStatus::Ok);
        QCOMPARE(w.LeftIndents(), (QList<int> { 0, 100, 100 }));
        QCOMPARE(w.RightIndents(), (QList<int> { 0, 100, 100 }));
    }

    void aBoldFormFontDoesNotMakeThePlainDocumentBold()
    {
        // The calculator forms use a bold font; the document decides its own weight.
        test::PlatformFixture fixture;
        const QString path = fixture.WriteDocument(QStringLiteral("\\Plain.rtf"),
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Plain \\b Bold\\b0\\par}");
        const auto expectPlainThenBold = [&path](RichTextPane* pane) {
            QCOMPARE(pane->LoadFile(path), rtf::ReadStatus::Ok);
            QTextCursor cursor(pane->document());
            cursor.setPosition(2);
            QVERIFY(!QFontInfo(cursor.charFormat().font()).bold());
            cursor.setPosition(8);
            QVERIFY(QFontInfo(cursor.charFormat().font()).bold());
        };
        QFont boldFont;
        boldFont.setBold(true);

        // The form's font set after the pane was made...
        PaneWindow w;
        w.window.setFont(boldFont);
        expectPlainThenBold(w.pane);

        // ...and a pane made inside a form that already has it.
        QWidget form;
        form.setFont(boldFont);
        expectPlainThenBold(new RichTextPane(&form));
    }

    void guidanceRuleKeepsABulletsHangingIndent()
    {
        // A bulleted item starts its first line at the bullet and lines the rest up after it;
        // moving the indent must keep the bullet inside the pane.
        test::PlatformFixture fixture;
        PaneWindow w;
        const QString path = fixture.WriteDocument(QStringLiteral("\\Bullets.rtf"),
            "{\\rtf1\\ansi Title\\par\\pard\\li360\\fi-360{\\pntext\\'95\\tab}Drink often\\par}");
        QObject::connect(
            w.pane, &RichTextPane::Changed, w.pane, [&w] { ApplyGuidanceIndentRule(*w.pane); });
        QCOMPARE(w.pane->LoadFile(path), rtf::ReadStatus::Ok);
        QCOMPARE(w.LeftIndents(), (QList<int> { 100, 100 }));
        const QTextBlockFormat item = w.pane->document()->lastBlock().blockFormat();
        QVERIFY(item.textIndent() < 0);
        QCOMPARE(qRound((item.leftMargin() + item.textIndent()) * 1440 / DocumentDpi()), 100);
        QCOMPARE(qRound(item.leftMargin() * 1440 / DocumentDpi()), 460);
    }

    void silentLoadLeavesTheDecisionToTheCaller()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        const auto status = w.pane->LoadFile(
            DocumentPath(QStringLiteral("\\Nowhere.rtf")), RichTextPane::OnFailure::Silent);
        QCOMPARE(status, rtf::ReadStatus::Unreadable);
        QVERIFY(fixture.messages.isEmpty());
    }

    void emptyingRaisesChange()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(QStringLiteral("Old guidance"));
        QSignalSpy changed(w.pane, &RichTextPane::Changed);
        w.pane->SetText(QString());
        QCOMPARE(w.pane->Text(), QString());
        QCOMPARE(w.pane->TextLength(), 0);
        QCOMPARE(changed.count(), 1);
    }

    void selectionIsCutAtTheEnd_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        // "Hello\nWorld": 11 characters, the paragraph break counting one.
        QTest::newRow("inside") << 2 << 3 << 2 << 3;
        QTest::newRow("length past the end") << 6 << 100 << 6 << 5;
        QTest::newRow("start past the end") << 100 << 5 << 11 << 0;
        QTest::newRow("negative start") << -4 << 2 << 0 << 2;
        QTest::newRow("whole text") << 0 << 11 << 0 << 11;
    }

    void selectionIsCutAtTheEnd()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(QStringLiteral("Hello\nWorld"));
        QCOMPARE(w.pane->TextLength(), 11);
        w.pane->SetSelStart(start);
        w.pane->SetSelLength(length);
        QCOMPARE(w.pane->SelStart(), selStart);
        QCOMPARE(w.pane->SelLength(), selLength);
    }

    void indentAppliesToEveryParagraphTheSelectionTouches()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(QStringLiteral("one\ntwo\nthree\nfour"));
        w.pane->SetSelStart(5); // inside "two"
        w.pane->SetSelLength(4); // into "three"
        w.pane->SetSelIndentLeft(720);
        w.pane->SetSelIndentRight(100);
        QCOMPARE(w.LeftIndents(), (QList<int> { 0, 720, 720, 0 }));
        QCOMPARE(w.RightIndents(), (QList<int> { 0, 100, 100, 0 }));
    }

    void selectionIndentAndFocusRaiseNoChange()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(QStringLiteral("one\ntwo"));
        QSignalSpy changed(w.pane, &RichTextPane::Changed);
        ApplyAboutIndentRule(*w.pane);
        ApplyGuidanceIndentRule(*w.pane);
        PutCaretAtStart(*w.pane, w.back);
        QCOMPARE(changed.count(), 0);
    }

    void aboutRuleIndentsAllAndPutsCaretAtStart()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(QStringLiteral("\nConditions of use\nSecond paragraph"));
        w.back->setFocus();
        ApplyAboutIndentRule(*w.pane);
        QCOMPARE(w.LeftIndents(), (QList<int> { 100, 100, 100 }));
        QCOMPARE(w.RightIndents(), (QList<int> { 100, 100, 100 }));
        QCOMPARE(w.pane->SelStart(), 0);
        QCOMPARE(w.pane->SelLength(), 0);
        QCOMPARE(w.window.focusWidget(), w.pane);
    }

    void guidanceRuleStartsAtPositionOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("indents");
        QTest::newRow("empty first paragraph stays unindented")
            << QStringLiteral("\nFootball: high risk\nRest breaks") << QList<int> { 0, 100, 100 };
        QTest::newRow("first paragraph with text is indented")
            << QStringLiteral("Football: high risk\nRest breaks") << QList<int> { 100, 100 };
        QTest::newRow("one-letter first paragraph is still touched")
            << QStringLiteral("A\nB") << QList<int> { 100, 100 };
        QTest::newRow("two empty paragraphs first")
            << QStringLiteral("\n\nText") << QList<int> { 0, 100, 100 };
    }

    void guidanceRuleStartsAtPositionOne()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, indents);
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(text);
        w.back->setFocus();
        ApplyGuidanceIndentRule(*w.pane);
        QCOMPARE(w.LeftIndents(), indents);
        QCOMPARE(w.RightIndents(), indents);
        // The caret is back at the start with nothing selected, and the focus does not move.
        QCOMPARE(w.pane->SelStart(), 0);
        QCOMPARE(w.pane->SelLength(), 0);
        QCOMPARE(w.window.focusWidget(), w.back);
    }

    void selectionShowsOnlyWhilePaneHasFocus()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.Fill(QStringLiteral("\nFootball: high risk\nRest breaks"));
        w.back->setFocus();
        ApplyGuidanceIndentRule(*w.pane);
        QVERIFY(!w.pane->textCursor().hasSelection()); // nothing highlighted on screen

        // Coming to the pane selects nothing: a screen reader reads from the first character.
        w.pane->setFocus();
        QVERIFY(w.pane->hasFocus());
        QVERIFY(!w.pane->textCursor().hasSelection());
        QCOMPARE(w.pane->textCursor().position(), 0);

        // What the user selects in the focused pane is the pane's selection.
        QTest::keyClick(w.pane, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(w.pane, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w.pane->SelStart(), 0);
        QCOMPARE(w.pane->SelLength(), 1);
        w.back->setFocus();
        QCOMPARE(w.pane->SelLength(), 1);
        QVERIFY(!w.pane->textCursor().hasSelection());
    }

    void caretToStartLeavesFocusOnBack()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        w.Fill(QStringLiteral("A long document\nwith paragraphs"));
        w.pane->SetSelStart(5);
        w.pane->SetSelLength(7);
        PutCaretAtStart(*w.pane, w.back);
        QCOMPARE(w.pane->SelStart(), 0);
        QCOMPARE(w.pane->SelLength(), 0);
        QCOMPARE(w.window.focusWidget(), w.back);
    }

    void linksOpenOnlyWhenAllowed()
    {
        test::PlatformFixture fixture;
        PaneWindow w;
        const QUrl page(QStringLiteral("https://example.org/heat"));
        emit w.pane->anchorClicked(page);
        QVERIFY(fixture.webTargets.isEmpty());
        w.pane->SetLinksOpenable(true);
        emit w.pane->anchorClicked(page);
        QCOMPARE(fixture.webTargets, QStringList { page.toString() });
    }

    void screenReadersMeetAReadOnlyDocument()
    {
        PaneWindow w;
        w.Fill(QStringLiteral("Hello\nWorld"));
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(w.pane);
        QVERIFY(pane != nullptr);
        QCOMPARE(pane->role(), QAccessible::Document);
        QVERIFY(pane->state().readOnly);
        QVERIFY(!pane->state().editable);
        QVERIFY(pane->state().multiLine);
        QVERIFY(pane->state().focusable);
        QCOMPARE(pane->text(QAccessible::Value), QStringLiteral("Hello\nWorld"));
        // Nothing a screen reader could type into the text.
        QVERIFY(pane->editableTextInterface() == nullptr);
        QAccessibleTextInterface* text = pane->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), w.pane->TextLength());
        QCOMPARE(text->text(6, 11), QStringLiteral("World"));
        QCOMPARE(text->text(6, 99), QStringLiteral("World"));
        QCOMPARE(text->text(0, -1), QStringLiteral("Hello\nWorld"));
    }

    void documentReadsByLine_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("ask");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const QString two = QStringLiteral("Hello\nWorld");
        const int at = int(Ask::At);
        QTest::newRow("a first line ends with its paragraph break")
            << two << at << 0 << QStringLiteral("Hello\n") << 0 << 6;
        QTest::newRow("the offset just before the break is on that line")
            << two << at << 5 << QStringLiteral("Hello\n") << 0 << 6;
        QTest::newRow("the last line has no break")
            << two << at << 8 << QStringLiteral("World") << 6 << 11;
        QTest::newRow("the end of the text is on the last line")
            << two << at << 11 << QStringLiteral("World") << 6 << 11;
        QTest::newRow("an empty paragraph is a line of its own")
            << QStringLiteral("A\n\nB") << at << 2 << QStringLiteral("\n") << 2 << 3;
        QTest::newRow("the line before the second")
            << two << int(Ask::Before) << 8 << QStringLiteral("Hello\n") << 0 << 6;
        QTest::newRow("nothing before the first line")
            << two << int(Ask::Before) << 3 << QString() << 0 << 0;
        QTest::newRow("the line after the first")
            << two << int(Ask::After) << 2 << QStringLiteral("World") << 6 << 11;
        QTest::newRow("nothing after the last line")
            << two << int(Ask::After) << 8 << QString() << 11 << 11;
        QTest::newRow("an empty pane") << QString() << at << 0 << QString() << 0 << 0;
    }

    void documentReadsByLine()
    {
        QFETCH(QString, content);
        QFETCH(int, ask);
        QFETCH(int, offset);
        PaneWindow w;
        w.Fill(content);
        QAccessibleTextInterface* text
            = QAccessible::queryAccessibleInterface(w.pane)->textInterface();
        QVERIFY(text != nullptr);
        const Line line = LineOf(*text, static_cast<Ask>(ask), offset);
        QTEST(line.text, "line");
        QTEST(line.start, "start");
        QTEST(line.end, "end");
    }

    void aWrappedParagraphIsReadLineByLineAsLaidOut()
    {
        PaneWindow w;
        QString paragraph;
        for (int i = 0; i < 40; ++i)
            paragraph += QStringLiteral("Drink water every fifteen minutes. ");
        w.Fill(paragraph + QStringLiteral("\nRest in the shade."));
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        int laidOut = 0;
        for (QTextBlock block = w.pane->document()->begin(); block.isValid(); block = block.next())
            laidOut += block.layout()->lineCount();
        QVERIFY2(laidOut > 3, "the paragraph does not wrap");

        // Line after line from the start gives the whole text back, one laid-out line at a
        // time, each no wider than the pane.
        QAccessibleTextInterface* text
            = QAccessible::queryAccessibleInterface(w.pane)->textInterface();
        QString joined;
        int lines = 0;
        Line line = LineOf(*text, Ask::At, 0);
        while (!line.text.isEmpty() && lines <= laidOut) {
            QCOMPARE(line.start, static_cast<int>(joined.size()));
            QVERIFY2(line.text.size() < paragraph.size(), qPrintable(line.text));
            joined += line.text;
            ++lines;
            line = LineOf(*text, Ask::After, line.start);
        }
        QCOMPARE(lines, laidOut);
        QCOMPARE(joined, w.pane->Text());
    }

    void caretAndSelectionAreThePanes()
    {
        PaneWindow w;
        w.Fill(QStringLiteral("Hello\nWorld"));
        QAccessibleTextInterface* text
            = QAccessible::queryAccessibleInterface(w.pane)->textInterface();
        text->setCursorPosition(7);
        QCOMPARE(w.pane->textCursor().position(), 7);
        QCOMPARE(text->cursorPosition(), 7);
        QCOMPARE(text->selectionCount(), 0);
        text->setSelection(0, 6, 11);
        QCOMPARE(w.pane->textCursor().selectedText(), QStringLiteral("World"));
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 6);
        QCOMPARE(end, 11);
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        // The caret's character is where a screen reader's pointer finds it.
        const QRect world = text->characterRect(6);
        QVERIFY(world.isValid());
        QCOMPARE(text->offsetAtPoint(world.topLeft() + QPoint(1, world.height() / 2)), 6);
    }
};

PYRELLE_QTEST_MAIN(RichTextPaneTest)
#include "rich_text_pane_test.moc"
