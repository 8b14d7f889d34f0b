// What a screen reader reads from any screen built from a control table: windows, decoration,
// the labels of boxes and lists, the names of option groups.

#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "tests/platform/platform_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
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
