// What a screen reader reads from any screen built from a control table: windows, decoration,
// the labels of boxes and lists, the names of option groups.

#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "tests/platform/platform_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace pyrelle;

namespace {

// Rows as the calculators and the selector have them: labels left of their boxes, an asterisk
// between a list and its box, lists with and without a label, a captionless frame of options
// under its label.
class LabelledScreen : public Screen {
public:
    LabelledScreen()
        : Screen(QStringLiteral("Labelled"))
    {
        SetUpWindow(WindowSpec(QStringLiteral("Labelled"), 9375, 5925));
        BuildControls(*this,
            {
                ctl::Label(QStringLiteral("lblRH"), QStringLiteral("Relative Humidity in % *"),
                    { 4440, 780, 3375, 375 }),
                ctl::TextBox(QStringLiteral("txtRH"), { 8040, 720, 1095, 495 })
                    .Accessible(QStringLiteral("Relative Humidity in %")),
                ctl::DropDownCombo(QStringLiteral("cboTime"), QStringLiteral("Time (DST)"),
                    { 4440, 1320, 2895, 480 }, { QStringLiteral("1 pm"), QStringLiteral("2 pm") }),
                ctl::Label(
                    QStringLiteral("lblAsterix1"), QStringLiteral("*"), { 7440, 1320, 255, 255 }),
                ctl::TextBox(QStringLiteral("txtTime"), { 8040, 1320, 1095, 495 })
                    .ReadOnly()
                    .Accessible(QStringLiteral("Time value")),
                ctl::Label(QStringLiteral("LblSky"), QStringLiteral("Sky Conditions"),
                    { 240, 1920, 3000, 375 }),
                ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
                    { 4440, 1920, 2895, 480 },
                    { QStringLiteral("Black Overcast"), QStringLiteral("Sunny") }),
                ctl::TextBox(QStringLiteral("txtWBGT")).Hidden(),
                ctl::Label(QStringLiteral("LblTapSport"),
                    QStringLiteral("First:                     Select Sport"),
                    { 720, 2400, 3375, 735 })
                    .WordWrap(),
                ctl::Frame(QStringLiteral("Frame1"), { 240, 3200, 3855, 1500 }),
                ctl::Option(QStringLiteral("OptFootball"), QStringLiteral("Football"),
                    { 240, 360, 3375, 495 })
                    .In(QStringLiteral("Frame1")),
                ctl::Picture(QStringLiteral("imgEmblem"), { 7200, 3500, 1350, 1350 }),
            });
    }
};

QAccessibleInterface* Accessible(const Screen& screen, const QString& name)
{
    QWidget* control = screen.Control<QWidget>(name);
    return control != nullptr ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

// The texts of the labels a control is related to ("labelled by").
QStringList LabelsOf(QAccessibleInterface* control)
{
    QStringList labels;
    for (const auto& relation : control->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    return labels;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void screenIsAWindowAndTheEmblemIsHidden()
    {
        test::PlatformFixture fixture;
        LabelledScreen screen;
        screen.show();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&screen);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Labelled"));

        QAccessibleInterface* emblem = Accessible(screen, QStringLiteral("imgEmblem"));
        QVERIFY(emblem->state().invisible);
        QCOMPARE(emblem->text(QAccessible::Name), QString());
    }

    void boxesAndListsAreLabelledByTheirQuestion_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("a box by the label on its row") << QStringLiteral(
            "txtRH") << QStringList { QStringLiteral("Relative Humidity in % *") };
        QTest::newRow("a list without a label by its prompt")
            << QStringLiteral("cboTime") << QStringList { QStringLiteral("Time (DST)") };
        QTest::newRow("a box behind an asterisk and a list has no label")
            << QStringLiteral("txtTime") << QStringList();
        QTest::newRow("a list by the label on its row, not its prompt")
            << QStringLiteral("cboCloud_Cover") << QStringList { QStringLiteral("Sky Conditions") };
        QTest::newRow("a hidden working box has none")
            << QStringLiteral("txtWBGT") << QStringList();
    }

    void boxesAndListsAreLabelledByTheirQuestion()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, labels);
        test::PlatformFixture fixture;
        LabelledScreen screen;
        QCOMPARE(LabelsOf(Accessible(screen, control)), labels);
    }

    void aChosenListIsStillLabelledByItsQuestion()
    {
        test::PlatformFixture fixture;
        LabelledScreen screen;
        auto* list = screen.Control<DropDownBox>(QStringLiteral("cboTime"));
        list->SetListIndex(1);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("2 pm"));
        QCOMPARE(LabelsOf(accessible), QStringList { QStringLiteral("Time (DST)") });
    }

    void captionlessOptionFrameIsNamedByTheLabelAboveIt()
    {
        test::PlatformFixture fixture;
        LabelledScreen screen;
        QCOMPARE(Accessible(screen, QStringLiteral("Frame1"))->text(QAccessible::Name),
            QStringLiteral("First: Select Sport"));
    }

    void theDocumentPaneIsAReadOnlyTextReadByLine()
    {
        test::PlatformFixture fixture;
        LabelledScreen screen;
        auto* pane = new RichTextPane(&screen);
        pane->setGeometry(0, 0, 400, 300);
        pane->SetText(QStringLiteral("Level 4\nStop play in the heat of the day."));
        screen.show();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane);
        QVERIFY(accessible->state().readOnly);
        QVERIFY(accessible->state().multiLine);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end).trimmed(),
            QStringLiteral("Level 4"));
        QCOMPARE(text->textAtOffset(end + 1, QAccessible::LineBoundary, &start, &end).trimmed(),
            QStringLiteral("Stop play in the heat of the day."));
    }

    // What a screen reader is told by an announcement: a notification that appears, named by
    // what it says; nothing for an empty text.
    void anAnnouncementAppearsAsANotificationNamedByItsText()
    {
        test::PlatformFixture fixture;
        LabelledScreen screen;
        auto* announcement = new Announcement(&screen);
        screen.show();
        QList<QPair<QAccessible::Event, QString>> told;
        const AccessibleEventListener before = SetAccessibleEventListener(
            [&told](QAccessibleEvent& event) {
                told.append({ event.type(), event.accessibleInterface()->text(QAccessible::Name) });
            });
        announcement->Say(QStringLiteral("Level 3 of 5: High\nRest breaks every 20 minutes"));
        announcement->Say(QStringLiteral("  \n "));
        SetAccessibleEventListener(before);

        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first, QAccessible::ObjectShow);
        QCOMPARE(told.first().second,
            QStringLiteral("Level 3 of 5: High\nRest breaks every 20 minutes"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcement);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QVERIFY(!accessible->state().focusable);
        QCOMPARE(announcement->focusPolicy(), Qt::NoFocus);
        QCOMPARE(announcement->Said(),
            QStringLiteral("Level 3 of 5: High\nRest breaks every 20 minutes"));
    }

    // A list that cannot be typed into reads as the entry it shows: that is its value and its
    // text, under its label. A change the user makes in the closed list is said once; a change
    // the program makes while the user is elsewhere is not.
    void aFixedListIsReadAsItsEntry()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Lists"));
        screen.SetUpWindow(WindowSpec(QStringLiteral("Lists"), 6000, 2000));
        auto* caption = new QLabel(QStringLiteral("&Sport"), &screen);
        auto* list = new QComboBox(&screen);
        list->addItems({ QStringLiteral("Football"), QStringLiteral("Soccer") });
        caption->setBuddy(list);
        list->move(0, 40);
        auto* other = new QLineEdit(&screen);
        other->move(0, 80);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Football"));
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, -1), QStringLiteral("Football"));
        QCOMPARE(LabelsOf(accessible), QStringList { QStringLiteral("Sport") });
        QCOMPARE(accessible->childCount(), 1);
        QCOMPARE(accessible->child(0)->object(), static_cast<QObject*>(list->view()));

        QStringList said;
        const AccessibleEventListener before
            = SetAccessibleEventListener([&said](QAccessibleEvent& event) {
                  if (event.type() == QAccessible::ObjectShow)
                      said << event.accessibleInterface()->text(QAccessible::Name);
              });
        other->setFocus();
        list->setCurrentIndex(1);
        QCOMPARE(said, QStringList());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        SetAccessibleEventListener(before);
        QCOMPARE(said, QStringList { QStringLiteral("Football") });
        QCOMPARE(text->text(0, -1), QStringLiteral("Football"));
    }

    void arrowsInACaptionAreNotRead_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("heard");
        QTest::newRow("arrows after the question")
            << QStringLiteral("Time >>>>>>") << QStringLiteral("Time");
        QTest::newRow("arrows after the asterisk")
            << QStringLiteral("Airport Temperature in °C * >>>>>>>>")
            << QStringLiteral("Airport Temperature in °C *");
        QTest::newRow("one sign is a word, not an arrow")
            << QStringLiteral("WBGT > 30") << QStringLiteral("WBGT > 30");
    }

    void arrowsInACaptionAreNotRead()
    {
        QFETCH(QString, caption);
        QFETCH(QString, heard);
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Arrows"));
        screen.SetUpWindow(WindowSpec(QStringLiteral("Arrows"), 6000, 2000));
        BuildControls(screen,
            {
                ctl::Label(QStringLiteral("lblQuestion"), caption, { 120, 120, 3000, 375 }),
                ctl::TextBox(QStringLiteral("txtAnswer"), { 3240, 120, 1095, 375 }),
            });
        QCOMPARE(Accessible(screen, QStringLiteral("lblQuestion"))->text(QAccessible::Name), heard);
        QCOMPARE(LabelsOf(Accessible(screen, QStringLiteral("txtAnswer"))), QStringList { heard });
    }

    void aPaneIsNamedByItsDocumentsTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("the first paragraph")
            << QStringLiteral("Heat Illness\nWhat to watch for") << QStringLiteral("Heat Illness");
        QTest::newRow("blank paragraphs before it")
            << QStringLiteral("\n  \nThe asterisks on the Event Safety Calculator\nmore")
            << QStringLiteral("The asterisks on the Event Safety Calculator");
        QTest::newRow("a long one cut short")
            << QString(200, QLatin1Char('a')) << QString(79, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("an empty pane") << QString() << QStringLiteral("Document");
    }

    void aPaneIsNamedByItsDocumentsTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        test::PlatformFixture fixture;
        RichTextPane pane;
        pane.SetText(text);
        QCOMPARE(pane.Title(), title);
    }

    void anEditableListNeverShowsTypedOrPastedText()
    {
        test::PlatformFixture fixture;
        LabelledScreen screen; // no list key filter on these lists
        screen.show();
        auto* list = screen.Control<DropDownBox>(QStringLiteral("cboCloud_Cover"));
        QSignalSpy clicks(list, &DropDownBox::Click);
        QTest::keyClicks(list->lineEdit(), QStringLiteral("Sunny"));
        QGuiApplication::clipboard()->setText(QStringLiteral("Sunny"));
        QTest::keyClick(list->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(list->Text(), QStringLiteral("Cloud Cover"));
        QCOMPARE(list->ListIndex(), -1);
        QCOMPARE(clicks.count(), 0);

        list->SetListIndex(1);
        QTest::keyClicks(list->lineEdit(), QStringLiteral("Black"));
        QCOMPARE(list->Text(), QStringLiteral("Sunny"));
    }
};

PYRELLE_QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
