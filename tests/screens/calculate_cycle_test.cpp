// What every calculator does around Calculate, driven as a user drives the screens: results kept
// but faded and marked as soon as a reading changes or a Calculate is refused, the mark gone at
// the next Calculate, Enter in a reading box calculating, and focus in the box a refusal names
// once its message is closed.

#include "platform/hazard_banner.h"
#include "screen_fixture.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/form_names.h"

#include "platform/services.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;
using pyrelle::test::SourceOption;

namespace {

const QString kMark = QStringLiteral("Readings changed: press Calculate");

using Entries = QList<QPair<QString, QString>>; // control → keys typed, or entry picked

QPair<QString, QString> E(const char* control, const char* text)
{
    return { QString::fromLatin1(control), QString::fromUtf8(text) };
}

// A Directory calculator with a reading it accepts.
struct CalculatorCase {
    QString screen;
    Entries typed;
    Entries picked;
    QStringList results; // the result boxes a user sees
};

CalculatorCase HeatIndexToWbgt()
{
    return { form::kAirportHICalc, { E("txtHeatIndex_C", "35") },
        { E("cboCloud_Cover", "Partly Cloudy") }, { QStringLiteral("txtWBGT_C") } };
}

CalculatorCase DewPoint()
{
    return { form::kDPtoWBGT, { E("txtTempDB_C", "30"), E("txtDP_C", "20") },
        { E("cboTime", "1 pm"), E("cboCloud_Cover", "Sunny") },
        { QStringLiteral("txtWB_C"), QStringLiteral("txtWBGT_C") } };
}

CalculatorCase NwsHeatIndex()
{
    return { form::kHeatIndex, { E("txtDryBulbTemp_C", "35"), E("txtRH", "40") }, {},
        { QStringLiteral("txtHeatIndex_C") } };
}

// A reading of the station's reference table: noon at 40° N in June, 30 °C, 50 %, calm, 800 W/m².
CalculatorCase WeatherStation()
{
    return { form::kWeatherStation,
        { E("txtLatitude", "40"), E("txtLongitude", "-75"), E("txtTempDB_C", "30"),
            E("txtRH", "50"), E("txtWind", "0"), E("txtSolar", "800") },
        { E("cboSport", "Soccer") },
        { QStringLiteral("txtGlobe_C"), QStringLiteral("txtNWB_C"), QStringLiteral("txtPWB_C"),
            QStringLiteral("txtWBGT_C"), QStringLiteral("txtWBGT_F"), QStringLiteral("txtZenith"),
            QStringLiteral("txtWind2m") } };
}

enum class Change { Typed, Picked, RefusedAfterEmptying };

struct StaleCase {
    CalculatorCase calculator;
    Change change;
    QString control; // the box typed into or emptied, or the list picked from
    QString text; // the keys typed or the entry picked
};

// A refusal and where the user is sent to mend it.
struct RefusalCase {
    QString screen;
    QString sourceOption; // field calculators: opened through the selector; empty otherwise
    Entries typed;
    Entries picked;
    QString message;
    QString focus;
};

bool IsFaded(QWidget* control) { return StalePaintedPart(*control)->graphicsEffect() != nullptr; }

} // namespace

Q_DECLARE_METATYPE(CalculatorCase)
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(StaleCase)
Q_DECLARE_METATYPE(RefusalCase)

class CalculateCycleTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = ScreenFixture::AtSelector(); }
    void cleanup() { fixture_.reset(); }

    void changedOrRefusedReadingsMarkTheResultsUntilCalculate_data()
    {
        QTest::addColumn<StaleCase>("c");
        QTest::newRow("heat index to WBGT: a typed heat index") << StaleCase { HeatIndexToWbgt(),
            Change::Typed, QStringLiteral("txtHeatIndex_C"), QStringLiteral(".5") };
        QTest::newRow("heat index to WBGT: another cloud cover") << StaleCase { HeatIndexToWbgt(),
            Change::Picked, QStringLiteral("cboCloud_Cover"), QStringLiteral("Sunny") };
        QTest::newRow("heat index to WBGT: refused without a heat index")
            << StaleCase { HeatIndexToWbgt(), Change::RefusedAfterEmptying,
                   QStringLiteral("txtHeatIndex_C"), QStringLiteral("35") };
        QTest::newRow("dew point: a typed dew point") << StaleCase { DewPoint(), Change::Typed,
            QStringLiteral("txtDP_C"), QStringLiteral(".5") };
        QTest::newRow("dew point: another hour") << StaleCase { DewPoint(), Change::Picked,
            QStringLiteral("cboTime"), QStringLiteral("9 am") };
        QTest::newRow("dew point: refused without an air temperature") << StaleCase { DewPoint(),
            Change::RefusedAfterEmptying, QStringLiteral("txtTempDB_C"), QStringLiteral("30") };
        QTest::newRow("NWS: a typed humidity") << StaleCase { NwsHeatIndex(), Change::Typed,
            QStringLiteral("txtRH"), QStringLiteral(".5") };
        QTest::newRow("station: a typed wind") << StaleCase { WeatherStation(), Change::Typed,
            QStringLiteral("txtWind"), QStringLiteral("1") };
        QTest::newRow("station: another sport") << StaleCase { WeatherStation(), Change::Picked,
            QStringLiteral("cboSport"), QStringLiteral("Tennis") };
        QTest::newRow("station: refused without solar radiation") << StaleCase { WeatherStation(),
            Change::RefusedAfterEmptying, QStringLiteral("txtSolar"), QStringLiteral("800") };
        QTest::newRow("NWS: refused without a dry bulb")
            << StaleCase { NwsHeatIndex(), Change::RefusedAfterEmptying,
                   QStringLiteral("txtDryBulbTemp_C"), QStringLiteral("35") };
    }

    void changedOrRefusedReadingsMarkTheResultsUntilCalculate()
    {
        QFETCH(StaleCase, c);
        Screen* screen = Calculated(c.calculator);
        QVERIFY(screen != nullptr);
        const auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        QVERIFY(banner != nullptr);
        const QString before = banner->ShownText();
        QStringList results;
        for (const QString& box : c.calculator.results) {
            results << fixture_->Text(c.calculator.screen, box);
            QVERIFY(!results.last().isEmpty());
            QVERIFY(!IsFaded(screen->Control<QWidget>(box)));
        }

        switch (c.change) {
        case Change::Typed:
            test::Type(screen->Control<QLineEdit>(c.control), c.text);
            break;
        case Change::Picked:
            QVERIFY(test::Pick(screen->Control<DropDownBox>(c.control), c.text));
            break;
        case Change::RefusedAfterEmptying:
            // Emptying marks already; the refusal must leave it marked, not clear it.
            screen->Control<QLineEdit>(c.control)->clear();
            Click(screen, QStringLiteral("cmdCalculate"));
            QCOMPARE(fixture_->TakeMessages().size(), 1);
            break;
        }

        // Marked at once; the earlier results stay on screen, faded, and say why.
        QVERIFY(banner->IsOutOfDate());
        QCOMPARE(banner->ShownText(), kMark + QLatin1Char('\n') + before);
        for (qsizetype i = 0; i < results.size(); ++i) {
            auto* box = screen->Control<QLineEdit>(c.calculator.results[i]);
            QCOMPARE(box->text(), results[i]);
            QVERIFY2(IsFaded(box), qPrintable(c.calculator.results[i]));
            QCOMPARE(box->accessibleDescription(), kMark);
        }
        // A hidden working box is no result the user sees.
        if (auto* hidden = screen->Control<QLineEdit>(QStringLiteral("txtWBGT")))
            QVERIFY(!IsFaded(hidden));

        if (c.change == Change::RefusedAfterEmptying)
            test::Type(screen->Control<QLineEdit>(c.control), c.text);
        Click(screen, QStringLiteral("cmdCalculate"));
        QCOMPARE(fixture_->Messages(), QStringList());
        QVERIFY(!banner->IsOutOfDate());
        for (const QString& name : c.calculator.results) {
            auto* box = screen->Control<QLineEdit>(name);
            QVERIFY(!IsFaded(box));
            QCOMPARE(box->accessibleDescription(), QString());
        }
    }

    void resetLeavesNothingFadedOrMarked_data()
    {
        QTest::addColumn<CalculatorCase>("c");
        QTest::newRow("heat index to WBGT") << HeatIndexToWbgt();
        QTest::newRow("dew point") << DewPoint();
        QTest::newRow("NWS") << NwsHeatIndex();
        QTest::newRow("station") << WeatherStation();
    }

    void resetLeavesNothingFadedOrMarked()
    {
        QFETCH(CalculatorCase, c);
        Screen* screen = Calculated(c);
        QVERIFY(screen != nullptr);
        test::Type(screen->Control<QLineEdit>(c.typed.first().first), QStringLiteral("1"));
        Click(screen, QStringLiteral("cmdReset"));
        const auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        QVERIFY(banner->IsEmpty());
        QVERIFY(!banner->IsOutOfDate());
        for (const QString& name : c.results) {
            QVERIFY(!IsFaded(screen->Control<QWidget>(name)));
            QCOMPARE(fixture_->Text(c.screen, name), QString());
        }
        // Nothing calculated, nothing to mark.
        test::Type(screen->Control<QLineEdit>(c.typed.first().first), QStringLiteral("2"));
        QVERIFY(!banner->IsOutOfDate());
    }

    // A screen closed while its message is open (a screen reader can press Back under a modal box)
    // goes only once the box is closed: the handler waiting for the box runs on in a live screen.
    void aScreenClosedUnderItsMessageGoesAfterTheBox()
    {
        Screen* screen = Shown(form::kDPtoWBGT);
        QVERIFY(screen != nullptr);
        const QPointer<Screen> watched(screen);
        bool goneUnderTheBox = false;
        const MessageSink recorder = SetMessageSink([&](const QString&) {
            Click(screen, QStringLiteral("cmdBackfromReadme"));
            // What the box's own event loop does with a deletion asked for inside it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            goneUnderTheBox = watched.isNull();
        });
        Click(screen, QStringLiteral("cmdCalculate")); // nothing typed: refused with a message
        SetMessageSink(recorder);
        QVERIFY(!goneUnderTheBox);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QCOMPARE(fixture_->Find(form::kDPtoWBGT), nullptr);
        QVERIFY(fixture_->Find(form::kDirectory) != nullptr);
    }

    void enterInAReadingBoxCalculates_data()
    {
        QTest::addColumn<CalculatorCase>("c");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::newRow("heat index to WBGT: Return")
            << HeatIndexToWbgt() << QStringLiteral("txtHeatIndex_C") << int(Qt::Key_Return);
        QTest::newRow("dew point: keypad Enter in the dew point")
            << DewPoint() << QStringLiteral("txtDP_C") << int(Qt::Key_Enter);
        QTest::newRow("dew point: Return in the air temperature")
            << DewPoint() << QStringLiteral("txtTempDB_C") << int(Qt::Key_Return);
        QTest::newRow("NWS: keypad Enter in the humidity")
            << NwsHeatIndex() << QStringLiteral("txtRH") << int(Qt::Key_Enter);
        QTest::newRow("station: Return in the wind, a box of its own")
            << WeatherStation() << QStringLiteral("txtWind") << int(Qt::Key_Return);
        QTest::newRow("station: keypad Enter in the elevation, left empty")
            << WeatherStation() << QStringLiteral("txtElevation") << int(Qt::Key_Enter);
    }

    void enterInAReadingBoxCalculates()
    {
        QFETCH(CalculatorCase, c);
        QFETCH(QString, box);
        QFETCH(int, key);
        Screen* screen = Filled(c);
        QVERIFY(screen != nullptr);
        const Qt::KeyboardModifiers modifiers
            = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(screen->Control<QLineEdit>(box), static_cast<Qt::Key>(key), modifiers);

        QCOMPARE(fixture_->Messages(), QStringList());
        for (const QString& name : c.results)
            QVERIFY2(!fixture_->Text(c.screen, name).isEmpty(), qPrintable(name));
        const auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        QVERIFY(!banner->IsEmpty());

        // Enter again after a change (a reading still in its range) brings the results up to date.
        test::Type(screen->Control<QLineEdit>(box), QStringLiteral(".5"));
        QVERIFY(banner->IsOutOfDate());
        QTest::keyClick(screen->Control<QLineEdit>(box), static_cast<Qt::Key>(key), modifiers);
        QVERIFY(!banner->IsOutOfDate());
    }

    void afterARefusalFocusIsOnTheBoxItNames_data()
    {
        QTest::addColumn<RefusalCase>("c");
        const QString airport = form::kAirportData;
        const QString sling = form::kSlingPsychrometer;
        const QString mannix = form::kMannix;
        const auto partly = E("cboCloud_Cover", "Partly Cloudy");

        QTest::newRow("airport data: no time of day, to its list") << RefusalCase { airport,
            SourceOption(airport), { E("txtTempDB_C", "30"), E("txtRH", "50") }, { partly },
            QStringLiteral("Please Enter Time of Day"), QStringLiteral("cboTime") };
        QTest::newRow("airport data: no humidity") << RefusalCase { airport, SourceOption(airport),
            { E("txtTempDB_C", "30") }, { E("cboTime", "1 pm"), partly },
            QStringLiteral("Please Enter Relative Humidity"), QStringLiteral("txtRH") };
        QTest::newRow("airport data: a humidity of 0, refused by the engine")
            << RefusalCase { airport, SourceOption(airport),
                   { E("txtTempDB_C", "30"), E("txtRH", "0") }, { E("cboTime", "1 pm"), partly },
                   QString(), QStringLiteral("txtRH") };
        QTest::newRow("sling: no dry bulb")
            << RefusalCase { sling, SourceOption(sling), { E("txtTempWB_C", "20") }, { partly },
                   QStringLiteral("Please Enter Dry Bulb Temp"), QStringLiteral("txtTempDB_C") };
        QTest::newRow("sling: no cloud cover, to its list") << RefusalCase { sling,
            SourceOption(sling), { E("txtTempDB_C", "30"), E("txtTempWB_C", "20") }, {},
            QStringLiteral("Please Enter Cloud Cover"), QStringLiteral("cboCloud_Cover") };
        QTest::newRow("mannix: no wet bulb") << RefusalCase { mannix, SourceOption(mannix),
            { E("txtTempDB_C", "30"), E("txtRH", "50") }, { partly },
            QStringLiteral("Please Enter Wet Bulb Temp"), QStringLiteral("txtTempWB_C") };
        QTest::newRow("heat index to WBGT: no heat index")
            << RefusalCase { form::kAirportHICalc, {}, {}, { partly },
                   QStringLiteral("Please Enter Heat Index"), QStringLiteral("txtHeatIndex_C") };
        QTest::newRow("heat index to WBGT: a heat index beyond any figure, refused by the engine")
            << RefusalCase { form::kAirportHICalc, {},
                   { E("txtHeatIndex_C", "9999999999999999999999999999999999999999") }, { partly },
                   QString(), QStringLiteral("txtHeatIndex_C") };
        QTest::newRow("heat index to WBGT: no cloud cover, to its list")
            << RefusalCase { form::kAirportHICalc, {}, { E("txtHeatIndex_C", "35") }, {},
                   QStringLiteral("Please Enter Cloud Cover"), QStringLiteral("cboCloud_Cover") };
        QTest::newRow("dew point: no time of day, to its list") << RefusalCase { form::kDPtoWBGT,
            {}, { E("txtTempDB_C", "30"), E("txtDP_C", "20") }, { partly },
            QStringLiteral("Please Enter Time of Day"), QStringLiteral("cboTime") };
        QTest::newRow("dew point: no dew point") << RefusalCase { form::kDPtoWBGT, {},
            { E("txtTempDB_C", "30") }, { E("cboTime", "1 pm"), partly },
            QStringLiteral("Please Enter Dew Point Temp"), QStringLiteral("txtDP_C") };
        const Entries station { E("txtLatitude", "40"), E("txtLongitude", "-75"),
            E("txtTempDB_C", "30"), E("txtRH", "50"), E("txtWind", "0"), E("txtSolar", "800") };
        const auto stationWith = [&station](const char* box, const char* text) {
            Entries entries = station;
            for (auto& entry : entries)
                if (entry.first == QLatin1String(box))
                    entry.second = QString::fromUtf8(text);
            return entries;
        };
        QTest::newRow("station: no wind")
            << RefusalCase { form::kWeatherStation, {}, stationWith("txtWind", ""), {},
                   QStringLiteral("Please Enter Wind Speed"), QStringLiteral("txtWind") };
        QTest::newRow("station: a latitude past the pole")
            << RefusalCase { form::kWeatherStation, {}, stationWith("txtLatitude", "91"), {},
                   QStringLiteral("Latitude is outside the range this calculator can handle"),
                   QStringLiteral("txtLatitude") };
        QTest::newRow("station: a humidity of 0, refused by the model")
            << RefusalCase { form::kWeatherStation, {}, stationWith("txtRH", "0"), {}, QString(),
                   QStringLiteral("txtRH") };
        QTest::newRow("station: no pressure and an elevation above any venue, to the elevation")
            << RefusalCase { form::kWeatherStation, {},
                   station + Entries { E("txtElevation", "9000") }, {},
                   QStringLiteral("Pressure is outside the range this calculator can handle"),
                   QStringLiteral("txtElevation") };
        QTest::newRow("NWS: no humidity")
            << RefusalCase { form::kHeatIndex, {}, { E("txtDryBulbTemp_C", "35") }, {},
                   QStringLiteral("Please Enter Relative Humidity"), QStringLiteral("txtRH") };
    }

    void afterARefusalFocusIsOnTheBoxItNames()
    {
        QFETCH(RefusalCase, c);
        Screen* screen = c.sourceOption.isEmpty() ? Shown(c.screen) : OpenedFromSelector(c);
        QVERIFY(screen != nullptr);
        Enter(screen, c.typed, c.picked);
        auto* calculate = screen->Control<QPushButton>(QStringLiteral("cmdCalculate"));
        calculate->setFocus();
        Click(screen, QStringLiteral("cmdCalculate"));

        const QStringList messages = fixture_->TakeMessages();
        QCOMPARE(messages.size(), 1);
        if (!c.message.isEmpty())
            QCOMPARE(messages.first(), c.message);
        QWidget* expected = screen->Control<QWidget>(c.focus);
        QVERIFY(expected != nullptr);
        QWidget* focused = screen->focusWidget();
        // A list takes focus in its text line.
        QVERIFY2(focused == expected || (focused != nullptr && focused->parentWidget() == expected),
            qPrintable(focused != nullptr ? focused->objectName() : QStringLiteral("nothing")));
    }

    void eventSafetyRefusalFocusesTheListStillToChoose_data()
    {
        QTest::addColumn<Entries>("picked");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing chosen: the WBGT list") << Entries {} << QStringLiteral("cbo_WBGT");
        QTest::newRow("the air temperature chosen: the duration list")
            << Entries { E("cbo_Dry_Bulb", "24 to 29") } << QStringLiteral("cbo_Duration");
        QTest::newRow("a gap after later choices: the first list left")
            << Entries { E("cbo_WBGT", "23 to 27"), E("cbo_Duration", "60 to 120"),
                   E("cbo_Acclimatization", "Used to warm weather conditions") }
            << QStringLiteral("cbo_Intensity");
    }

    void eventSafetyRefusalFocusesTheListStillToChoose()
    {
        QFETCH(Entries, picked);
        QFETCH(QString, focus);
        Screen* screen = Shown(form::kEventSafety);
        QVERIFY(screen != nullptr);
        Enter(screen, {}, picked);
        auto* calculate = screen->Control<QPushButton>(QStringLiteral("cmd_Calculate"));
        calculate->setFocus();
        test::Click(calculate);
        QCOMPARE(fixture_->TakeMessages().size(), 1);
        QWidget* expected = screen->Control<QWidget>(focus);
        QVERIFY(expected != nullptr);
        QWidget* focused = screen->focusWidget();
        QVERIFY2(focused == expected || (focused != nullptr && focused->parentWidget() == expected),
            qPrintable(focused != nullptr ? focused->objectName() : QStringLiteral("nothing")));
    }

private:
    Screen* Shown(const QString& form)
    {
        fixture_->Registry().Show(form);
        return fixture_->Find(form);
    }

    Screen* OpenedFromSelector(const RefusalCase& c)
    {
        Screen* selector = fixture_->Find(form::kChooseSport);
        test::Click(selector->Control<OptionButton>(c.sourceOption));
        test::Click(selector->Control<OptionButton>(QStringLiteral("OptFootball")));
        test::Click(selector->Control<QPushButton>(QStringLiteral("cmdTableOfContents")));
        fixture_->Settle();
        return fixture_->Find(c.screen);
    }

    static void Enter(Screen* screen, const Entries& typed, const Entries& picked)
    {
        for (const auto& [box, text] : typed)
            test::Type(screen->Control<QLineEdit>(box), text);
        for (const auto& [list, entry] : picked)
            QVERIFY(test::Pick(screen->Control<DropDownBox>(list), entry));
    }

    static void Click(Screen* screen, const QString& button)
    {
        test::Click(screen->Control<QPushButton>(button));
    }

    Screen* Filled(const CalculatorCase& c)
    {
        Screen* screen = Shown(c.screen);
        if (screen != nullptr)
            Enter(screen, c.typed, c.picked);
        return screen;
    }

    Screen* Calculated(const CalculatorCase& c)
    {
        Screen* screen = Filled(c);
        if (screen == nullptr)
            return nullptr;
        Click(screen, QStringLiteral("cmdCalculate"));
        if (!fixture_->TakeMessages().isEmpty())
            return nullptr;
        return screen;
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(CalculateCycleTest)
#include "calculate_cycle_test.moc"
