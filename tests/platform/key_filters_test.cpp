// The numeric and list key filters: which typed keys reach a box or a list.

#include "platform/controls.h"
#include "platform/key_filters.h"
#include "tests/platform/platform_fixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

using namespace pyrelle;

namespace {

class FilterScreen : public Screen {
public:
    FilterScreen()
        : Screen(QStringLiteral("Filters"))
    {
        const QStringList sky { QStringLiteral("Black Overcast"), QStringLiteral("Overcast"),
            QStringLiteral("Sunny") };
        BuildControls(*this,
            {
                ctl::TextBox(QStringLiteral("txtTempDB_C"), { 120, 120, 1095, 495 }).NumericKeys(),
                ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
                    { 120, 720, 2895, 480 }, sky)
                    .ListKeys(),
                ctl::DropDownList(QStringLiteral("cboFixed"), { 120, 1320, 2895, 480 }, sky)
                    .ListKeys(),
                ctl::DropDownList(QStringLiteral("cboChoose_Calculator"), { 120, 1920, 2895, 480 },
                    { QStringLiteral("Choose Calculator"), QStringLiteral("Indoor Use") })
                    .NumericKeys(),
                ctl::TextBox(QStringLiteral("txtNext"), { 120, 2520, 1095, 495 }),
            });
        resize(400, 300);
    }
};

// Key sequences as table rows: "<Left>" and friends name a key, anything else is typed.
void Type(QWidget* target, const QString& keys)
{
    static const QList<QPair<QString, Qt::Key>> kNamed {
        { QStringLiteral("<Backspace>"), Qt::Key_Backspace },
        { QStringLiteral("<Delete>"), Qt::Key_Delete },
        { QStringLiteral("<Left>"), Qt::Key_Left },
        { QStringLiteral("<Home>"), Qt::Key_Home },
        { QStringLiteral("<End>"), Qt::Key_End },
        { QStringLiteral("<Down>"), Qt::Key_Down },
        { QStringLiteral("<Up>"), Qt::Key_Up },
        { QStringLiteral("<Enter>"), Qt::Key_Return },
    };
    for (int i = 0; i < keys.size();) {
        bool matched = false;
        for (const auto& [name, key] : kNamed) {
            if (keys.mid(i).startsWith(name)) {
                QTest::keyClick(target, key);
                i += int(name.size());
                matched = true;
                break;
            }
        }
        if (!matched) {
            QTest::keyClick(target, keys.at(i).toLatin1());
            ++i;
        }
    }
}

} // namespace

class KeyFiltersTest : public QObject {
    Q_OBJECT

private slots:
    void numericBoxKeepsDigitsSignsAndPoints_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("digits, point and sign pass")
            << QString() << QStringLiteral("-12.5") << QStringLiteral("-12.5");
        QTest::newRow("letters are discarded")
            << QString() << QStringLiteral("a3b0c") << QStringLiteral("30");
        QTest::newRow("blank, comma and plus are discarded")
            << QString() << QStringLiteral(" 2,+5") << QStringLiteral("25");
        QTest::newRow("several signs and points may stand")
            << QString() << QStringLiteral("1-2..") << QStringLiteral("1-2..");
        QTest::newRow("Backspace deletes")
            << QStringLiteral("30") << QStringLiteral("<Backspace>") << QStringLiteral("3");
        QTest::newRow("Delete deletes")
            << QStringLiteral("30") << QStringLiteral("<Home><Delete>") << QStringLiteral("0");
        QTest::newRow("arrows move the cursor")
            << QStringLiteral("30") << QStringLiteral("<Left>5") << QStringLiteral("350");
        QTest::newRow("Home and End move the cursor")
            << QStringLiteral("30") << QStringLiteral("<Home>-<End>.") << QStringLiteral("-30.");
    }

    void numericBoxKeepsDigitsSignsAndPoints()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* box = screen.Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        box->setText(before);
        box->setFocus();
        box->end(false); // the user's cursor after what the box holds
        Type(box, keys);
        QCOMPARE(box->text(), after);
    }

    void shortcutsKeepTheirEffectInNumericBox()
    {
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* box = screen.Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        box->setText(QStringLiteral("30"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // select all
        QTest::keyClick(box, '7');
        QCOMPARE(box->text(), QStringLiteral("7"));
    }

    void pastedTextIsCutToNumericCharacters_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("letters dropped") << QStringLiteral("12ab-3") << QStringLiteral("12-3");
        QTest::newRow("nothing numeric") << QStringLiteral("hot") << QString();
        QTest::newRow("blanks and tabs dropped")
            << QStringLiteral(" 2\t9 ") << QStringLiteral("29");
        QTest::newRow("degree sign dropped")
            << QStringLiteral("30.5\u00b0C") << QStringLiteral("30.5");
    }

    void pastedTextIsCutToNumericCharacters()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* box = screen.Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        box->setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), after);
        // Typing goes on after what was kept.
        QTest::keyClick(box, '1');
        QCOMPARE(box->text(), after + QLatin1Char('1'));
    }

    void programWritesAnyTextIntoNumericBox()
    {
        // Results are written with a leading blank; only typing and pasting are filtered.
        test::PlatformFixture fixture;
        FilterScreen screen;
        auto* box = screen.Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        box->setText(QStringLiteral(" 21.5"));
        QCOMPARE(box->text(), QStringLiteral(" 21.5"));
    }

    void typingIntoListChangesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("keys");
        QTest::newRow("editable list, letters")
            << QStringLiteral("cboCloud_Cover") << QStringLiteral("Sunny");
        QTest::newRow("editable list, digits and Backspace")
            << QStringLiteral("cboCloud_Cover") << QStringLiteral("1<Backspace>");
        QTest::newRow("fixed list, first letter of an entry")
            << QStringLiteral("cboFixed") << QStringLiteral("So");
        QTest::newRow("fixed list, Enter")
            << QStringLiteral("cboFixed") << QStringLiteral("<Enter>");
        QTest::newRow("editable list, Home and Delete")
            << QStringLiteral("cboCloud_Cover") << QStringLiteral("<Home><Delete><Delete>");
    }

    // Editing the text line without typing a character: a shortcut, a middle-click paste.
    void editingListTextLineChangesNothing()
    {
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* list = screen.Control<DropDownBox>(QStringLiteral("cboCloud_Cover"));
        QLineEdit* line = list->lineEdit();
        QGuiApplication::clipboard()->setText(QStringLiteral("Scorching"));
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(
                QStringLiteral("Scorching"), QClipboard::Selection);
        list->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::mouseClick(line, Qt::MiddleButton);
        QCOMPARE(list->Text(), QStringLiteral("Cloud Cover"));
        QCOMPARE(list->ListIndex(), -1);

        // A click on the text line opens the list, for picking.
        QTest::mouseClick(line, Qt::LeftButton);
        QVERIFY(list->view()->isVisible());
        list->hidePopup();

        // The program still writes the text line, and picking an entry still shows it.
        list->SetListIndex(2);
        QCOMPARE(list->Text(), QStringLiteral("Sunny"));
        list->SetText(QStringLiteral("Cloud Cover"));
        QCOMPARE(list->Text(), QStringLiteral("Cloud Cover"));
    }

    void typingIntoListChangesNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, keys);
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* box = screen.Control<DropDownBox>(list);
        const QString textBefore = box->Text();
        QSignalSpy clicks(box, &DropDownBox::Click);
        box->setFocus();
        QWidget* target = box->isEditable() ? static_cast<QWidget*>(box->lineEdit()) : box;
        Type(target, keys);
        QCOMPARE(box->ListIndex(), -1);
        QCOMPARE(box->Text(), textBefore);
        QCOMPARE(clicks.count(), 0);
    }

    void arrowsStillMoveThroughList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("fixed list") << QStringLiteral("cboFixed");
        QTest::newRow("editable list") << QStringLiteral("cboCloud_Cover");
    }

    void arrowsStillMoveThroughList()
    {
        QFETCH(QString, list);
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* box = screen.Control<DropDownBox>(list);
        box->SetListIndex(0);
        QSignalSpy clicks(box, &DropDownBox::Click);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->ListIndex(), 1);
        QCOMPARE(box->Text(), QStringLiteral("Overcast"));
        QCOMPARE(clicks.count(), 3); // each move is a choice, as a click would be
    }

    void numericFilterOnListDiscardsLetters()
    {
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        auto* box = screen.Control<DropDownBox>(QStringLiteral("cboChoose_Calculator"));
        box->setFocus();
        QTest::keyClick(box, 'i'); // would jump to "Indoor Use"
        QCOMPARE(box->ListIndex(), -1);
    }

    void tabLeavesFilteredControls()
    {
        test::PlatformFixture fixture;
        FilterScreen screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* numeric = screen.Control(QStringLiteral("txtTempDB_C"));
        numeric->setFocus();
        QTest::keyClick(numeric, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.Control(QStringLiteral("cboCloud_Cover")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.Control(QStringLiteral("cboFixed")));
    }

    void whatCountsAsTypingACharacter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("types");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << QStringLiteral("a") << true;
        QTest::newRow("blank") << int(Qt::Key_Space) << 0 << QStringLiteral(" ") << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QStringLiteral("\b") << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QStringLiteral("\t") << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << QStringLiteral("\r") << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QStringLiteral("\x1b") << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QStringLiteral("\x7f") << false;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << QString() << false;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier)
                                << QStringLiteral("\x16") << false;
        QTest::newRow("Alt+x") << int(Qt::Key_X) << int(Qt::AltModifier) << QStringLiteral("x")
                               << false;
        QTest::newRow("shifted letter")
            << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("A") << true;
    }

    void whatCountsAsTypingACharacter()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, types);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(TypesCharacter(event), types);
    }
};

PYRELLE_QTEST_MAIN(KeyFiltersTest)
#include "key_filters_test.moc"
