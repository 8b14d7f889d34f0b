// Control tables: places in twips, names, fonts, colours, option groups, lists and frames.

#include "platform/controls.h"
#include "platform/emblem.h"
#include "platform/rich_text_pane.h"
#include "platform/twips.h"
#include "tests/platform/platform_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <type_traits>
#include <utility>

using namespace pyrelle;

namespace {

const QColor kInputBlue(192, 192, 255);

// Whether a row of spec type Spec can take a handle of type T, or a maximum length: what does not
// apply to a kind of control does not compile.
template <class Spec, class T, class = void> struct TakesHandle : std::false_type {
};
template <class Spec, class T>
struct TakesHandle<Spec, T, std::void_t<decltype(std::declval<Spec&>().Into(std::declval<T*&>()))>>
    : std::true_type {
};
template <class Spec, class = void> struct TakesMaxLength : std::false_type {
};
template <class Spec>
struct TakesMaxLength<Spec, std::void_t<decltype(std::declval<Spec&>().MaxLength(4))>>
    : std::true_type {
};
template <class Spec, class = void> struct TakesReadOnly : std::false_type {
};
template <class Spec>
struct TakesReadOnly<Spec, std::void_t<decltype(std::declval<Spec&>().ReadOnly())>>
    : std::true_type {
};

static_assert(TakesHandle<TextBoxSpec, QLineEdit>::value);
static_assert(TakesHandle<TextBoxSpec, QWidget>::value);
static_assert(!TakesHandle<TextBoxSpec, QPushButton>::value, "a text box is no button");
static_assert(TakesHandle<ButtonSpec, QPushButton>::value);
static_assert(!TakesHandle<DropDownSpec, QLineEdit>::value, "a list is no text box");
static_assert(TakesMaxLength<TextBoxSpec>::value);
static_assert(!TakesMaxLength<ButtonSpec>::value, "a button has no length");
static_assert(!TakesMaxLength<LabelSpec>::value, "a label has no length");
static_assert(TakesReadOnly<MultiLineTextBoxSpec>::value);
static_assert(!TakesReadOnly<DropDownSpec>::value, "a list is never read-only");

// A small selector-like screen: two frames of options, a few boxes and lists.
class TableScreen : public Screen {
public:
    TableScreen()
        : Screen(QStringLiteral("Table"))
    {
        SetUpWindow(WindowSpec(QStringLiteral("Table"), 9375, 5925)
                        .Sizable()
                        .Font({ QStringLiteral("MS Sans Serif"), 13.5, true }));
        BuildControls(*this,
            {
                ctl::Frame(QStringLiteral("Frame1"), { 240, 1200, 3855, 3615 }),
                ctl::Option(QStringLiteral("OptFootball"), QStringLiteral("Football"),
                    { 240, 360, 3375, 495 })
                    .In(QStringLiteral("Frame1")),
                ctl::Option(
                    QStringLiteral("OptSoccer"), QStringLiteral("Soccer"), { 240, 960, 3375, 495 })
                    .In(QStringLiteral("Frame1")),
                ctl::Frame(QStringLiteral("Frame2"), { 4440, 1320, 4815, 3255 }),
                ctl::Option(QStringLiteral("OptAirportData"), QStringLiteral("Airport Data"),
                    { 240, 480, 3375, 495 })
                    .In(QStringLiteral("Frame2"))
                    .ToolTip(
                        QStringLiteral("Weather data from an airport near the field of play.")),
                ctl::Option(QStringLiteral("OptSlingPsychrometer"),
                    QStringLiteral("Sling Psychrometer"), { 240, 1320, 3375, 495 })
                    .In(QStringLiteral("Frame2")),
                ctl::TextBox(QStringLiteral("txtRH"), { 8040, 720, 1095, 495 })
                    .MaxLength(4)
                    .Centred()
                    .Background(kInputBlue)
                    .Accessible(QStringLiteral("Relative Humidity in %")),
                ctl::TextBox(QStringLiteral("txtSky"), { 8040, 1920, 1095, 495 }).ReadOnly(),
                ctl::TextBox(QStringLiteral("txtWBGT")).Hidden(),
                ctl::Label(QStringLiteral("lblRequired"), QStringLiteral("* Required Field"),
                    { 360, 5640, 3015, 255 })
                    .Font({ QStringLiteral("MS Sans Serif"), 8.25, true }),
                ctl::Label(
                    QStringLiteral("lblTitle"), QStringLiteral("Pyrelle"), { 1920, 1560, 100, 100 })
                    .AutoSize()
                    .Background(Qt::white),
                ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
                    { 4440, 1920, 2895, 480 },
                    { QStringLiteral("Black Overcast"), QStringLiteral("Sunny") }),
                ctl::DropDownList(QStringLiteral("cboChoose_Calculator"), { 240, 240, 8895, 420 },
                    { QStringLiteral("Choose Calculator"), QStringLiteral("Indoor Use") }),
                ctl::Button(QStringLiteral("cmd_Calculate"), QStringLiteral("Calculate Total:"),
                    { 6720, 5456, 1815, 375 })
                    .Background(QColor(255, 0, 0)),
                ctl::Picture(QStringLiteral("imgEmblem"), { 7200, 120, 1350, 1350 }),
                ctl::RichText(QStringLiteral("txtGuidelines"), { 240, 840, 3735, 4695 }),
            });
    }
};

OptionButton* Option(const Screen& screen, const char* name)
{
    return screen.Control<OptionButton>(QString::fromLatin1(name));
}

// A click near the right end of the option's box, well past its round button and caption.
void Click(OptionButton* option)
{
    QTest::mouseClick(
        option, Qt::LeftButton, {}, QPoint(option->width() - 4, option->height() / 2));
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void twipsBecomePixelsAtLogicalDpi_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one inch at 96 dpi") << 1440 << 96.0 << 96;
        QTest::newRow("15 twips are a pixel at 96 dpi") << 15 << 96.0 << 1;
        QTest::newRow("under half a pixel rounds down") << 7 << 96.0 << 0;
        QTest::newRow("over half a pixel rounds up") << 8 << 96.0 << 1;
        QTest::newRow("one inch at 120 dpi") << 1440 << 120.0 << 120;
        QTest::newRow("selector width at 144 dpi") << 9375 << 144.0 << 938;
        QTest::newRow("negative place") << -1440 << 96.0 << -96;
    }

    void twipsBecomePixelsAtLogicalDpi()
    {
        QFETCH(int, twips);
        QFETCH(qreal, dpi);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToWholePixels(twips, dpi), pixels);
    }

    void touchingPlacesStayTouching()
    {
        // 7 + 8 twips: each edge rounded on its own, so the second starts where the first ends.
        const QRect first = TwipsRect(0, 0, 7, 7);
        const QRect second = TwipsRect(7, 7, 8, 8);
        QCOMPARE(first.x() + first.width(), second.x());
        QCOMPARE(second.x() + second.width(), 1);
    }

    void controlsStandWhereTheTableSays()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        QCOMPARE(screen.size(), QSize(625, 395)); // 9375 x 5925 twips at 96 dpi
        QCOMPARE(screen.Control(QStringLiteral("txtRH"))->geometry(), QRect(536, 48, 73, 33));
        // Inside a frame, places are the frame's own.
        QCOMPARE(screen.Control(QStringLiteral("OptSoccer"))->parentWidget()->objectName(),
            QStringLiteral("Frame1"));
        QCOMPARE(screen.Control(QStringLiteral("OptSoccer"))->geometry(), QRect(16, 64, 225, 33));
    }

    void propertiesComeFromTheTable()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* rh = screen.Control<QLineEdit>(QStringLiteral("txtRH"));
        QCOMPARE(rh->maxLength(), 4);
        QCOMPARE(rh->alignment(), Qt::AlignCenter);
        QCOMPARE(rh->palette().color(QPalette::Base), kInputBlue);
        QCOMPARE(rh->accessibleName(), QStringLiteral("Relative Humidity in %"));
        QVERIFY(!rh->isReadOnly());
        QVERIFY(screen.Control<QLineEdit>(QStringLiteral("txtSky"))->isReadOnly());
        QVERIFY(screen.Control(QStringLiteral("txtWBGT"))->isHidden());
        QCOMPARE(screen.Control(QStringLiteral("OptAirportData"))->toolTip(),
            QStringLiteral("Weather data from an airport near the field of play."));
        QCOMPARE(screen.Control(QStringLiteral("OptAirportData"))->accessibleName(),
            QStringLiteral("Airport Data"));
        QCOMPARE(screen.Control<QPushButton>(QStringLiteral("cmd_Calculate"))
                     ->palette()
                     .color(QPalette::Button),
            QColor(255, 0, 0));
        QVERIFY(screen.Control<EmblemPicture>(QStringLiteral("imgEmblem")) != nullptr);
        QVERIFY(screen.Control<RichTextPane>(QStringLiteral("txtGuidelines")) != nullptr);
        // Screen readers hear the emblem as such, never an object name; the tooltip is the
        // control's description.
        QCOMPARE(screen.Control(QStringLiteral("imgEmblem"))->accessibleName(),
            QStringLiteral("Pyrelle emblem"));
        QCOMPARE(screen.Control(QStringLiteral("OptAirportData"))->accessibleDescription(),
            QStringLiteral("Weather data from an airport near the field of play."));
        QCOMPARE(screen.Control(QStringLiteral("Frame1"))->accessibleName(), QString());
        auto* sky = screen.Control<DropDownBox>(QStringLiteral("cboCloud_Cover"));
        QCOMPARE(sky->lineEdit()->accessibleName(), sky->accessibleName());
    }

    void fontsAsGivenOrFromTheScreen()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        const QFont inherited = screen.Control(QStringLiteral("txtRH"))->font();
        QCOMPARE(inherited.pointSizeF(), 13.5);
        QVERIFY(inherited.bold());
        QCOMPARE(inherited.family(), QStringLiteral("MS Sans Serif"));
        const QFont own = screen.Control(QStringLiteral("lblRequired"))->font();
        QCOMPARE(own.pointSizeF(), 8.25);
        QVERIFY(own.bold());
    }

    void screenWithoutFontUsesTheFormsDefault()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Plain"));
        BuildControls(screen,
            { ctl::Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), { 0, 0, 900, 375 }) });
        const QFont font = screen.Control(QStringLiteral("cmdOK"))->font();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSizeF(), 8.25);
        QVERIFY(!font.bold());
    }

    void longBlankRunsBreakWrappedCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("sport heading") << QStringLiteral("First:                     Select Sport")
                                       << QStringLiteral("First:\nSelect Sport");
        QTest::newRow("source heading")
            << QStringLiteral("Second:                       Select Weather Source")
            << QStringLiteral("Second:\nSelect Weather Source");
        QTest::newRow("digital psychrometer option") << QStringLiteral(
            "Mannix Digital       Psychrometer") << QStringLiteral("Mannix Digital\nPsychrometer");
        QTest::newRow("four blanks stay") << QStringLiteral("a    b") << QStringLiteral("a    b");
        QTest::newRow("single blanks stay") << QStringLiteral("Readme: Condtions of Use")
                                            << QStringLiteral("Readme: Condtions of Use");
    }

    void longBlankRunsBreakWrappedCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, wrapped);
        QCOMPARE(CaptionForWrapping(caption), wrapped);
    }

    void wrappedCaptionKeepsItsTextAndFitsItsLines()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* label = screen.Control<CaptionLabel>(QStringLiteral("lblRequired"));
        QVERIFY(label->Wraps());
        QCOMPARE(label->text(), QStringLiteral("* Required Field"));
        const int oneLine = label->heightForWidth(1000);
        label->setText(QStringLiteral("First:                     Select Sport"));
        QCOMPARE(label->text(), QStringLiteral("First:                     Select Sport"));
        QVERIFY(label->heightForWidth(1000) > oneLine); // two lines however wide the box
    }

    void missingWindowsFontsFallBackToSansSerif()
    {
        InstallFontSubstitutes();
        const QStringList standIns { QStringLiteral("Liberation Sans"),
            QStringLiteral("DejaVu Sans") };
        for (const char* family : { "MS Sans Serif", "Arial", "Comic Sans MS", "Verdana" }) {
            const QFontInfo resolved(MakeFont({ QString::fromLatin1(family), 12, true }));
            QVERIFY2(standIns.contains(resolved.family()), qPrintable(resolved.family()));
        }
    }

    void autoSizedLabelFitsItsCaptionAndKeepsItsCorner()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* title = screen.Control<QLabel>(QStringLiteral("lblTitle"));
        QCOMPARE(title->pos(), TwipsRect(1920, 1560, 0, 0).topLeft());
        QCOMPARE(title->size(), title->sizeHint());
        QVERIFY(title->autoFillBackground());
        QCOMPARE(title->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void selectingAnOptionClearsOnlyItsOwnFrame()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        screen.show();
        Option(screen, "OptAirportData")->SetSelected(true);
        Click(Option(screen, "OptFootball"));
        Click(Option(screen, "OptSoccer"));
        QVERIFY(Option(screen, "OptSoccer")->Selected());
        QVERIFY(!Option(screen, "OptFootball")->Selected());
        QVERIFY(Option(screen, "OptAirportData")->Selected());

        Option(screen, "OptSlingPsychrometer")->SetSelected(true);
        QVERIFY(!Option(screen, "OptAirportData")->Selected());
    }

    void programCanClearEveryOption()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        screen.show();
        Click(Option(screen, "OptSoccer"));
        for (const char* name : { "OptFootball", "OptSoccer" })
            Option(screen, name)->SetSelected(false);
        QVERIFY(!Option(screen, "OptFootball")->Selected());
        QVERIFY(!Option(screen, "OptSoccer")->Selected());
        // The frame is still an exclusive group afterwards.
        Click(Option(screen, "OptFootball"));
        Click(Option(screen, "OptSoccer"));
        QVERIFY(!Option(screen, "OptFootball")->Selected());
        // A click on the selected option leaves it selected.
        Click(Option(screen, "OptSoccer"));
        QVERIFY(Option(screen, "OptSoccer")->Selected());
    }

    void editableListShowsItsTextWithNothingSelected()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* cloud = screen.Control<DropDownBox>(QStringLiteral("cboCloud_Cover"));
        QCOMPARE(cloud->ListIndex(), -1);
        QCOMPARE(cloud->Text(), QStringLiteral("Cloud Cover"));
        QCOMPARE(cloud->ItemCount(), 2);
        QCOMPARE(cloud->ItemText(1), QStringLiteral("Sunny"));
        QCOMPARE(cloud->ItemText(2), QString());
        QCOMPARE(cloud->ItemText(-1), QString());

        cloud->SetListIndex(1);
        QCOMPARE(cloud->Text(), QStringLiteral("Sunny"));
        cloud->SetText(QString());
        QCOMPARE(cloud->ListIndex(), -1);
        QCOMPARE(cloud->Text(), QString());
    }

    void fixedListStartsWithNothingSelected()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* list = screen.Control<DropDownBox>(QStringLiteral("cboChoose_Calculator"));
        QCOMPARE(list->ListIndex(), -1);
        QCOMPARE(list->Text(), QString());
        QVERIFY(!list->isEditable());
        list->SetText(QStringLiteral("Indoor Use"));
        QCOMPARE(list->ListIndex(), 1);
        list->SetText(QStringLiteral("indoor use"));
        QCOMPARE(list->ListIndex(), -1);
    }

    void settingListIndexRunsClickHandling_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("after");
        QTest::newRow("an entry") << -1 << 1 << 1 << 1;
        QTest::newRow("the entry already shown") << 0 << 0 << 1 << 0;
        QTest::newRow("none") << 1 << -1 << 1 << -1;
        QTest::newRow("past the end changes nothing") << 0 << 2 << 0 << 0;
        QTest::newRow("below -1 changes nothing") << 0 << -2 << 0 << 0;
    }

    void settingListIndexRunsClickHandling()
    {
        QFETCH(int, before);
        QFETCH(int, index);
        QFETCH(int, clicks);
        QFETCH(int, after);
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* list = screen.Control<DropDownBox>(QStringLiteral("cboChoose_Calculator"));
        list->setCurrentIndex(before);
        QSignalSpy spy(list, &DropDownBox::Click);
        list->SetListIndex(index);
        QCOMPARE(spy.count(), clicks);
        QCOMPARE(list->ListIndex(), after);
    }

    void userChoosingTheShownEntryAgainIsAClick()
    {
        test::PlatformFixture fixture;
        TableScreen screen;
        auto* list = screen.Control<DropDownBox>(QStringLiteral("cboCloud_Cover"));
        list->SetListIndex(1);
        QSignalSpy spy(list, &DropDownBox::Click);
        emit list->activated(1); // what the popup raises when an entry is picked
        QCOMPARE(spy.count(), 1);
    }

    void frameClickOnlyOnItsBareSurface()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Splash"));
        BuildControls(screen,
            {
                ctl::Frame(QStringLiteral("Frame1"), { 360, 255, 8655, 5715 })
                    .NoBorder()
                    .Background(Qt::white),
                ctl::Picture(QStringLiteral("imgLogo1"), { 120, 120, 1350, 1350 })
                    .In(QStringLiteral("Frame1")),
                ctl::Label(QStringLiteral("lblTitle"), QStringLiteral("Pyrelle"),
                    { 1920, 1560, 2000, 600 })
                    .In(QStringLiteral("Frame1")),
            });
        screen.resize(700, 500);
        screen.show();
        auto* frame = screen.Control<FramePanel>(QStringLiteral("Frame1"));
        QVERIFY(!frame->HasBorder());
        QSignalSpy clicked(frame, &FramePanel::Clicked);

        QTest::mouseClick(screen.Control(QStringLiteral("imgLogo1")), Qt::LeftButton);
        QTest::mouseClick(screen.Control(QStringLiteral("lblTitle")), Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(
            frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 5));
        QCOMPARE(clicked.count(), 1);
    }

    void badTableStopsTheScreen_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("frame not in the table") << 0;
        QTest::newRow("name used twice") << 1;
        QTest::newRow("empty name") << 2;
        QTest::newRow("input read by two boxes") << 3;
        QTest::newRow("result shown by two boxes") << 4;
    }

    // A fault in a control table is found the first time the screen is made, not skipped.
    void badTableStopsTheScreen()
    {
        QFETCH(int, fault);
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Bad"));
        QLineEdit* box = nullptr;
        std::vector<ControlSpec> table {
            ctl::TextBox(QStringLiteral("txtRH"), { 0, 0, 100, 100 }).Into(box),
        };
        switch (fault) {
        case 0:
            table.push_back(
                ctl::Option(QStringLiteral("OptLost"), QStringLiteral("Lost"), { 0, 0, 100, 100 })
                    .In(QStringLiteral("FrameMissing")));
            break;
        case 1:
            table.push_back(ctl::TextBox(QStringLiteral("txtRH"), { 0, 0, 100, 100 }));
            break;
        case 2:
            table.push_back(ctl::TextBox(QString(), { 0, 0, 100, 100 }));
            break;
        case 3:
            table.push_back(ctl::TextBox(QStringLiteral("txtTempDB_C")).Reads(FieldInput::Sky));
            table.push_back(ctl::TextBox(QStringLiteral("txtSky")).Reads(FieldInput::Sky));
            break;
        case 4:
            table.push_back(ctl::TextBox(QStringLiteral("txtWBGT")).Shows(FieldResult::WbgtF));
            table.push_back(ctl::TextBox(QStringLiteral("txtWBGT_F")).Shows(FieldResult::WbgtF));
            break;
        }
        QVERIFY_THROWS_EXCEPTION(std::logic_error, BuildControls(screen, table));
    }

    void handlesReachTheirControls()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Handles"));
        QLineEdit* box = nullptr;
        DropDownBox* list = nullptr;
        RichTextPane* pane = nullptr;
        BuildControls(screen,
            {
                ctl::TextBox(QStringLiteral("txtRH"), { 0, 0, 100, 100 }).Into(box),
                ctl::DropDownList(
                    QStringLiteral("cboTime"), { 0, 200, 100, 100 }, { QStringLiteral("7 am") })
                    .Into(list),
                ctl::RichText(QStringLiteral("txtGuidelines"), { 0, 400, 100, 100 }).Into(pane),
            });
        QCOMPARE(box, screen.Control<QLineEdit>(QStringLiteral("txtRH")));
        QCOMPARE(list, screen.Control<DropDownBox>(QStringLiteral("cboTime")));
        QCOMPARE(pane, screen.Control<RichTextPane>(QStringLiteral("txtGuidelines")));
    }

    // A box written by the program shows its text from the start; one the user types in keeps
    // the cursor where the typing is.
    void writtenTextShowsFromItsStart()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("Long"));
        QLineEdit* box = nullptr;
        BuildControls(screen,
            { ctl::TextBox(QStringLiteral("txtAdjRH"), { 0, 0, 975, 555 }).Into(box).Centred() });
        screen.show();
        box->setText(QStringLiteral(" 40.3076923076923"));
        QCOMPARE(box->cursorPosition(), 0);

        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("45.3"));
        QCOMPARE(box->text(), QStringLiteral("45.3"));
        QCOMPARE(box->cursorPosition(), 4);
    }

    void emblemIsDrawn()
    {
        const QImage image = EmblemPixmap(QSize(64, 64)).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // transparent outside the round emblem
        QCOMPARE(qAlpha(image.pixel(32, 32)), 255);
        QVERIFY(!ProgramIcon().isNull());
    }
};

PYRELLE_QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
