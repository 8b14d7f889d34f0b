// The heat index to WBGT, NWS heat index and dew point to WBGT calculators, opened from the
// Directory and driven as a user does: readings typed through the key filters, hour and cloud
// cover picked from the lists, Calculate, the engine's refusals and the readme buttons. What they
// share with the field calculators (the missing-box messages, the key filters, Reset, "Back to
// Directory") is in calculators_table_test.cpp.

#include "models/dew_point.h"
#include "models/heat_index_wbgt.h"
#include "models/messages.h"
#include "models/nws_heat_index.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "screen_fixture.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/form_names.h"

#include <QPushButton>
#include <QTest>

using namespace pyrelle;
using pyrelle::test::B;
using pyrelle::test::BoxEntry;
using pyrelle::test::Boxes;
using pyrelle::test::Q;
using pyrelle::test::ScreenFixture;

namespace {

// The engine's shown text of `result`, as a screen writes it.
QString EngineText(const std::vector<pyrelle::ShownText>& texts, FieldResult result)
{
    // Returns the text of the first entry whose result matches. When none matches it returns a
    // marker that no box can hold, so a comparison against an empty box still fails and the
    // failure shows the marker.
    for (const pyrelle::ShownText& shown : texts)
        if (shown.result == result)
            return QString::fromStdString(shown.text);
    return QStringLiteral("<not shown>");
}

// What a screen's readme button is called and what it opens.
struct Readme {
    // Object name of the screen's readme button. The names are matched exactly, and "cmdReadMe"
    // and "cmdReadme" differ only in case.
    QString button;
    QString document; // the fixture document's first line
    // Compared with the viewer's ReturnLocator, which says which screen Back should bring back.
    QString locator;
};

// Any screen that is neither of the first two gets the dew point readme, so a misspelt screen name
// falls through to that case.
Readme ReadmeOf(const QString& screen)
{
    if (screen == form::kAirportHICalc)
        return { QStringLiteral("cmdReadMe"), QStringLiteral("Airport Heat Index to WBGT"),
            locator::kAirportHICalc };
    if (screen == form::kHeatIndex)
        return { QStringLiteral("cmdReadme"), QStringLiteral("Heat Index ProblemsPaper"),
            locator::kHeatIndex };
    return { QStringLiteral("cmdShowDPInfo"), QStringLiteral("Dew Point Info"),
        locator::kDPtoWBGT };
}

// Every box of each screen: what the user fills in and what Calculate writes.
QStringList AllBoxes(const QString& screen)
{
    // Lists the result boxes along with the input boxes, so the test after Back can check that
    // Calculate's output was cleared too. Any screen not matched first falls through to the dew
    // point list.
    if (screen == form::kAirportHICalc)
        return { QStringLiteral("txtHeatIndex_C"), QStringLiteral("txtSky"),
            QStringLiteral("txtWBGT_C"), QStringLiteral("txtWBGT") };
    if (screen == form::kHeatIndex)
        return { QStringLiteral("txtDryBulbTemp_C"), QStringLiteral("txtRH"),
            QStringLiteral("txtHeatIndex_C") };
    return { QStringLiteral("txtTempDB_C"), QStringLiteral("txtDP_C"), QStringLiteral("txtTime"),
        QStringLiteral("txtSky"), QStringLiteral("txtWB_C"), QStringLiteral("txtWBGT_C") };
}

// A reading on one screen and what it then shows.
struct Reading {
    // The form name that is passed to OpenFromDirectory and that Text and IsVisible look boxes up
    // under.
    QString screen;
    Boxes typed; // box → keys typed
    Boxes picked; // list → entry picked
    Boxes shown; // box → text after Calculate (the hidden °F box included)
};

} // namespace

// Registers Reading with Qt's metatype system, which QTest::addColumn<Reading> and QFETCH need to
// carry each row.
Q_DECLARE_METATYPE(Reading)

class HeatIndexDewPointTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every case starts from a fresh
    // Directory with no screen left loaded.
    void init() { fixture_ = ScreenFixture::AtDirectory(); }
    // Destroys the fixture and, with it, every screen the case opened.
    void cleanup() { fixture_.reset(); }

    // Only the boxes named in a row's `shown` list are checked, so a row can leave out boxes it
    // does not care about.
    void calculateShowsTheResults_data()
    {
        QTest::addColumn<Reading>("r");
        const QString hi = form::kAirportHICalc;
        const QString nws = form::kHeatIndex;
        const QString dp = form::kDPtoWBGT;

        // The hidden °F box carries a leading blank that the °C box lacks. The two agree: (90.7 −
        // 32) × 5/9 = 32.61, shown as 32.6.
        QTest::newRow("HI 40 partly cloudy: 90.7 °F hidden with its blank, 32.6 shown plain")
            << Reading { hi, { B("txtHeatIndex_C", "40") },
                   { B("cboCloud_Cover", "Partly Cloudy") },
                   { B("txtSky", "0"), B("txtWBGT", " 90.7"), B("txtWBGT_C", "32.6") } };
        // Picking the cloud cover fills txtSky with 3. As a check, (89.3 − 32) × 5/9 = 31.83,
        // shown as 31.8.
        QTest::newRow("HI 35 brilliant sunshine adds 3 °F") << Reading { hi,
            { B("txtHeatIndex_C", "35") }, { B("cboCloud_Cover", "Brilliant Sunshine") },
            { B("txtSky", "3"), B("txtWBGT", " 89.3"), B("txtWBGT_C", "31.8") } };
        // Here txtSky gets -3. As a check, (78.9 − 32) × 5/9 = 26.06, shown as 26.1.
        QTest::newRow("HI 30 black overcast takes 3 °F") << Reading { hi,
            { B("txtHeatIndex_C", "30") }, { B("cboCloud_Cover", "Black Overcast") },
            { B("txtSky", "-3"), B("txtWBGT", " 78.9"), B("txtWBGT_C", "26.1") } };
        // A whole result drops the point in both boxes, but the °F box still keeps its blank ("
        // 86"). As a check, (86 − 32) × 5/9 = 30.
        QTest::newRow("HI 34.6: a whole result has no point and no blank") << Reading { hi,
            { B("txtHeatIndex_C", "34.6") }, { B("cboCloud_Cover", "Partly Cloudy") },
            { B("txtWBGT", " 86"), B("txtWBGT_C", "30") } };
        // The key filter lets a lone minus sign through, and Calculate then reads the box as zero
        // rather than showing a message.
        QTest::newRow("HI a sign alone reads as 0") << Reading { hi, { B("txtHeatIndex_C", "-") },
            { B("cboCloud_Cover", "Partly Cloudy") }, { B("txtWBGT_C", "13.1") } };
        // A negative heat index is computed like any other: (51.2 − 32) × 5/9 = 10.67, shown as
        // 10.7.
        QTest::newRow("HI -5 is not refused") << Reading { hi, { B("txtHeatIndex_C", "-5") },
            { B("cboCloud_Cover", "Partly Cloudy") },
            { B("txtWBGT", " 51.2"), B("txtWBGT_C", "10.7") } };

        // The NWS result box has the same leading blank as the hidden °F box.
        QTest::newRow("NWS 30 °C 50 %: 31 with its blank and no point") << Reading { nws,
            { B("txtDryBulbTemp_C", "30"), B("txtRH", "50") }, {}, { B("txtHeatIndex_C", " 31") } };
        QTest::newRow("NWS 35 °C 40 %")
            << Reading { nws, { B("txtDryBulbTemp_C", "35"), B("txtRH", "40") }, {},
                   { B("txtHeatIndex_C", " 37.2") } };
        QTest::newRow("NWS 32.2 °C 65 %, the dry bulb held as a single")
            << Reading { nws, { B("txtDryBulbTemp_C", "32.2"), B("txtRH", "65") }, {},
                   { B("txtHeatIndex_C", " 39.2") } };
        // Calculate takes 0 °C without a message and shows the result as the engine gives it.
        QTest::newRow("NWS 0 °C is neither refused nor corrected")
            << Reading { nws, { B("txtDryBulbTemp_C", "0"), B("txtRH", "50") }, {},
                   { B("txtHeatIndex_C", " 67.1") } };

        // The hour list fills txtTime (1 pm gives 4) and the cloud list fills txtSky (Sunny gives
        // 2). Neither box has a leading blank.
        QTest::newRow("DP 30/20 1 pm sunny") << Reading { dp,
            { B("txtTempDB_C", "30"), B("txtDP_C", "20") },
            { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") },
            { B("txtTime", "4"), B("txtSky", "2"), B("txtWB_C", "22.9"), B("txtWBGT_C", "29.8") } };
        // A dew point equal to the dry bulb is accepted, and the wet bulb comes out 0.6 above it.
        QTest::newRow("DP saturated air: the wet bulb above the dry bulb") << Reading {
            dp, { B("txtTempDB_C", "25"), B("txtDP_C", "25") },
            { B("cboTime", "11 am"), B("cboCloud_Cover", "Partly Cloudy") },
            { B("txtTime", "3.9"), B("txtSky", "0"), B("txtWB_C", "25.6"), B("txtWBGT_C", "27.5") }
        };
        QTest::newRow("DP 7 am black overcast") << Reading {
            dp, { B("txtTempDB_C", "20"), B("txtDP_C", "5") },
            { B("cboTime", "7 am"), B("cboCloud_Cover", "Black Overcast") },
            { B("txtTime", "0.1"), B("txtSky", "-3"), B("txtWB_C", "12.2"), B("txtWBGT_C", "14.5") }
        };
        // Values below one keep the leading zero: "0.6", not ".6".
        QTest::newRow("DP freezing: the 0 before the point")
            << Reading { dp, { B("txtTempDB_C", "0"), B("txtDP_C", "0") },
                   { B("cboTime", "7 am"), B("cboCloud_Cover", "Partly Cloudy") },
                   { B("txtWB_C", "0.6"), B("txtWBGT_C", "0.3") } };
        // Negative results keep their sign. Only the hour box is checked among the list-filled
        // boxes.
        QTest::newRow("DP negative readings, 7 pm")
            << Reading { dp, { B("txtTempDB_C", "-5"), B("txtDP_C", "-10") },
                   { B("cboTime", "7 pm"), B("cboCloud_Cover", "Black Overcast") },
                   { B("txtTime", "1.4"), B("txtWB_C", "-6.1"), B("txtWBGT_C", "-6.4") } };
        // A dew point above the air temperature gets no message; the row expects no messages at
        // all.
        QTest::newRow("DP dew point above the air temperature")
            << Reading { dp, { B("txtTempDB_C", "30"), B("txtDP_C", "35") },
                   { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") },
                   { B("txtWB_C", "35.1"), B("txtWBGT_C", "35.9") } };
    }

    // Drives the screen the way a user does: open it from the Directory, type, pick, then press
    // Calculate.
    void calculateShowsTheResults()
    {
        QFETCH(Reading, r);
        Screen* screen = Open(r.screen);
        QVERIFY(screen != nullptr);
        Fill(screen, r.typed, r.picked);
        Click(screen, QStringLiteral("cmdCalculate"));

        // Checked before the boxes, so a refusal shows up as a message rather than as a row of
        // empty boxes.
        QCOMPARE(fixture_->Messages(), QStringList());
        // The failure text names the box and shows both what it holds and what was expected.
        for (const BoxEntry& entry : r.shown)
            QVERIFY2(fixture_->Text(r.screen, entry.box) == entry.text,
                qPrintable(QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                               .arg(entry.box, fixture_->Text(r.screen, entry.box), entry.text)));
    }

    // Readings off the worked examples, the screen against the engine.
    void theScreensShowWhatTheEngineComputes()
    {
        Screen* hi = Open(form::kAirportHICalc);
        // Mostly Sunny must put 1 in txtSky, which is the sky value passed to the engine below.
        Fill(hi, { B("txtHeatIndex_C", "41.3") }, { B("cboCloud_Cover", "Mostly Sunny") });
        Click(hi, QStringLiteral("cmdCalculate"));
        const Outcome<HeatIndexWbgtResult> wbgt = ComputeHeatIndexWbgt(41.3, 1);
        QVERIFY(wbgt.Ok());
        QCOMPARE(
            fixture_->Text(form::kAirportHICalc, QStringLiteral("txtSky")), QStringLiteral("1"));
        QCOMPARE(fixture_->Text(form::kAirportHICalc, QStringLiteral("txtWBGT")),
            EngineText(ShownTexts(*wbgt), FieldResult::WbgtF));
        QCOMPARE(fixture_->Text(form::kAirportHICalc, QStringLiteral("txtWBGT_C")),
            EngineText(ShownTexts(*wbgt), FieldResult::WbgtC));

        Screen* nws = Open(form::kHeatIndex);
        Fill(nws, { B("txtDryBulbTemp_C", "33.7"), B("txtRH", "58.5") }, {});
        Click(nws, QStringLiteral("cmdCalculate"));
        const Outcome<NwsHeatIndexResult> index = ComputeNwsHeatIndex(33.7, 58.5);
        QVERIFY(index.Ok());
        QCOMPARE(fixture_->Text(form::kHeatIndex, QStringLiteral("txtHeatIndex_C")),
            EngineText(ShownTexts(*index), FieldResult::HeatIndexC));

        // The time and sky the screen wrote are read back and parsed, so the engine gets the same
        // numbers the screen used. The hour table itself is not repeated here.
        Screen* dp = Open(form::kDPtoWBGT);
        Fill(dp, { B("txtTempDB_C", "31.4"), B("txtDP_C", "22.6") },
            { B("cboTime", "3 pm"), B("cboCloud_Cover", "Cloudy") });
        Click(dp, QStringLiteral("cmdCalculate"));
        const QString time = fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtTime"));
        const QString sky = fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtSky"));
        // Cloudy gives -1.
        QCOMPARE(sky, QStringLiteral("-1"));
        const Outcome<DewPointWbgtResult> dew = ComputeDewPointWbgt(
            31.4, 22.6, ParseLenient(time.toStdString()), ParseLenient(sky.toStdString()));
        QVERIFY(dew.Ok());
        QCOMPARE(fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtWB_C")),
            EngineText(ShownTexts(*dew), FieldResult::WetBulbC));
        QCOMPARE(fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtWBGT_C")),
            EngineText(ShownTexts(*dew), FieldResult::WbgtC));
        // Checked once at the end, covering all three Calculates.
        QCOMPARE(fixture_->Messages(), QStringList());
    }

    void dewPointCalculateWithTypedSkyAsksForSkyConditions()
    {
        Screen* dp = Open(form::kDPtoWBGT);
        Fill(dp, { B("txtTempDB_C", "30"), B("txtDP_C", "20") }, { B("cboTime", "1 pm") });
        // Typing into the combo's own edit box does not count as a pick, even when the text
        // matches an entry. Calculate then asks for sky conditions and leaves the WBGT box empty.
        test::Type(dp->Control<DropDownBox>(QStringLiteral("cboCloud_Cover"))->lineEdit(),
            QStringLiteral("Sunny"));
        Click(dp, QStringLiteral("cmdCalculate"));
        QCOMPARE(fixture_->Messages(), QStringList { Q(message::kEnterSkyConditions) });
        QCOMPARE(fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtWBGT_C")), QString());
    }

    void readmeClosesTheScreenAndBackBringsItBackEmpty_data()
    {
        QTest::addColumn<Reading>("r");
        QTest::newRow("HI") << Reading { form::kAirportHICalc, { B("txtHeatIndex_C", "40") },
            { B("cboCloud_Cover", "Sunny") }, {} };
        QTest::newRow("NWS") << Reading { form::kHeatIndex,
            { B("txtDryBulbTemp_C", "30"), B("txtRH", "50") }, {}, {} };
        QTest::newRow("DP") << Reading { form::kDPtoWBGT,
            { B("txtTempDB_C", "30"), B("txtDP_C", "20") },
            { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") }, {} };
    }

    // Calculate runs first so that the result boxes hold text, which the test must then see
    // cleared.
    void readmeClosesTheScreenAndBackBringsItBackEmpty()
    {
        QFETCH(Reading, r);
        const Readme readme = ReadmeOf(r.screen);
        Screen* screen = Open(r.screen);
        Fill(screen, r.typed, r.picked);
        Click(screen, QStringLiteral("cmdCalculate"));
        Click(screen, readme.button);
        // Lets the queued close and open take effect before the screens are looked at.
        fixture_->Settle();

        QVERIFY(!fixture_->IsLoaded(r.screen));
        // qobject_cast gives null if the form found is not a readme viewer, and the next check
        // catches that.
        auto* viewer = qobject_cast<ReadMeViewerScreen*>(fixture_->Find(form::kReadMeViewer));
        QVERIFY(viewer != nullptr && viewer->isVisible());
        QCOMPARE(test::ShownDocument(viewer->Pane()), readme.document);
        QCOMPARE(viewer->ReturnLocator(), readme.locator);
        // The caret starts at the top of the document, and focus sits on the Back button.
        QCOMPARE(viewer->Pane()->SelStart(), 0);
        QCOMPARE(
            viewer->focusWidget(), viewer->Control<QWidget>(QStringLiteral("cmdBackfromReadme")));
        // No web-link buttons for these documents.
        for (const char* link : { "cmdURL", "cmdCorvane", "cmdSMA", "cmdBOM" })
            QVERIFY(!viewer->Control<QWidget>(QString::fromLatin1(link))->isVisibleTo(viewer));
        QCOMPARE(fixture_->Messages(), QStringList());

        // Back unloads the viewer and shows the calculator again with every box empty, results
        // included.
        test::Click(viewer->Control<QPushButton>(QStringLiteral("cmdBackfromReadme")));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QVERIFY(fixture_->IsVisible(r.screen));
        for (const QString& box : AllBoxes(r.screen))
            QVERIFY2(fixture_->Text(r.screen, box).isEmpty(), qPrintable(box));
    }

    // Removes the file that the dew point button opens. The message must name the file without the
    // leading backslash.
    void aMissingReadmeDocumentIsNamed()
    {
        fixture_->RemoveDocument(QStringLiteral("\\Dew Point Info.rtf"));
        Screen* dp = Open(form::kDPtoWBGT);
        Click(dp, QStringLiteral("cmdShowDPInfo"));
        fixture_->Settle();
        QCOMPARE(fixture_->Messages(),
            QStringList {
                QStringLiteral("The document \"Dew Point Info.rtf\" could not be opened.") });
        // No empty viewer stays behind; the screen stays, readings and all.
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        // The calculator is not closed when its readme cannot be opened.
        QVERIFY(fixture_->IsVisible(form::kDPtoWBGT));
    }

    // Opening a screen that is already open returns the same object and leaves its contents alone.
    void showingAnOpenScreenKeepsItsBoxes()
    {
        Screen* dp = Open(form::kDPtoWBGT);
        Fill(dp, { B("txtTempDB_C", "30") }, { B("cboCloud_Cover", "Sunny") });
        Screen* again = Open(form::kDPtoWBGT);
        QCOMPARE(again, dp);
        QCOMPARE(
            fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtTempDB_C")), QStringLiteral("30"));
        // Picking Sunny fills txtSky with 2 right away, before any Calculate.
        QCOMPARE(fixture_->Text(form::kDPtoWBGT, QStringLiteral("txtSky")), QStringLiteral("2"));
    }

private:
    // The Directory's calculator list, as the user picks from it.
    Screen* Open(const QString& screen) { return fixture_->OpenFromDirectory(screen); }

    static void Fill(Screen* screen, const Boxes& typed, const Boxes& picked)
    {
        // Types each entry of `typed` through the key filters and picks each entry of `picked`
        // from its list.
        test::Fill(screen, typed, picked);
    }

    void Click(Screen* screen, const QString& button)
    {
        // Looks the button up by object name and clicks it as the user would.
        test::Click(screen->Control<QPushButton>(button));
    }

    // Created in init and reset in cleanup, so it lives for exactly one case.
    std::unique_ptr<ScreenFixture> fixture_;
};

// Supplies main, which creates the application object and runs each private slot. The moc include
// after it is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(HeatIndexDewPointTest)
#include "heat_index_dew_point_test.moc"
