// What the six calculators have in common, one table each: how they open, Calculate stopping at
// the first missing box, a refused Calculate after a calculation, the reading boxes' key filter,
// typing into a list, Reset, and the returning button that closes its list of screens. The three
// field calculators open from the selector with a sport, the heat-index and dew-point calculators
// from the Directory.

#include "models/messages.h"
#include "screen_fixture.h"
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

// What the tests need to know of each calculator.
struct Calculator {
    QString screen;
    bool field; // opened from the selector with a sport, with a guidance pane and a sport box
    QString firstBox; // where the typing starts
    QStringList readingBoxes; // typed, or filled by the lists
    QStringList resultBoxes; // written by Calculate (what a stopped Calculate must leave empty)
    QString resetButton;
    QString returnButton; // Home or "Back to Directory"
};

const QList<Calculator>& Calculators()
{
    static const QList<Calculator> kCalculators {
        { form::kAirportData, true, QStringLiteral("txtTempDB_C"),
            { QStringLiteral("txtTempDB_C"), QStringLiteral("txtRH"), QStringLiteral("txtTime"),
                QStringLiteral("txtSky") },
            { QStringLiteral("txtTempWB_C"), QStringLiteral("txtAdjWB_C"),
                QStringLiteral("txtAdjDB_C"), QStringLiteral("txtWBGT_C"),
                QStringLiteral("txtTempWB"), QStringLiteral("txtAdjWB"), QStringLiteral("txtAdjDB"),
                QStringLiteral("txtWBGT"), QStringLiteral("txtWBGTRisk"),
                QStringLiteral("txtWBHazard"), QStringLiteral("txtMaxHazard") },
            QStringLiteral("cmdReset"), QStringLiteral("cmdHome") },
        { form::kSlingPsychrometer, true, QStringLiteral("txtTempDB_C"),
            { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C"),
                QStringLiteral("txtSky") },
            { QStringLiteral("txtRH"), QStringLiteral("txtDryBulbplusRelHum"),
                QStringLiteral("txtWBGT_C"), QStringLiteral("txtTempDB"),
                QStringLiteral("txtTempWB"), QStringLiteral("txtWBGT"),
                QStringLiteral("txtWBGTRisk"), QStringLiteral("txtWBHazard"),
                QStringLiteral("txtMaxHazard") },
            QStringLiteral("cmdReset"), QStringLiteral("cmdHome") },
        { form::kMannix, true, QStringLiteral("txtTempDB_C"),
            { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C"), QStringLiteral("txtRH"),
                QStringLiteral("txtSky") },
            { QStringLiteral("txtAdjRH"), QStringLiteral("txtAdjDBplusRH_C"),
                QStringLiteral("txtWBGT_C"), QStringLiteral("txtTempDB"),
                QStringLiteral("txtTempWB"), QStringLiteral("txtWBGT"),
                QStringLiteral("txtWBGTRisk"), QStringLiteral("txtWbHazard"),
                QStringLiteral("txtMaxHazard") },
            QStringLiteral("Reset"), QStringLiteral("cmdHome") },
        { form::kAirportHICalc, false, QStringLiteral("txtHeatIndex_C"),
            { QStringLiteral("txtHeatIndex_C"), QStringLiteral("txtSky") },
            { QStringLiteral("txtWBGT_C"), QStringLiteral("txtWBGT") }, QStringLiteral("cmdReset"),
            QStringLiteral("cmdBackFromReadme") },
        { form::kHeatIndex, false, QStringLiteral("txtDryBulbTemp_C"),
            { QStringLiteral("txtDryBulbTemp_C"), QStringLiteral("txtRH") },
            { QStringLiteral("txtHeatIndex_C") }, QStringLiteral("cmdReset"),
            QStringLiteral("cmdBackFromReadme") },
        { form::kDPtoWBGT, false, QStringLiteral("txtTempDB_C"),
            { QStringLiteral("txtTempDB_C"), QStringLiteral("txtDP_C"), QStringLiteral("txtTime"),
                QStringLiteral("txtSky") },
            { QStringLiteral("txtWB_C"), QStringLiteral("txtWBGT_C") }, QStringLiteral("cmdReset"),
            QStringLiteral("cmdBackfromReadme") },
        { form::kWeatherStation, false, QStringLiteral("txtLatitude"),
            { QStringLiteral("txtLatitude"), QStringLiteral("txtLongitude"),
                QStringLiteral("txtTempDB_C"), QStringLiteral("txtRH"), QStringLiteral("txtWind"),
                QStringLiteral("txtSolar"), QStringLiteral("txtPressure"),
                QStringLiteral("txtElevation") },
            { QStringLiteral("txtGlobe_C"), QStringLiteral("txtNWB_C"), QStringLiteral("txtPWB_C"),
                QStringLiteral("txtWBGT_C"), QStringLiteral("txtWBGT_F"),
                QStringLiteral("txtZenith"), QStringLiteral("txtWind2m") },
            QStringLiteral("cmdReset"), QStringLiteral("cmdBack") },
    };
    return kCalculators;
}

const Calculator& CalculatorOf(const QString& screen)
{
    for (const Calculator& calculator : Calculators())
        if (calculator.screen == screen)
            return calculator;
    qFatal("no calculator %s", qUtf8Printable(screen));
}

// Every box of the screen: what the user fills in, what the lists fill and what Calculate
// writes.
QStringList AllBoxes(const QString& screen)
{
    const Calculator& calculator = CalculatorOf(screen);
    return calculator.readingBoxes + calculator.resultBoxes;
}

// A reading on one screen.
struct Reading {
    QString screen;
    Boxes typed; // box → keys typed
    Boxes picked; // list → entry picked
};

} // namespace

Q_DECLARE_METATYPE(Reading)

class CalculatorsTableTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = ScreenFixture::AtSelector(); }
    void cleanup() { fixture_.reset(); }

    // A calculator opens with every box empty, each list on its prompt, the focus in the box
    // the typing starts in, and the screen it was opened from still shown behind it.
    void aCalculatorOpensFresh_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Boxes>("lists");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("behind");
        const BoxEntry cloud = B("cboCloud_Cover", "Cloud Cover");
        QTest::newRow("airport") << form::kAirportData << QStringLiteral("Airport Data")
                                 << Boxes { B("cboTime", "Time (DST)"), cloud }
                                 << QStringLiteral("txtTempDB_C") << form::kChooseSport;
        QTest::newRow("sling") << form::kSlingPsychrometer << QStringLiteral("Sling Psychrometer")
                               << Boxes { cloud } << QStringLiteral("txtTempDB_C")
                               << form::kChooseSport;
        QTest::newRow("mannix") << form::kMannix << QStringLiteral("Mannix Digital Psychrometer")
                                << Boxes { cloud } << QStringLiteral("txtTempDB_C")
                                << form::kChooseSport;
        QTest::newRow("HI") << form::kAirportHICalc
                            << QStringLiteral("Airport Heat Index to WBGT Calculator")
                            << Boxes { cloud } << QStringLiteral("txtHeatIndex_C")
                            << form::kDirectory;
        QTest::newRow("NWS") << form::kHeatIndex << QStringLiteral("Heat Index Calculator")
                             << Boxes {} << QStringLiteral("txtDryBulbTemp_C") << form::kDirectory;
        QTest::newRow("DP") << form::kDPtoWBGT << QStringLiteral("Dew Point to WBGT Calculator")
                            << Boxes { B("cboTime", "Daylight Saving Time"), cloud }
                            << QStringLiteral("txtTempDB_C") << form::kDirectory;
    }

    void aCalculatorOpensFresh()
    {
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(Boxes, lists);
        QFETCH(QString, focus);
        QFETCH(QString, behind);
        Screen* calculator = Open(screen, QStringLiteral("OptSoccer"));
        QVERIFY(calculator != nullptr && calculator->isVisible());
        QCOMPARE(calculator->windowTitle(), caption);
        QVERIFY(!(calculator->windowFlags() & Qt::WindowMaximizeButtonHint));
        for (const QString& box : AllBoxes(screen))
            QVERIFY2(fixture_->Text(screen, box).isEmpty(), qPrintable(box));
        for (const BoxEntry& entry : lists)
            QCOMPARE(calculator->Control<DropDownBox>(entry.box)->Text(), entry.text);
        // The sport box is read-only: typing starts in the first reading box.
        QCOMPARE(calculator->focusWidget(),
            static_cast<QWidget*>(calculator->Control<QLineEdit>(focus)));
        QVERIFY(fixture_->IsVisible(behind));
    }

    void validationStopsAtTheFirstEmptyBox_data()
    {
        QTest::addColumn<Reading>("r");
        QTest::addColumn<QString>("message");

        const QString airport = form::kAirportData;
        const QString sling = form::kSlingPsychrometer;
        const QString mannix = form::kMannix;
        const QString hi = form::kAirportHICalc;
        const QString nws = form::kHeatIndex;
        const QString dp = form::kDPtoWBGT;
        const QString dryBulb = QStringLiteral("Please Enter Dry Bulb Temp");
        const QString wetBulb = QStringLiteral("Please Enter Wet Bulb Temp");
        const QString humidity = QStringLiteral("Please Enter Relative Humidity");
        const QString time = QStringLiteral("Please Enter Time of Day");
        const QString cloud = QStringLiteral("Please Enter Cloud Cover");
        const Boxes sunny { B("cboCloud_Cover", "Sunny") };
        const Boxes oneHourSunny { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") };

        QTest::newRow("airport untouched") << Reading { airport, {}, {} } << dryBulb;
        QTest::newRow("airport, everything but the dry bulb")
            << Reading { airport, { B("txtRH", "50") }, oneHourSunny } << dryBulb;
        QTest::newRow("airport, dry bulb only")
            << Reading { airport, { B("txtTempDB_C", "30") }, sunny } << humidity;
        QTest::newRow("airport, no hour and no cloud cover asks for the hour")
            << Reading { airport, { B("txtTempDB_C", "30"), B("txtRH", "50") }, {} } << time;
        QTest::newRow("airport, no cloud cover") << Reading { airport,
            { B("txtTempDB_C", "30"), B("txtRH", "50") }, { B("cboTime", "1 pm") } }
                                                 << cloud;

        QTest::newRow("sling untouched") << Reading { sling, {}, sunny } << dryBulb;
        QTest::newRow("sling, no wet bulb")
            << Reading { sling, { B("txtTempDB_C", "30") }, sunny } << wetBulb;
        QTest::newRow("sling, no cloud cover")
            << Reading { sling, { B("txtTempDB_C", "30"), B("txtTempWB_C", "22") }, {} } << cloud;

        QTest::newRow("mannix untouched") << Reading { mannix, {}, {} } << dryBulb;
        QTest::newRow("mannix, no wet bulb")
            << Reading { mannix, { B("txtTempDB_C", "30"), B("txtRH", "50") }, sunny } << wetBulb;
        QTest::newRow("mannix, no humidity")
            << Reading { mannix, { B("txtTempDB_C", "30"), B("txtTempWB_C", "25") }, sunny }
            << humidity;
        QTest::newRow("mannix, the prompt entry is no cloud cover") << Reading { mannix,
            { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "50") },
            { B("cboCloud_Cover", "Cloud Cover") } } << cloud;

        QTest::newRow("HI untouched") << Reading { hi, {}, {} } << Q(message::kEnterHeatIndex);
        QTest::newRow("HI cloud cover but no heat index")
            << Reading { hi, {}, sunny } << Q(message::kEnterHeatIndex);
        QTest::newRow("HI no cloud cover")
            << Reading { hi, { B("txtHeatIndex_C", "40") }, {} } << Q(message::kEnterCloudCover);

        QTest::newRow("NWS untouched") << Reading { nws, {}, {} } << Q(message::kEnterDryBulb);
        QTest::newRow("NWS humidity only")
            << Reading { nws, { B("txtRH", "50") }, {} } << Q(message::kEnterDryBulb);
        QTest::newRow("NWS no humidity") << Reading { nws, { B("txtDryBulbTemp_C", "30") }, {} }
                                         << Q(message::kEnterRelHumidity);

        QTest::newRow("DP untouched") << Reading { dp, {}, {} } << Q(message::kEnterDryBulb);
        QTest::newRow("DP everything but the air temperature")
            << Reading { dp, { B("txtDP_C", "20") }, oneHourSunny } << Q(message::kEnterDryBulb);
        QTest::newRow("DP no dew point") << Reading { dp, { B("txtTempDB_C", "30") }, oneHourSunny }
                                         << Q(message::kEnterDewPoint);
        QTest::newRow("DP no hour") << Reading { dp, { B("txtTempDB_C", "30"), B("txtDP_C", "20") },
            sunny } << Q(message::kEnterTimeOfDay);
        const QString station = form::kWeatherStation;
        const Boxes place { B("txtLatitude", "40"), B("txtLongitude", "-75") };
        QTest::newRow("station untouched: the clock is filled in, the place is not")
            << Reading { station, {}, {} } << Q(message::kEnterLatitude);
        QTest::newRow("station no longitude")
            << Reading { station, { B("txtLatitude", "40") }, {} } << Q(message::kEnterLongitude);
        QTest::newRow("station no humidity")
            << Reading { station, place + Boxes { B("txtTempDB_C", "30") }, {} }
            << Q(message::kEnterRelHumidity);
        QTest::newRow("station no solar radiation") << Reading { station,
            place + Boxes { B("txtTempDB_C", "30"), B("txtRH", "50"), B("txtWind", "2") }, {} }
                                                    << Q(message::kEnterSolar);
        QTest::newRow("DP no sky condition") << Reading { dp,
            { B("txtTempDB_C", "30"), B("txtDP_C", "20") }, { B("cboTime", "1 pm") } }
                                             << Q(message::kEnterSkyConditions);
    }

    void validationStopsAtTheFirstEmptyBox()
    {
        QFETCH(Reading, r);
        QFETCH(QString, message);

        Screen* calculator = Open(r.screen, QStringLiteral("OptFootball"));
        QVERIFY(calculator != nullptr);
        Fill(calculator, r.typed, r.picked);
        QStringList before;
        for (const QString& box : AllBoxes(r.screen))
            before << fixture_->Text(r.screen, box);
        Click(calculator, QStringLiteral("cmdCalculate"));

        QCOMPARE(fixture_->Messages(), QStringList { message });
        QStringList after;
        for (const QString& box : AllBoxes(r.screen))
            after << fixture_->Text(r.screen, box);
        QCOMPARE(after, before);
        for (const QString& box : CalculatorOf(r.screen).resultBoxes)
            QVERIFY2(fixture_->Text(r.screen, box).isEmpty(), qPrintable(box));
        if (!CalculatorOf(r.screen).field)
            return;
        QCOMPARE(Pane(calculator)->Text(), QString());
        QVERIFY(calculator->Control<QLineEdit>(QStringLiteral("txtSportName"))->isReadOnly());
        QCOMPARE(
            fixture_->Text(r.screen, QStringLiteral("txtSportName")), QStringLiteral("Football"));
    }

    // After a calculation, a Calculate refused for a box emptied again or for a reading the
    // engine cannot compute shows its message and changes nothing: the earlier results and
    // guidance stay, and no box is written over.
    void aRefusedCalculateKeepsTheEarlierResults_data()
    {
        QTest::addColumn<Reading>("r");
        QTest::addColumn<Boxes>("shown"); // results of the first Calculate
        QTest::addColumn<QString>("document"); // guidance shown, "" for a screen without one
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys"); // typed in place of its text, "" to empty it
        QTest::addColumn<QString>("message");
        const QString tooLarge = QString(40, QLatin1Char('9'));
        const Reading airport { form::kAirportData, { B("txtTempDB_C", "30"), B("txtRH", "50") },
            { B("cboTime", "12 Noon"), B("cboCloud_Cover", "Sunny") } };
        const Boxes airportShown { B("txtWBGT_C", " 29"), B("txtMaxHazard", "2") };
        const Reading hi { form::kAirportHICalc, { B("txtHeatIndex_C", "40") },
            { B("cboCloud_Cover", "Partly Cloudy") } };
        const Boxes hiShown { B("txtWBGT", " 90.7"), B("txtWBGT_C", "32.6") };
        const Reading nws { form::kHeatIndex, { B("txtDryBulbTemp_C", "30"), B("txtRH", "50") },
            {} };
        const Boxes nwsShown { B("txtHeatIndex_C", " 31") };
        const Reading dp { form::kDPtoWBGT, { B("txtTempDB_C", "30"), B("txtDP_C", "20") },
            { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") } };
        const Boxes dpShown { B("txtWB_C", "22.9"), B("txtWBGT_C", "29.8") };

        QTest::newRow("airport humidity emptied")
            << airport << airportShown << QStringLiteral("FootballModeratelyHigh")
            << QStringLiteral("txtRH") << QString()
            << QStringLiteral("Please Enter Relative Humidity");
        QTest::newRow("airport humidity a sign alone: read as 0, which the engine refuses")
            << airport << airportShown << QStringLiteral("FootballModeratelyHigh")
            << QStringLiteral("txtRH") << QStringLiteral("-") << Q(message::kRelHumidityRange);
        QTest::newRow("sling wet bulb emptied")
            << Reading { form::kSlingPsychrometer,
                   { B("txtTempDB_C", "30"), B("txtTempWB_C", "22") },
                   { B("cboCloud_Cover", "Sunny") } }
            << Boxes { B("txtWBGT", " 83"), B("txtWBGT_C", " 28.3") }
            << QStringLiteral("FootballModerate") << QStringLiteral("txtTempWB_C") << QString()
            << QStringLiteral("Please Enter Wet Bulb Temp");
        QTest::newRow("mannix humidity emptied")
            << Reading { form::kMannix,
                   { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "50") },
                   { B("cboCloud_Cover", "Partly Cloudy") } }
            << Boxes { B("txtWBGT_C", " 27.4"), B("txtMaxHazard", "3") }
            << QStringLiteral("FootballHigh") << QStringLiteral("txtRH") << QString()
            << QStringLiteral("Please Enter Relative Humidity");

        QTest::newRow("HI heat index emptied")
            << hi << hiShown << QString() << QStringLiteral("txtHeatIndex_C") << QString()
            << Q(message::kEnterHeatIndex);
        QTest::newRow("HI heat index beyond a single")
            << hi << hiShown << QString() << QStringLiteral("txtHeatIndex_C") << tooLarge
            << Q(message::kHeatIndexRange);
        QTest::newRow("NWS humidity emptied")
            << nws << nwsShown << QString() << QStringLiteral("txtRH") << QString()
            << Q(message::kEnterRelHumidity);
        QTest::newRow("NWS dry bulb beyond a single")
            << nws << nwsShown << QString() << QStringLiteral("txtDryBulbTemp_C") << tooLarge
            << Q(message::kDryBulbRange);
        QTest::newRow("DP dew point emptied")
            << dp << dpShown << QString() << QStringLiteral("txtDP_C") << QString()
            << Q(message::kEnterDewPoint);
        QTest::newRow("DP dew point at -237.3 °C, far below its range")
            << dp << dpShown << QString() << QStringLiteral("txtDP_C") << QStringLiteral("-237.3")
            << Q(message::kDewPointRange);
        QTest::newRow("DP air temperature beyond a single")
            << dp << dpShown << QString() << QStringLiteral("txtTempDB_C") << tooLarge
            << Q(message::kDryBulbRange);
    }

    void aRefusedCalculateKeepsTheEarlierResults()
    {
        QFETCH(Reading, r);
        QFETCH(Boxes, shown);
        QFETCH(QString, document);
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        Screen* screen = Open(r.screen, QStringLiteral("OptFootball"));
        QVERIFY(screen != nullptr);
        Fill(screen, r.typed, r.picked);
        Click(screen, QStringLiteral("cmdCalculate"));
        QCOMPARE(fixture_->TakeMessages(), QStringList());
        for (const BoxEntry& entry : shown)
            QCOMPARE(fixture_->Text(r.screen, entry.box), entry.text);
        if (!document.isEmpty())
            QCOMPARE(test::ShownDocument(Pane(screen)), document);

        auto* reading = screen->Control<QLineEdit>(box);
        QVERIFY(reading != nullptr);
        if (keys.isEmpty()) {
            reading->setFocus();
            reading->selectAll();
            QTest::keyClick(reading, Qt::Key_Backspace);
        } else {
            reading->clear();
            test::Type(reading, keys);
        }
        QCOMPARE(reading->text(), keys);
        QStringList before;
        for (const QString& name : AllBoxes(r.screen))
            before << fixture_->Text(r.screen, name);
        Click(screen, QStringLiteral("cmdCalculate"));

        QCOMPARE(fixture_->Messages(), QStringList { message });
        for (const BoxEntry& entry : shown)
            QCOMPARE(fixture_->Text(r.screen, entry.box), entry.text);
        QStringList after;
        for (const QString& name : AllBoxes(r.screen))
            after << fixture_->Text(r.screen, name);
        QCOMPARE(after, before);
        if (!document.isEmpty())
            QCOMPARE(test::ShownDocument(Pane(screen)), document);
    }

    void readingBoxesTakeOnlyDigitsSignsAndPoints_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys"); // "\b" is Backspace
        QTest::addColumn<QString>("text");

        const QString airport = form::kAirportData;
        QTest::newRow("airport letters and blanks are dropped")
            << airport << QStringLiteral("txtTempDB_C") << QStringLiteral("3a0 b")
            << QStringLiteral("30");
        QTest::newRow("airport signs and points pass, several of them")
            << airport << QStringLiteral("txtTempDB_C") << QStringLiteral("-1.5.-")
            << QStringLiteral("-1.5.-");
        QTest::newRow("airport an exponent letter is dropped")
            << airport << QStringLiteral("txtTempDB_C") << QStringLiteral("1e5")
            << QStringLiteral("15");
        QTest::newRow("airport backspace edits") << airport << QStringLiteral("txtRH")
                                                 << QStringLiteral("57\b0") << QStringLiteral("50");
        QTest::newRow("airport humidity holds at most four characters")
            << airport << QStringLiteral("txtRH") << QStringLiteral("12345")
            << QStringLiteral("1234");
        QTest::newRow("sling wet bulb drops a letter and a blank")
            << QString(form::kSlingPsychrometer) << QStringLiteral("txtTempWB_C")
            << QStringLiteral("2 x2.5") << QStringLiteral("22.5");
        QTest::newRow("mannix humidity holds at most five characters")
            << QString(form::kMannix) << QStringLiteral("txtRH") << QStringLiteral("123456")
            << QStringLiteral("12345");
        QTest::newRow("mannix humidity drops a percent sign")
            << QString(form::kMannix) << QStringLiteral("txtRH") << QStringLiteral("50%")
            << QStringLiteral("50");

        QTest::newRow("HI letters, blanks and an exponent are dropped")
            << form::kAirportHICalc << QStringLiteral("txtHeatIndex_C") << QStringLiteral("3a5 e1,")
            << QStringLiteral("351");
        QTest::newRow("NWS dry bulb takes several signs and points")
            << form::kHeatIndex << QStringLiteral("txtDryBulbTemp_C") << QStringLiteral("-1.5.-")
            << QStringLiteral("-1.5.-");
        QTest::newRow("NWS humidity drops a percent sign")
            << form::kHeatIndex << QStringLiteral("txtRH") << QStringLiteral("50%")
            << QStringLiteral("50");
        QTest::newRow("DP air temperature drops a letter and a blank")
            << form::kDPtoWBGT << QStringLiteral("txtTempDB_C") << QStringLiteral("2 x9.5")
            << QStringLiteral("29.5");
        QTest::newRow("DP dew point takes a negative decimal")
            << form::kDPtoWBGT << QStringLiteral("txtDP_C") << QStringLiteral("-3.5C")
            << QStringLiteral("-3.5");
    }

    void readingBoxesTakeOnlyDigitsSignsAndPoints()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        Screen* calculator = Open(screen, QStringLiteral("OptFootball"));
        QVERIFY(calculator != nullptr);
        auto* line = calculator->Control<QLineEdit>(box);
        QVERIFY(line != nullptr);
        line->setFocus();
        for (QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(line, Qt::Key_Backspace);
            else
                QTest::keyClicks(line, QString(key));
        }
        QCOMPARE(line->text(), text);
        QTest::keyClick(line, Qt::Key_Backspace);
        QCOMPARE(line->text(), text.chopped(1));
    }

    // Typing into a list, even a whole entry and Enter, changes only its text, never its box.
    void typingIntoAListFillsNoBox_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        const QString cloud = QStringLiteral("cboCloud_Cover");
        const QString cloudPrompt = QStringLiteral("Cloud Cover");
        const QString sunny = QStringLiteral("Sunny");
        const QString sky = QStringLiteral("txtSky");

        QTest::newRow("airport cloud cover")
            << form::kAirportData << cloud << cloudPrompt << sunny << sky;
        QTest::newRow("airport hour")
            << form::kAirportData << QStringLiteral("cboTime") << QStringLiteral("Time (DST)")
            << QStringLiteral("1 pm") << QStringLiteral("txtTime");
        QTest::newRow("sling cloud cover")
            << form::kSlingPsychrometer << cloud << cloudPrompt << sunny << sky;
        QTest::newRow("mannix cloud cover")
            << form::kMannix << cloud << cloudPrompt << sunny << sky;
        QTest::newRow("HI cloud cover")
            << form::kAirportHICalc << cloud << cloudPrompt << sunny << sky;
        QTest::newRow("DP cloud cover") << form::kDPtoWBGT << cloud << cloudPrompt << sunny << sky;
        QTest::newRow("DP hour") << form::kDPtoWBGT << QStringLiteral("cboTime")
                                 << QStringLiteral("Daylight Saving Time") << QStringLiteral("1 pm")
                                 << QStringLiteral("txtTime");
    }

    void typingIntoAListFillsNoBox()
    {
        QFETCH(QString, screen);
        QFETCH(QString, list);
        QFETCH(QString, prompt);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        Screen* calculator = Open(screen, QStringLiteral("OptFootball"));
        QVERIFY(calculator != nullptr);
        auto* combo = calculator->Control<DropDownBox>(list);
        QVERIFY(combo != nullptr);
        QCOMPARE(combo->Text(), prompt);
        // Keys on the list itself, then on its text line if it has one: the entry typed whole,
        // and Enter.
        test::Type(combo, typed);
        QWidget* typedInto = combo;
        if (QLineEdit* line = combo->lineEdit()) {
            line->selectAll();
            test::Type(line, typed);
            typedInto = line;
        }
        QTest::keyClick(typedInto, Qt::Key_Return);
        // And the focus moves on, as a user leaves the list.
        calculator->Control<QWidget>(QStringLiteral("cmdCalculate"))->setFocus();
        // The list shows only what it uses: its prompt, not the typed text.
        QCOMPARE(combo->Text(), prompt);
        QCOMPARE(fixture_->Text(screen, box), QString());
    }

    void resetEmptiesTheBoxesAndTheListChoices_data()
    {
        QTest::addColumn<Reading>("r");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<Boxes>("kept"); // boxes and lists after Reset
        QTest::addColumn<QStringList>("hidden"); // controls hidden after Reset
        QTest::addColumn<Boxes>("retyped"); // typed again before the next Calculate
        QTest::addColumn<QString>("message"); // what that Calculate asks for
        QTest::addColumn<Boxes>("repicked"); // the list entry picked again, and its box

        const Boxes noonSunny { B("cboTime", "12 Noon"), B("cboCloud_Cover", "Sunny") };
        const Boxes sunny { B("cboCloud_Cover", "Sunny") };
        const QString cloud = QStringLiteral("Please Enter Cloud Cover");
        const Boxes sling { B("txtTempDB_C", "30"), B("txtTempWB_C", "22") };
        const Boxes mannix { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "50") };

        QTest::newRow("airport: both lists show their prompts, the hidden °F boxes keep theirs")
            << Reading { form::kAirportData, { B("txtTempDB_C", "30"), B("txtRH", "50") },
                   noonSunny }
            << QStringList { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C"),
                   QStringLiteral("txtRH"), QStringLiteral("txtSky"), QStringLiteral("txtTime"),
                   QStringLiteral("txtAdjDB_C"), QStringLiteral("txtAdjWB_C"),
                   QStringLiteral("txtWBGT_C"), QStringLiteral("txtWBGTRisk"),
                   QStringLiteral("txtWBHazard"), QStringLiteral("txtMaxHazard") }
            << Boxes { B("txtSportName", "Football"), B("txtWBGT", " 84.3"), B("txtAdjWB", " 72.9"),
                   B("cboCloud_Cover", "Cloud Cover"), B("cboTime", "Time (DST)") }
            << QStringList {} << Boxes { B("txtTempDB_C", "30"), B("txtRH", "50") }
            << QStringLiteral("Please Enter Time of Day")
            << Boxes { B("cboTime", "12 Noon"), B("txtTime", "3.9") };
        QTest::newRow("sling: the list shows its prompt, the hidden °F boxes keep theirs")
            << Reading { form::kSlingPsychrometer, sling, sunny }
            << QStringList { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C"),
                   QStringLiteral("txtRH"), QStringLiteral("txtSky"),
                   QStringLiteral("txtDryBulbplusRelHum"), QStringLiteral("txtWBGT_C") }
            << Boxes { B("txtSportName", "Football"), B("txtWBGT", " 83"), B("txtTempDB", " 86"),
                   B("txtMaxHazard", "1"), B("cboCloud_Cover", "Cloud Cover") }
            << QStringList {} << sling << cloud
            << Boxes { B("cboCloud_Cover", "Sunny"), B("txtSky", "2") };
        QTest::newRow("mannix: the list shows its prompt, the small box in the pane hides")
            << Reading { form::kMannix, mannix, sunny }
            << QStringList { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C"),
                   QStringLiteral("txtRH"), QStringLiteral("txtSky"), QStringLiteral("txtAdjRH"),
                   QStringLiteral("txtAdjDBplusRH_C"), QStringLiteral("txtWBGT_C"),
                   QStringLiteral("txtWBGTRisk"), QStringLiteral("txtWbHazard"),
                   QStringLiteral("txtMaxHazard") }
            << Boxes { B("txtSportName", "Football"), B("txtTempDB", " 86"),
                   B("cboCloud_Cover", "Cloud Cover") }
            << QStringList { QStringLiteral("txtTestSelectGuideline") } << mannix << cloud
            << Boxes { B("cboCloud_Cover", "Sunny"), B("txtSky", "2") };

        QTest::newRow("HI: the list shows its prompt, the hidden °F box keeps its value")
            << Reading { form::kAirportHICalc, { B("txtHeatIndex_C", "40") },
                   { B("cboCloud_Cover", "Partly Cloudy") } }
            << QStringList { QStringLiteral("txtSky"), QStringLiteral("txtHeatIndex_C"),
                   QStringLiteral("txtWBGT_C") }
            << Boxes { B("cboCloud_Cover", "Cloud Cover"), B("txtWBGT", " 90.7") } << QStringList {}
            << Boxes { B("txtHeatIndex_C", "40") } << Q(message::kEnterCloudCover)
            << Boxes { B("cboCloud_Cover", "Partly Cloudy"), B("txtSky", "0") };
        QTest::newRow("NWS") << Reading { form::kHeatIndex,
            { B("txtDryBulbTemp_C", "30"), B("txtRH", "50") }, {} }
                             << QStringList { QStringLiteral("txtDryBulbTemp_C"),
                                    QStringLiteral("txtHeatIndex_C"), QStringLiteral("txtRH") }
                             << Boxes {} << QStringList {} << Boxes { B("txtDryBulbTemp_C", "30") }
                             << Q(message::kEnterRelHumidity) << Boxes {};
        QTest::newRow("DP: both lists show their prompts")
            << Reading { form::kDPtoWBGT, { B("txtTempDB_C", "30"), B("txtDP_C", "20") },
                   { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") } }
            << AllBoxes(form::kDPtoWBGT)
            << Boxes { B("cboTime", "Daylight Saving Time"), B("cboCloud_Cover", "Cloud Cover") }
            << QStringList {} << Boxes { B("txtTempDB_C", "30"), B("txtDP_C", "20") }
            << Q(message::kEnterTimeOfDay) << Boxes { B("cboTime", "1 pm"), B("txtTime", "4") };
    }

    void resetEmptiesTheBoxesAndTheListChoices()
    {
        QFETCH(Reading, r);
        QFETCH(QStringList, emptied);
        QFETCH(Boxes, kept);
        QFETCH(QStringList, hidden);
        QFETCH(Boxes, retyped);
        QFETCH(QString, message);
        QFETCH(Boxes, repicked);

        Screen* screen = Open(r.screen, QStringLiteral("OptFootball"));
        QVERIFY(screen != nullptr);
        Fill(screen, r.typed, r.picked);
        Click(screen, QStringLiteral("cmdCalculate"));
        QCOMPARE(fixture_->TakeMessages(), QStringList());
        const bool hasPane = CalculatorOf(r.screen).field;
        if (hasPane)
            QVERIFY(!Pane(screen)->Text().isEmpty());

        Click(screen, CalculatorOf(r.screen).resetButton);
        for (const QString& box : emptied)
            QVERIFY2(fixture_->Text(r.screen, box).isEmpty(), qPrintable(box));
        if (hasPane)
            QCOMPARE(Pane(screen)->Text(), QString());
        for (const BoxEntry& entry : kept) {
            if (auto* list = screen->Control<DropDownBox>(entry.box))
                QCOMPARE(list->Text(), entry.text);
            else
                QCOMPARE(fixture_->Text(r.screen, entry.box), entry.text);
        }
        for (const QString& control : hidden)
            QVERIFY2(!screen->Control<QWidget>(control)->isVisible(), qPrintable(control));

        // Typed again, the readings pass; the emptied list box is asked for, and picking the
        // entry chosen before fills it again.
        Fill(screen, retyped, {});
        Click(screen, QStringLiteral("cmdCalculate"));
        QCOMPARE(fixture_->TakeMessages(), QStringList { message });
        if (repicked.isEmpty())
            return;
        QVERIFY(test::Pick(screen->Control<DropDownBox>(repicked[0].box), repicked[0].text));
        QCOMPARE(fixture_->Text(r.screen, repicked[1].box), repicked[1].text);
    }

    // Home on a field calculator, "Back to Directory" on the others: with every screen of the
    // button's list open, only the screens that refuse and the event safety screen (in no list)
    // stay. The About screen refuses too: its only way out is its own Back, and it is never open
    // beside a calculator (only the start-up screen opens it, and the start-up screen is gone
    // once the selector is open), so naming it in the list is harmless.
    void theReturnButtonClosesEveryScreenOfItsList_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("stay");
        QTest::addColumn<QStringList>("visible");
        const QStringList home { form::kChooseSport, form::kReadMeViewer, form::kEventSafety,
            form::kAbout };
        const QStringList directory { form::kChooseSport, form::kDirectory, form::kReadMeViewer,
            form::kEventSafety, form::kAbout };
        for (const QString& screen :
            { form::kAirportData, form::kSlingPsychrometer, form::kMannix })
            QTest::newRow(qPrintable(QStringLiteral("Home from ") + screen))
                << screen << home << QStringList { form::kChooseSport };
        for (const QString& screen :
            { form::kAirportHICalc, form::kHeatIndex, form::kDPtoWBGT, form::kWeatherStation })
            QTest::newRow(qPrintable(QStringLiteral("Back to Directory from ") + screen))
                << screen << directory << QStringList { form::kDirectory, form::kChooseSport };
    }

    void theReturnButtonClosesEveryScreenOfItsList()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, stay);
        QFETCH(QStringList, visible);
        const Calculator& tested = CalculatorOf(screen);
        // The Directory, the viewer in use, the event safety screen and every other screen the
        // lists deal with open, so that one the button's list left off would stay open.
        test::Click(
            fixture_->Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdDirectory")));
        fixture_->Settle();
        test::Click(
            fixture_->Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdIntroduction")));
        fixture_->Registry().Show(form::kEventSafety);
        fixture_->ShowEach(test::kListedScreens, { screen, form::kReadMeViewer });
        Screen* calculator = Open(screen, QStringLiteral("OptTennis"));
        QVERIFY(calculator != nullptr);
        for (const QString& name : test::kListedScreens)
            QVERIFY2(fixture_->IsLoaded(name), qPrintable(name));
        test::Type(calculator->Control<QLineEdit>(tested.firstBox), QStringLiteral("30"));

        Click(calculator, tested.returnButton);
        fixture_->Settle();

        QCOMPARE(fixture_->Registry().LoadedNames(), stay);
        for (const QString& name : visible)
            QVERIFY2(fixture_->IsVisible(name), qPrintable(name));
        // Home also clears the selector's choices.
        for (OptionButton* option :
            fixture_->Find(form::kChooseSport)->findChildren<OptionButton*>())
            QVERIFY2(!option->Selected(), qPrintable(option->objectName()));
        QCOMPARE(fixture_->ProgramEnds(), 0);
        QCOMPARE(fixture_->Messages(), QStringList());

        // Opened again, the calculator is fresh.
        Screen* fresh = Open(screen, QStringLiteral("OptBaseball"));
        QVERIFY(fresh != nullptr);
        QVERIFY(fresh->isVisible());
        QCOMPARE(fixture_->Text(screen, tested.firstBox), QString());
        if (tested.field)
            QCOMPARE(
                fixture_->Text(screen, QStringLiteral("txtSportName")), QStringLiteral("Baseball"));
    }

private:
    // A field calculator through the selector with this sport, the others from the Directory.
    Screen* Open(const QString& screen, const QString& sportOption)
    {
        if (CalculatorOf(screen).field)
            return fixture_->OpenFieldCalculator(screen, sportOption);
        if (!fixture_->IsLoaded(form::kDirectory)) {
            test::Click(
                fixture_->Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdDirectory")));
            fixture_->Settle();
        }
        return fixture_->OpenFromDirectory(screen);
    }

    static void Fill(Screen* screen, const Boxes& typed, const Boxes& picked)
    {
        test::Fill(screen, typed, picked);
    }

    static void Click(Screen* screen, const QString& button)
    {
        test::Click(screen->Control<QPushButton>(button));
    }

    static RichTextPane* Pane(Screen* screen)
    {
        return screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"));
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(CalculatorsTableTest)
#include "calculators_table_test.moc"
