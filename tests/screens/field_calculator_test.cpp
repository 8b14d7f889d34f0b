// The three field calculators, driven through the selector as a user does: readings typed
// through the key filters, hour and cloud cover picked from the lists, Calculate and what it
// shows. What they share with the other calculators (the missing-box messages, the key filters,
// Reset, Home) is in calculators_table_test.cpp.

#include "screen_fixture.h"
#include "screens/choose_sport_screen.h"
#include "screens/support/form_names.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

using namespace pyrelle;
using pyrelle::test::B;
using pyrelle::test::BoxEntry;
using pyrelle::test::Boxes;
using pyrelle::test::ScreenFixture;

namespace {

// A reading on one calculator and what the screen then shows.
struct FieldCase {
    QString screen;
    QString sport; // sport option on the selector
    Boxes typed; // box → keys typed
    Boxes picked; // list → entry picked
    Boxes shown; // box → text expected after Calculate (hidden boxes included)
    QString document; // fixture document the guidance pane ends on
};

const QString kCloud = QStringLiteral("cboCloud_Cover");

// Whether every character of the box's text is drawn inside the box: on its own line at its own
// font, or on a layer inside the box that shows the same characters, each line within the width,
// every line within the height, while the box's own copy is not drawn over it.
QString NotShownWhole(QLineEdit* box)
{
    const QString text = box->text();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // QLineEdit keeps 2 pixels clear on either side of its text.
    const int room
        = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - 4;
    if (box->fontMetrics().horizontalAdvance(text) <= room)
        return {};
    const QLabel* layer = box->findChild<QLabel*>();
    if (layer == nullptr || !layer->isVisible())
        return QStringLiteral("\"%1\" needs %2 px of %3 and nothing else shows it")
            .arg(text)
            .arg(box->fontMetrics().horizontalAdvance(text))
            .arg(room);
    if (!box->rect().contains(layer->geometry()))
        return QStringLiteral("the layer stands outside the box");
    if (box->palette().color(QPalette::Text).alpha() != 0)
        return QStringLiteral("the box draws its own text under the layer");
    if (layer->palette().color(layer->foregroundRole()).alpha() == 0)
        return QStringLiteral("the layer draws in a clear colour");
    const QStringList lines = layer->text().split(QLatin1Char('\n'));
    if (lines.join(QString()) != text.trimmed())
        return QStringLiteral("the layer shows \"%1\"").arg(layer->text());
    const QFontMetrics metrics(layer->font());
    if (metrics.lineSpacing() * lines.size() > layer->contentsRect().height())
        return QStringLiteral("%1 lines do not fit the height").arg(lines.size());
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > layer->contentsRect().width())
            return QStringLiteral("\"%1\" does not fit the width").arg(line);
    return {};
}

} // namespace

Q_DECLARE_METATYPE(FieldCase)

class FieldCalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = ScreenFixture::AtSelector(); }
    void cleanup() { fixture_.reset(); }

    void calculateShowsTheResultsAndTheGuidance_data()
    {
        QTest::addColumn<FieldCase>("c");
        const QString airport = form::kAirportData;
        const QString sling = form::kSlingPsychrometer;
        const QString mannix = form::kMannix;

        QTest::newRow("airport 30 °C 50 % noon sunny, Football at max hazard 2")
            << FieldCase { airport, QStringLiteral("OptFootball"),
                   { B("txtTempDB_C", "30"), B("txtRH", "50") },
                   { B("cboTime", "12 Noon"), B("cboCloud_Cover", "Sunny") },
                   { B("txtTime", "3.9"), B("txtSky", "2"), B("txtTempWB_C", " 21.5"),
                       B("txtAdjWB_C", " 22.7"), B("txtAdjDB_C", " 32.1"), B("txtWBGT_C", " 29"),
                       B("txtTempWB", " 70.7"), B("txtAdjWB", " 72.9"), B("txtAdjDB", " 89.8"),
                       B("txtWBGT", " 84.3"), B("txtWBGTRisk", "2"), B("txtWBHazard", "1"),
                       B("txtMaxHazard", "2"), B("txtSportName", "Football") },
                   QStringLiteral("FootballModeratelyHigh") };
        QTest::newRow("airport rates the WBGT read back rounded: 82.97 °F shows 83 and rates 2")
            << FieldCase { airport, QStringLiteral("OptFootball"),
                   { B("txtTempDB_C", "27.4"), B("txtRH", "67") },
                   { B("cboTime", "12 Noon"), B("cboCloud_Cover", "Sunny") },
                   { B("txtWBGT", " 83"), B("txtWBGTRisk", "2"), B("txtWBHazard", "1"),
                       B("txtMaxHazard", "2") },
                   QStringLiteral("FootballModeratelyHigh") };
        QTest::newRow(
            "airport wet-bulb hazard from the adjusted wet bulb lifts Baseball to its top")
            << FieldCase { airport, QStringLiteral("OptBaseball"),
                   { B("txtTempDB_C", "25"), B("txtRH", "100") },
                   { B("cboTime", "1 pm"), B("cboCloud_Cover", "Partly Cloudy") },
                   { B("txtTime", "4"), B("txtSky", "0"), B("txtTempWB_C", " 25.8"),
                       B("txtAdjWB_C", " 26.8"), B("txtAdjDB_C", " 26.2"), B("txtWBGT_C", " 27.6"),
                       B("txtTempWB", " 78.5"), B("txtAdjWB", " 80.2"), B("txtWBHazard", "4"),
                       B("txtMaxHazard", "4") },
                   QStringLiteral("BaseballHigh") };
        QTest::newRow("airport Distance Running above 90 °F") << FieldCase { airport,
            QStringLiteral("OptDistanceRunning"), { B("txtTempDB_C", "35"), B("txtRH", "40") },
            { B("cboTime", "2 pm"), B("cboCloud_Cover", "Brilliant Sunshine") },
            { B("txtSky", "3"), B("txtTempWB_C", " 23.1"), B("txtAdjWB_C", " 24.4"),
                B("txtAdjDB_C", " 38"), B("txtWBGT_C", " 32.7"), B("txtWBGT", " 90.8"),
                B("txtAdjDB", " 100.4"), B("txtMaxHazard", "5") },
            QStringLiteral("RunningDangerous") };
        QTest::newRow("airport early and dark, Tennis low") << FieldCase { airport,
            QStringLiteral("OptTennis"), { B("txtTempDB_C", "20"), B("txtRH", "80") },
            { B("cboTime", "7 am"), B("cboCloud_Cover", "Black Overcast") },
            { B("txtTime", "0.1"), B("txtSky", "-3"), B("txtTempWB_C", " 18"),
                B("txtAdjWB_C", " 19.1"), B("txtAdjDB_C", " 20.3"), B("txtWBGT_C", " 17.4"),
                B("txtMaxHazard", "1") },
            QStringLiteral("TennisLow") };

        QTest::newRow("sling 30/22 sunny: WBGT rated unrounded (82.96 → 1), shown 83")
            << FieldCase { sling, QStringLiteral("OptFootball"),
                   { B("txtTempDB_C", "30"), B("txtTempWB_C", "22") },
                   { B("cboCloud_Cover", "Sunny") },
                   { B("txtSky", "2"), B("txtRH", " 50"), B("txtDryBulbplusRelHum", " 80"),
                       B("txtWBGT_C", " 28.3"), B("txtWBGT", " 83"), B("txtTempDB", " 86"),
                       B("txtTempWB", " 71.6"), B("txtWBGTRisk", "1"), B("txtWBHazard", "1"),
                       B("txtMaxHazard", "1") },
                   QStringLiteral("FootballModerate") };
        QTest::newRow("sling °C WBGT from the rounded °F, hidden dry bulb to 15 digits")
            << FieldCase { sling, QStringLiteral("OptFootball"),
                   { B("txtTempDB_C", "20.1"), B("txtTempWB_C", "19.9") },
                   { B("cboCloud_Cover", "Sunny") },
                   { B("txtWBGT", " 71.9"), B("txtWBGT_C", " 22.2"), B("txtTempDB", " 68.18"),
                       B("txtTempWB", " 67.82") },
                   QStringLiteral("FootballModerate") };
        QTest::newRow("sling saturated air, Soccer") << FieldCase { sling,
            QStringLiteral("OptSoccer"), { B("txtTempDB_C", "25"), B("txtTempWB_C", "25") },
            { B("cboCloud_Cover", "Partly Cloudy") },
            { B("txtRH", " 100"), B("txtDryBulbplusRelHum", " 125"), B("txtWBGT_C", " 26.2"),
                B("txtWBGT", " 79.1"), B("txtWBHazard", "3"), B("txtMaxHazard", "3") },
            QStringLiteral("SoccerHigh") };
        QTest::newRow("sling hot and bright, Tennis dangerous above 94.999 °F")
            << FieldCase { sling, QStringLiteral("OptTennis"),
                   { B("txtTempDB_C", "35"), B("txtTempWB_C", "25") },
                   { B("cboCloud_Cover", "Brilliant Sunshine") },
                   { B("txtRH", " 44.8"), B("txtDryBulbplusRelHum", " 79.8"), B("txtWBGT_C", " 33"),
                       B("txtWBGT", " 91.4"), B("txtTempDB", " 95"), B("txtWBGTRisk", "5"),
                       B("txtMaxHazard", "5") },
                   QStringLiteral("TennisDangerous") };
        QTest::newRow("sling cool, Distance Running low") << FieldCase { sling,
            QStringLiteral("OptDistanceRunning"),
            { B("txtTempDB_C", "15"), B("txtTempWB_C", "10") }, { B("cboCloud_Cover", "Cloudy") },
            { B("txtSky", "-1"), B("txtRH", " 52.8"), B("txtDryBulbplusRelHum", " 67.8"),
                B("txtWBGT_C", " 12.8"), B("txtWBGT", " 55") },
            QStringLiteral("RunningLow") };
        QTest::newRow("sling wet bulb above dry bulb is shown as computed") << FieldCase { sling,
            QStringLiteral("OptBaseball"), { B("txtTempDB_C", "20"), B("txtTempWB_C", "25") },
            { B("cboCloud_Cover", "Black Overcast") },
            { B("txtRH", " 149.7"), B("txtDryBulbplusRelHum", " 169.7"), B("txtWBGT_C", " 21.9"),
                B("txtWBGT", " 71.5") },
            QStringLiteral("BaseballLow") };
        QTest::newRow(
            "sling Baseball between 92.999 and 93 °F loads two, the pane ends on the last")
            << FieldCase { sling, QStringLiteral("OptBaseball"),
                   { B("txtTempDB_C", "33.8888"), B("txtTempWB_C", "20") },
                   { B("cboCloud_Cover", "Sunny") }, { B("txtTempDB", " 92.99984") },
                   QStringLiteral("BaseballLow") };

        QTest::newRow("mannix 30/25/50 partly cloudy, max hazard 3") << FieldCase { mannix,
            QStringLiteral("OptFootball"),
            { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "50") },
            { B("cboCloud_Cover", "Partly Cloudy") },
            { B("txtSky", "0"), B("txtTempDB", " 86"), B("txtTempWB", " 77"),
                B("txtAdjRH", " 55.771"), B("txtAdjDBplusRH_C", " 84.7"), B("txtWBGT_C", " 27.4"),
                B("txtWBGTRisk", "1"), B("txtWbHazard", "3"), B("txtMaxHazard", "3") },
            QStringLiteral("FootballHigh") };
        QTest::newRow("mannix single-precision wet bulb carries into the 15-digit WBGT")
            << FieldCase { mannix, QStringLiteral("OptFootball"),
                   { B("txtTempDB_C", "35"), B("txtTempWB_C", "28"), B("txtRH", "40") },
                   { B("cboCloud_Cover", "Brilliant Sunshine") },
                   { B("txtTempDB", " 95"), B("txtTempWB", " 82.4"),
                       B("txtWBGT", " 88.6023507488251"), B("txtAdjRH", " 48.435"),
                       B("txtAdjDBplusRH_C", " 81.1"), B("txtWBGT_C", " 31.4"),
                       B("txtWBGTRisk", "4"), B("txtWbHazard", "5"), B("txtMaxHazard", "5") },
                   QStringLiteral("FootballDangerous") };
        QTest::newRow("mannix adjusted humidity shown unrounded from a single")
            << FieldCase { mannix, QStringLiteral("OptSoccer"),
                   { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "45.3") },
                   { B("cboCloud_Cover", "Partly Cloudy") }, { B("txtAdjRH", " 52.3230794403076") },
                   QStringLiteral("SoccerHigh") };
    }

    void calculateShowsTheResultsAndTheGuidance()
    {
        QFETCH(FieldCase, c);
        Screen* screen = Open(c.screen, c.sport);
        QVERIFY(screen != nullptr);
        for (const BoxEntry& entry : c.typed)
            test::Type(screen->Control<QLineEdit>(entry.box), entry.text);
        for (const BoxEntry& entry : c.picked)
            QVERIFY2(test::Pick(screen->Control<DropDownBox>(entry.box), entry.text),
                qPrintable(entry.box + QLatin1Char('=') + entry.text));
        Click(screen, QStringLiteral("cmdCalculate"));

        QCOMPARE(fixture_->Messages(), QStringList());
        for (const BoxEntry& entry : c.shown)
            QVERIFY2(fixture_->Text(c.screen, entry.box) == entry.text,
                qPrintable(QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                               .arg(entry.box, fixture_->Text(c.screen, entry.box), entry.text)));
        RichTextPane* pane = Pane(screen);
        QCOMPARE(test::ShownDocument(pane), c.document);
        // The guidance is indented from its first paragraph on, and the focus ends on Calculate.
        QCOMPARE(pane->IndentLeftAt(0), 100);
        QCOMPARE(pane->IndentRightAt(pane->TextLength() - 1), 100);
        QCOMPARE(screen->focusWidget(), screen->Control<QWidget>(QStringLiteral("cmdCalculate")));
        QVERIFY(screen->Control<QLineEdit>(QStringLiteral("txtSportName"))->isReadOnly());
    }

    void aMissingGuidanceDocumentEmptiesThePaneAndIsNamed()
    {
        Screen* airport = Open(form::kAirportData, QStringLiteral("OptFootball"));
        QVERIFY(airport != nullptr);
        FillAirport(airport, QStringLiteral("30"), QStringLiteral("50"));
        Click(airport, QStringLiteral("cmdCalculate"));
        QCOMPARE(test::ShownDocument(Pane(airport)), QStringLiteral("FootballModeratelyHigh"));

        // A hotter reading calls for a document that is not there: the earlier guidance must not
        // stay in view beside the new results.
        fixture_->RemoveDocument(QStringLiteral("\\FootballDangerous.rtf"));
        auto* dryBulb = airport->Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        dryBulb->clear();
        test::Type(dryBulb, QStringLiteral("35"));
        Click(airport, QStringLiteral("cmdCalculate"));

        QCOMPARE(fixture_->Messages(),
            QStringList {
                QStringLiteral("The document \"FootballDangerous.rtf\" could not be opened.") });
        QCOMPARE(Pane(airport)->Text(), QString());
        QCOMPARE(fixture_->Text(form::kAirportData, QStringLiteral("txtMaxHazard")),
            QStringLiteral("5"));
    }

    void anUnknownSportLeavesThePaneAsItWas()
    {
        Screen* sling = Open(form::kSlingPsychrometer, QStringLiteral("OptFootball"));
        QVERIFY(sling != nullptr);
        test::Type(sling->Control<QLineEdit>(QStringLiteral("txtTempDB_C")), QStringLiteral("30"));
        test::Type(sling->Control<QLineEdit>(QStringLiteral("txtTempWB_C")), QStringLiteral("22"));
        QVERIFY(test::Pick(sling->Control<DropDownBox>(kCloud), QStringLiteral("Sunny")));
        Click(sling, QStringLiteral("cmdCalculate"));
        QCOMPARE(test::ShownDocument(Pane(sling)), QStringLiteral("FootballModerate"));

        sling->Control<QLineEdit>(QStringLiteral("txtSportName"))
            ->setText(QStringLiteral("Cricket"));
        auto* wetBulb = sling->Control<QLineEdit>(QStringLiteral("txtTempWB_C"));
        wetBulb->clear();
        test::Type(wetBulb, QStringLiteral("25"));
        Click(sling, QStringLiteral("cmdCalculate"));

        QCOMPARE(fixture_->Messages(), QStringList());
        QCOMPARE(fixture_->Text(form::kSlingPsychrometer, QStringLiteral("txtWBGT")),
            QStringLiteral(" 85.7"));
        QCOMPARE(test::ShownDocument(Pane(sling)), QStringLiteral("FootballModerate"));
    }

    void theMannixPromptEntryLeavesTheSkyBoxAsItIs()
    {
        Screen* mannix = Open(form::kMannix, QStringLiteral("OptFootball"));
        QVERIFY(mannix != nullptr);
        auto* list = mannix->Control<DropDownBox>(kCloud);
        QCOMPARE(list->ItemCount(), 8);
        QVERIFY(test::Pick(list, QStringLiteral("Cloud Cover")));
        QCOMPARE(fixture_->Text(form::kMannix, QStringLiteral("txtSky")), QString());
        QVERIFY(test::Pick(list, QStringLiteral("Black Overcast")));
        QCOMPARE(fixture_->Text(form::kMannix, QStringLiteral("txtSky")), QStringLiteral("-3"));
        QVERIFY(test::Pick(list, QStringLiteral("Cloud Cover")));
        QCOMPARE(fixture_->Text(form::kMannix, QStringLiteral("txtSky")), QStringLiteral("-3"));
    }

    void theSmallBoxInThePaneFollowsCalculateAndReset_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("visibleAtFirst");
        QTest::addColumn<bool>("readOnlyAtFirst");
        QTest::newRow("airport: editable until the first Calculate")
            << form::kAirportData << true << false;
        QTest::newRow("sling: always there, read-only") << form::kSlingPsychrometer << true << true;
        QTest::newRow("mannix: hidden until Calculate") << form::kMannix << false << false;
    }

    void theSmallBoxInThePaneFollowsCalculateAndReset()
    {
        QFETCH(QString, screen);
        QFETCH(bool, visibleAtFirst);
        QFETCH(bool, readOnlyAtFirst);
        Screen* calculator = Open(screen, QStringLiteral("OptFootball"));
        QVERIFY(calculator != nullptr);
        QWidget* mark = calculator->Control<QWidget>(QStringLiteral("txtTestSelectGuideline"));
        QVERIFY(mark != nullptr);
        QCOMPARE(mark->isVisible(), visibleAtFirst);
        QCOMPARE(mark->property("readOnly").toBool(), readOnlyAtFirst);
        QVERIFY(Pane(calculator)->geometry().contains(mark->geometry()));

        FillAny(calculator, QStringLiteral("Sunny"));
        Click(calculator, QStringLiteral("cmdCalculate"));
        QVERIFY(mark->isVisible());
        QVERIFY(mark->property("readOnly").toBool());
        QCOMPARE(fixture_->Text(screen, QStringLiteral("txtTestSelectGuideline")), QString());
        // It lies beneath the pane, so it never hides the guidance document's words.
        const QObjectList stacking = calculator->children(); // bottom to top
        QVERIFY(stacking.indexOf(mark) < stacking.indexOf(Pane(calculator)));
        QVERIFY(calculator->childAt(mark->geometry().center()) != mark);
    }

    // A long result shows its first digits, not the end of its text.
    void aLongResultShowsFromItsStart()
    {
        Screen* mannix = Open(form::kMannix, QStringLiteral("OptFootball"));
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtTempDB_C")), QStringLiteral("30"));
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtTempWB_C")), QStringLiteral("25"));
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtRH")), QStringLiteral("45.3"));
        QVERIFY(test::Pick(mannix->Control<DropDownBox>(kCloud), QStringLiteral("Sunny")));
        Click(mannix, QStringLiteral("cmdCalculate"));
        auto* adjusted = mannix->Control<QLineEdit>(QStringLiteral("txtAdjRH"));
        QVERIFY2(adjusted->text().size() > 10, qPrintable(adjusted->text()));
        QCOMPARE(adjusted->cursorPosition(), 0);
    }

    // The adjusted humidity keeps every digit it is given and shows them all in its box.
    void theAdjustedHumidityIsShownWhole()
    {
        Screen* mannix = Open(form::kMannix, QStringLiteral("OptFootball"));
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtTempDB_C")), QStringLiteral("30"));
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtTempWB_C")), QStringLiteral("25"));
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtRH")), QStringLiteral("45.3"));
        QVERIFY(test::Pick(mannix->Control<DropDownBox>(kCloud), QStringLiteral("Sunny")));
        Click(mannix, QStringLiteral("cmdCalculate"));
        auto* adjusted = mannix->Control<QLineEdit>(QStringLiteral("txtAdjRH"));
        QCOMPARE(adjusted->text(), QStringLiteral(" 52.3230794403076"));
        const QString fault = NotShownWhole(adjusted);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Another value after it, shown whole too.
        mannix->Control<QLineEdit>(QStringLiteral("txtRH"))->setText(QStringLiteral("50"));
        Click(mannix, QStringLiteral("cmdCalculate"));
        QCOMPARE(adjusted->text(), QStringLiteral(" 55.771"));
        QVERIFY(NotShownWhole(adjusted).isEmpty());
        const QLabel* layer = adjusted->findChild<QLabel*>();

        Click(mannix, QStringLiteral("Reset"));
        QCOMPARE(adjusted->text(), QString());
        QVERIFY(layer == nullptr || !layer->isVisible());
    }

    void theSlingWbgtResultCannotBeTypedOver()
    {
        Screen* sling = Open(form::kSlingPsychrometer, QStringLiteral("OptFootball"));
        QVERIFY(sling != nullptr);
        FillAny(sling, QStringLiteral("Sunny"));
        Click(sling, QStringLiteral("cmdCalculate"));
        auto* wbgt = sling->Control<QLineEdit>(QStringLiteral("txtWBGT_C"));
        QVERIFY(wbgt->isReadOnly());
        wbgt->setFocus();
        QTest::keyClick(wbgt, Qt::Key_End);
        QTest::keyClick(wbgt, Qt::Key_Backspace);
        test::Type(wbgt, QStringLiteral("99"));
        QCOMPARE(wbgt->text(), QStringLiteral(" 28.3"));
        Click(sling, QStringLiteral("cmdCalculate"));
        QCOMPARE(wbgt->text(), QStringLiteral(" 28.3"));
    }

private:
    // Opens a calculator through the selector: its source option, a sport option, Go To.
    Screen* Open(const QString& screen, const QString& sportOption)
    {
        return fixture_->OpenFieldCalculator(screen, sportOption);
    }

    void Click(Screen* screen, const QString& button)
    {
        test::Click(screen->Control<QPushButton>(button));
    }

    static RichTextPane* Pane(Screen* screen)
    {
        return screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"));
    }

    void FillAirport(Screen* airport, const QString& dryBulb, const QString& humidity)
    {
        test::Type(airport->Control<QLineEdit>(QStringLiteral("txtTempDB_C")), dryBulb);
        test::Type(airport->Control<QLineEdit>(QStringLiteral("txtRH")), humidity);
        QVERIFY(test::Pick(
            airport->Control<DropDownBox>(QStringLiteral("cboTime")), QStringLiteral("12 Noon")));
        QVERIFY(test::Pick(airport->Control<DropDownBox>(kCloud), QStringLiteral("Sunny")));
    }

    // The worked reading of each screen (airport 30/50 at noon, sling 30/22, mannix 30/25/50);
    // `sky` is picked unless empty, and so is the airport's hour.
    void FillAny(Screen* calculator, const QString& sky)
    {
        const QString name = calculator->FormName();
        const Boxes typed = name == form::kAirportData
            ? Boxes { B("txtTempDB_C", "30"), B("txtRH", "50") }
            : name == form::kSlingPsychrometer
            ? Boxes { B("txtTempDB_C", "30"), B("txtTempWB_C", "22") }
            : Boxes { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "50") };
        for (const BoxEntry& entry : typed)
            test::Type(calculator->Control<QLineEdit>(entry.box), entry.text);
        if (sky.isEmpty())
            return;
        if (name == form::kAirportData)
            QVERIFY(test::Pick(calculator->Control<DropDownBox>(QStringLiteral("cboTime")),
                QStringLiteral("12 Noon")));
        QVERIFY(test::Pick(calculator->Control<DropDownBox>(kCloud), sky));
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(FieldCalculatorTest)
#include "field_calculator_test.moc"
