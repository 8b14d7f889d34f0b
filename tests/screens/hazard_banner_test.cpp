// The field calculators' hazard banner, driven as a user drives the screens: the level as the
// sport counts it with its action and what drove it, warnings for readings no instrument gives,
// the out-of-date mark after any change and its end at the next Calculate, Enter in a box.

#include "models/hazard_banner.h"
#include "models/verdicts.h"
#include "platform/accessibility.h"
#include "platform/hazard_banner.h"
#include "screen_fixture.h"
#include "screens/field_calculator_screen.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/form_names.h"

#include <QAccessible>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;
using pyrelle::test::SourceOption;

namespace {

struct BannerCase {
    QString screen;
    QString sportOption;
    std::vector<const char*> readings; // typed into the reading boxes, in table order
    QString cloudCover;
    QString levelLine;
    QString document; // the document shown, whose verdict is the action line
    QString driverLine;
    QStringList warnings;
};

const QString kMark = QStringLiteral("Readings changed: press Calculate");

QStringList ReadingBoxes(const QString& screen)
{
    if (screen == form::kAirportData)
        return { QStringLiteral("txtTempDB_C"), QStringLiteral("txtRH") };
    if (screen == form::kMannix)
        return { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C"),
            QStringLiteral("txtRH") };
    return { QStringLiteral("txtTempDB_C"), QStringLiteral("txtTempWB_C") };
}

QString Verdict(const QString& document)
{
    const std::string name = document.toStdString();
    const std::optional<std::string_view> verdict = DocumentVerdict(name);
    return verdict ? QString::fromUtf8(verdict->data(), static_cast<qsizetype>(verdict->size()))
                   : QString();
}

// A reading on a screen that rates no sport, and the banner it gives.
struct TableRowCase {
    QString screen;
    QList<QPair<QString, QString>> typed; // box → keys typed
    QList<QPair<QString, QString>> picked; // list → entry picked
    QStringList lines;
};

QPair<QString, QString> E(const char* control, const char* text)
{
    return { QString::fromLatin1(control), QString::fromUtf8(text) };
}

// What a screen reader is told: each accessibility event, with the name its object has then.
struct Told {
    QAccessible::Event type;
    QObject* object;
    QString name;
};

std::vector<Told>& ToldSoFar()
{
    static std::vector<Told> told;
    return told;
}

void RecordTold(QAccessibleEvent& event)
{
    QAccessibleInterface* node = event.accessibleInterface();
    ToldSoFar().push_back({ event.type(), event.object(),
        node != nullptr ? node->text(QAccessible::Name) : QString() });
}

} // namespace

Q_DECLARE_METATYPE(BannerCase)
Q_DECLARE_METATYPE(TableRowCase)

class HazardBannerTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = ScreenFixture::AtSelector(); }
    void cleanup() { fixture_.reset(); }

    void bannerGivesLevelActionAndDriver_data()
    {
        QTest::addColumn<BannerCase>("c");
        const QString sling = form::kSlingPsychrometer;
        const QString football = QStringLiteral("OptFootball");
        const QString tennis = QStringLiteral("OptTennis");
        const QString partly = QStringLiteral("Partly Cloudy");

        QTest::newRow("Football 1: both ratings 1, both drive")
            << BannerCase { sling, football, { "30", "22" }, QStringLiteral("Sunny"),
                   QStringLiteral("Level 1 of 5: Moderate"), QStringLiteral("FootballModerate"),
                   QStringLiteral("Driven by WBGT 28.3 °C and wet bulb 22.0 °C"), {} };
        QTest::newRow("Football 2: the wet bulb, not the WBGT") << BannerCase { sling, football,
            { "24.5", "24.5" }, partly, QStringLiteral("Level 2 of 5: Moderately High"),
            QStringLiteral("FootballModeratelyHigh"), QStringLiteral("Driven by wet bulb 24.5 °C"),
            {} };
        QTest::newRow("Football 3: the wet bulb") << BannerCase { sling, football, { "25", "25" },
            partly, QStringLiteral("Level 3 of 5: High"), QStringLiteral("FootballHigh"),
            QStringLiteral("Driven by wet bulb 25.0 °C"), {} };
        QTest::newRow("Football 4: the wet bulb") << BannerCase { sling, football,
            { "26.5", "26.5" }, partly, QStringLiteral("Level 4 of 5: Very High"),
            QStringLiteral("FootballVeryHigh"), QStringLiteral("Driven by wet bulb 26.5 °C"), {} };
        QTest::newRow("Football 5: the wet bulb") << BannerCase { sling, football,
            { "27.5", "27.5" }, partly, QStringLiteral("Level 5 of 5: Dangerous"),
            QStringLiteral("FootballDangerous"), QStringLiteral("Driven by wet bulb 27.5 °C"), {} };
        QTest::newRow("Football 5: the WBGT, not the wet bulb")
            << BannerCase { sling, football, { "35", "25" }, QStringLiteral("Brilliant Sunshine"),
                   QStringLiteral("Level 5 of 5: Dangerous"), QStringLiteral("FootballDangerous"),
                   QStringLiteral("Driven by WBGT 33.0 °C"), {} };
        QTest::newRow("Tennis 1 of 3 by the WBGT") << BannerCase { sling, tennis, { "15", "10" },
            QStringLiteral("Cloudy"), QStringLiteral("Level 1 of 3: Low"),
            QStringLiteral("TennisLow"), QStringLiteral("Driven by WBGT 12.8 °C"), {} };
        QTest::newRow("Tennis 2 of 3 by the WBGT") << BannerCase { sling, tennis, { "30", "22" },
            QStringLiteral("Sunny"), QStringLiteral("Level 2 of 3: High Risk"),
            QStringLiteral("TennisHighRisk"), QStringLiteral("Driven by WBGT 28.3 °C"), {} };
        QTest::newRow("Tennis 3 of 3 by the WBGT and the air")
            << BannerCase { sling, tennis, { "35", "25" }, QStringLiteral("Brilliant Sunshine"),
                   QStringLiteral("Level 3 of 3: Dangerous"), QStringLiteral("TennisDangerous"),
                   QStringLiteral("Driven by WBGT 33.0 °C and dry bulb 35.0 °C"), {} };
        QTest::newRow("airport: the adjusted wet bulb drives Football")
            << BannerCase { form::kAirportData, football, { "25", "100" },
                   QStringLiteral("Partly Cloudy"), QStringLiteral("Level 4 of 5: Very High"),
                   QStringLiteral("FootballVeryHigh"), QStringLiteral("Driven by wet bulb 26.8 °C"),
                   {} };
        QTest::newRow("sling wet bulb above the dry bulb: a warning, still a result")
            << BannerCase { sling, QStringLiteral("OptBaseball"), { "20", "25" },
                   QStringLiteral("Black Overcast"), QStringLiteral("Level 1 of 2: Low"),
                   QStringLiteral("BaseballLow"), QStringLiteral("Driven by dry bulb 20.0 °C"),
                   { QStringLiteral("Warning: the wet bulb (25 °C) is above the dry bulb (20 °C), "
                                    "which no instrument gives: check the readings.") } };
        QTest::newRow("mannix humidity over 100 % and wet bulb above dry bulb: two warnings")
            << BannerCase { form::kMannix, football, { "20", "21", "150" },
                   QStringLiteral("Black Overcast"), QStringLiteral("Level 1 of 5: Moderate"),
                   QStringLiteral("FootballModerate"),
                   QStringLiteral("Driven by WBGT 20.3 °C and wet bulb 21.0 °C"),
                   { QStringLiteral("Warning: a relative humidity of 150 % is over 100 %, which "
                                    "no instrument gives: check the reading."),
                       QStringLiteral(
                           "Warning: the wet bulb (21 °C) is above the dry bulb "
                           "(20 °C), which no instrument gives: check the readings.") } };
    }

    void bannerGivesLevelActionAndDriver()
    {
        QFETCH(BannerCase, c);
        FieldCalculatorScreen* screen
            = Calculated(c.screen, c.sportOption, c.readings, c.cloudCover);
        QVERIFY(screen != nullptr);
        QCOMPARE(fixture_->Messages(), QStringList());
        QCOMPARE(test::ShownDocument(Pane(screen)), c.document);

        const QString action = Verdict(c.document);
        QVERIFY(!action.isEmpty());
        QStringList expected { c.levelLine, action, c.driverLine };
        expected += c.warnings;
        const QString shown = screen->Banner().ShownText();
        QCOMPARE(shown, expected.join(QLatin1Char('\n')));
        QVERIFY(!screen->Banner().IsOutOfDate());
        // A screen reader reads the same lines.
        QCOMPARE(screen->Banner().accessibleName(), shown);
    }

    void anyChangeMarksTheResultsOutOfDateUntilCalculate_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a typed reading") << 0;
        QTest::newRow("a cloud cover picked") << 1;
        QTest::newRow("the sport set by the selector") << 2;
        QTest::newRow("a refused Calculate after emptying a box") << 3;
    }

    void anyChangeMarksTheResultsOutOfDateUntilCalculate()
    {
        QFETCH(int, change);
        FieldCalculatorScreen* screen = Calculated(form::kSlingPsychrometer,
            QStringLiteral("OptFootball"), { "25", "25" }, QStringLiteral("Partly Cloudy"));
        QVERIFY(screen != nullptr);
        const QString before = screen->Banner().ShownText();
        const QString wbgt = fixture_->Text(form::kSlingPsychrometer, QStringLiteral("txtWBGT_C"));

        auto* dryBulb = screen->Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        switch (change) {
        case 0:
            test::Type(dryBulb, QStringLiteral(".5")); // 25.5, a reading in its range
            break;
        case 1:
            QVERIFY(test::Pick(screen->Control<DropDownBox>(QStringLiteral("cboCloud_Cover")),
                QStringLiteral("Sunny")));
            break;
        case 2:
            screen->SetSportText(QStringLiteral("Tennis"));
            break;
        case 3:
            dryBulb->clear();
            test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
            QCOMPARE(fixture_->TakeMessages().size(), 1);
            break;
        }

        // Marked at once, the earlier lines, numbers and document kept beneath the mark.
        QVERIFY(screen->Banner().IsOutOfDate());
        QCOMPARE(screen->Banner().ShownText(), kMark + QLatin1Char('\n') + before);
        QCOMPARE(fixture_->Text(form::kSlingPsychrometer, QStringLiteral("txtWBGT_C")), wbgt);
        QCOMPARE(Pane(screen)->accessibleDescription(), kMark);
        // The document fades where it draws its text, its viewport.
        QVERIFY(StalePaintedPart(*Pane(screen)) != Pane(screen));
        QVERIFY(StalePaintedPart(*Pane(screen))->graphicsEffect() != nullptr);
        QCOMPARE(screen->Control<QLineEdit>(QStringLiteral("txtWBGT_C"))->accessibleDescription(),
            kMark);
        QCOMPARE(test::ShownDocument(Pane(screen)), QStringLiteral("FootballHigh"));

        if (change == 3)
            test::Type(dryBulb, QStringLiteral("25"));
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(fixture_->Messages(), QStringList());
        QVERIFY(!screen->Banner().IsOutOfDate());
        QVERIFY(!screen->Banner().ShownText().contains(kMark));
        QCOMPARE(Pane(screen)->accessibleDescription(), QString());
        QVERIFY(StalePaintedPart(*Pane(screen))->graphicsEffect() == nullptr);
    }

    void resetClearsTheBannerAndNoMarkFollows()
    {
        FieldCalculatorScreen* screen = Calculated(form::kSlingPsychrometer,
            QStringLiteral("OptFootball"), { "25", "25" }, QStringLiteral("Partly Cloudy"));
        QVERIFY(screen != nullptr);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdReset")));
        QVERIFY(screen->Banner().IsEmpty());
        QCOMPARE(screen->Banner().ShownText(), QString());
        test::Type(screen->Control<QLineEdit>(QStringLiteral("txtTempDB_C")), QStringLiteral("3"));
        QVERIFY(!screen->Banner().IsOutOfDate());
    }

    void enterInAReadingBoxCalculates_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in the dry bulb")
            << QStringLiteral("txtTempDB_C") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in the wet bulb")
            << QStringLiteral("txtTempWB_C") << int(Qt::Key_Enter);
    }

    void enterInAReadingBoxCalculates()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        FieldCalculatorScreen* screen
            = Opened(form::kSlingPsychrometer, QStringLiteral("OptFootball"));
        QVERIFY(screen != nullptr);
        Fill(screen, { "25", "25" }, QStringLiteral("Partly Cloudy"));
        const Qt::KeyboardModifiers modifiers
            = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(screen->Control<QLineEdit>(box), static_cast<Qt::Key>(key), modifiers);

        QCOMPARE(fixture_->Messages(), QStringList());
        QCOMPARE(fixture_->Text(form::kSlingPsychrometer, QStringLiteral("txtWBGT_C")),
            QStringLiteral(" 26.2"));
        QVERIFY(screen->Banner().ShownText().startsWith(QStringLiteral("Level 3 of 5: High")));
    }

    void otherCalculatorsShowTheAcsmRowAndWarnings_data()
    {
        QTest::addColumn<TableRowCase>("c");
        const QString hi = form::kAirportHICalc;
        const QString dp = form::kDPtoWBGT;
        const QString nws = form::kHeatIndex;
        const QString row1
            = QStringLiteral("ACSM 2007 table, row 1 of 4: WBGT below 27.8 °C (82.0 °F)");
        const QString row2
            = QStringLiteral("ACSM 2007 table, row 2 of 4: WBGT 27.9 to 30.0 °C (82.1 to 86.0 °F)");
        const QString row3
            = QStringLiteral("ACSM 2007 table, row 3 of 4: WBGT 30.1 to 32.2 °C (86.1 to 90.0 °F)");
        const QString row4
            = QStringLiteral("ACSM 2007 table, row 4 of 4: WBGT above 32.2 °C (90.0 °F)");
        const QString action1 = QStringLiteral("Not acclimatised: more rest, shorter sessions; "
                                               "acclimatised: normal activity, watch fluids.");
        const QString action2 = QStringLiteral(
            "Not acclimatised: work and rest in equal parts, limit intense work; acclimatised: "
            "plan intense or long work with discretion.");
        const QString action3 = QStringLiteral(
            "Not acclimatised: cancel or stop practice and competition; acclimatised: limit "
            "intense work and total time in the heat.");
        const QString action4 = QStringLiteral("Cancel for everyone.");
        const auto partly = E("cboCloud_Cover", "Partly Cloudy");

        QTest::newRow("heat index: WBGT 26.1 in the first row") << TableRowCase { hi,
            { E("txtHeatIndex_C", "30") }, { E("cboCloud_Cover", "Black Overcast") },
            { row1, action1, QStringLiteral("Driven by WBGT 26.1 °C") } };
        QTest::newRow("heat index: WBGT 30.0 on the second row's upper figure")
            << TableRowCase { hi, { E("txtHeatIndex_C", "34.6") }, { partly },
                   { row2, action2, QStringLiteral("Driven by WBGT 30.0 °C") } };
        QTest::newRow("heat index: WBGT 31.8 in the third row") << TableRowCase { hi,
            { E("txtHeatIndex_C", "35") }, { E("cboCloud_Cover", "Brilliant Sunshine") },
            { row3, action3, QStringLiteral("Driven by WBGT 31.8 °C") } };
        QTest::newRow("heat index: WBGT 32.6 above the table")
            << TableRowCase { hi, { E("txtHeatIndex_C", "40") }, { partly },
                   { row4, action4, QStringLiteral("Driven by WBGT 32.6 °C") } };
        QTest::newRow("dew point: WBGT 29.8 in the second row")
            << TableRowCase { dp, { E("txtTempDB_C", "30"), E("txtDP_C", "20") },
                   { E("cboTime", "1 pm"), E("cboCloud_Cover", "Sunny") },
                   { row2, action2, QStringLiteral("Driven by WBGT 29.8 °C") } };
        QTest::newRow("dew point above the air: a warning under the row") << TableRowCase { dp,
            { E("txtTempDB_C", "25"), E("txtDP_C", "25.5") }, { E("cboTime", "11 am"), partly },
            { QStringLiteral("Warning: the dew point (25.5 °C) is above the air "
                             "temperature (25 °C), which no instrument gives: check the "
                             "readings.") } };
        QTest::newRow("NWS at 0 °C: outside the formula's range, in °C and °F")
            << TableRowCase { nws, { E("txtDryBulbTemp_C", "0"), E("txtRH", "50") }, {},
                   { QStringLiteral("Warning: the NWS heat index is only valid for a dry bulb "
                                    "above 21.1 °C (70 °F); at 0 °C this figure is outside its "
                                    "range.") } };
        QTest::newRow("NWS humidity over 100 %")
            << TableRowCase { nws, { E("txtDryBulbTemp_C", "30"), E("txtRH", "120") }, {},
                   { QStringLiteral("Warning: a relative humidity of 120 % is over 100 %, which "
                                    "no instrument gives: check the reading.") } };
        QTest::newRow("NWS in range: a heat index has no row") << TableRowCase { nws,
            { E("txtDryBulbTemp_C", "35"), E("txtRH", "40") }, {},
            { QStringLiteral("A heat index is no WBGT: the ACSM 2007 table does not rate it.") } };
    }

    void otherCalculatorsShowTheAcsmRowAndWarnings()
    {
        QFETCH(TableRowCase, c);
        fixture_->Registry().Show(c.screen);
        Screen* screen = fixture_->Find(c.screen);
        QVERIFY(screen != nullptr);
        for (const auto& [box, text] : c.typed)
            test::Type(screen->Control<QLineEdit>(box), text);
        for (const auto& [list, entry] : c.picked)
            QVERIFY(test::Pick(screen->Control<DropDownBox>(list), entry));
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(fixture_->Messages(), QStringList());

        const auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        QVERIFY(banner != nullptr);
        const QStringList shown = banner->ShownText().split(QLatin1Char('\n'));
        // A warning row checks the warning; the row above it is another row's business.
        if (c.lines.size() == 1)
            QVERIFY2(shown.contains(c.lines.first()), qPrintable(banner->ShownText()));
        else
            QCOMPARE(shown, c.lines);

        // A changed reading marks the row out of date at once.
        test::Type(screen->Control<QLineEdit>(c.typed.first().first), QStringLiteral("1"));
        QVERIFY(banner->IsOutOfDate());
        QCOMPARE(banner->ShownText().split(QLatin1Char('\n')).first(), kMark);
    }

    void calculateAndTheMarkAreAnnounced_data()
    {
        QTest::addColumn<TableRowCase>("c");
        const auto partly = E("cboCloud_Cover", "Partly Cloudy");
        QTest::newRow("sling psychrometer") << TableRowCase { form::kSlingPsychrometer,
            { E("txtTempDB_C", "25"), E("txtTempWB_C", "25") }, { partly },
            { QStringLiteral("Level 3 of 5: High") } };
        QTest::newRow("heat index to WBGT") << TableRowCase { form::kAirportHICalc,
            { E("txtHeatIndex_C", "40") }, { partly },
            { QStringLiteral("ACSM 2007 table, row 4 of 4: WBGT above 32.2 °C (90.0 °F)") } };
        QTest::newRow("dew point")
            << TableRowCase { form::kDPtoWBGT, { E("txtTempDB_C", "30"), E("txtDP_C", "20") },
                   { E("cboTime", "1 pm"), E("cboCloud_Cover", "Sunny") },
                   { QStringLiteral(
                       "ACSM 2007 table, row 2 of 4: WBGT 27.9 to 30.0 °C (82.1 to 86.0 °F)") } };
        QTest::newRow("NWS heat index") << TableRowCase { form::kHeatIndex,
            { E("txtDryBulbTemp_C", "35"), E("txtRH", "40") }, {},
            { QStringLiteral("A heat index is no WBGT: the ACSM 2007 table does not rate it.") } };
    }

    void calculateAndTheMarkAreAnnounced()
    {
        QFETCH(TableRowCase, c);
        Screen* screen = nullptr;
        if (c.screen == form::kSlingPsychrometer) {
            screen = Opened(c.screen, QStringLiteral("OptFootball"));
        } else {
            fixture_->Registry().Show(c.screen);
            screen = fixture_->Find(c.screen);
        }
        QVERIFY(screen != nullptr);
        for (const auto& [box, text] : c.typed)
            test::Type(screen->Control<QLineEdit>(box), text);
        for (const auto& [list, entry] : c.picked)
            QVERIFY(test::Pick(screen->Control<DropDownBox>(list), entry));
        auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        QVERIFY(banner != nullptr);

        // A screen reader is listening from here on. (Offscreen, Qt itself has none to tell and
        // drops its events, so the test hears them where the program sends them.)
        AccessibleEventListener before = SetAccessibleEventListener(&RecordTold);
        const auto stopListening = qScopeGuard([&before] {
            SetAccessibleEventListener(std::move(before));
            ToldSoFar().clear();
        });
        ToldSoFar().clear();
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(fixture_->Messages(), QStringList());

        // The banner's new lines are its name; its first two, the level and the action, are
        // said as a notification appearing, which a screen reader speaks without the focus.
        const auto announcements = [] {
            QStringList said;
            for (const Told& told : ToldSoFar())
                if (told.type == QAccessible::ObjectShow && told.object != nullptr
                    && QAccessible::queryAccessibleInterface(told.object)->role()
                        == QAccessible::Notification)
                    said << told.name;
            return said;
        };
        const QStringList shown = banner->ShownText().split(QLatin1Char('\n'));
        QCOMPARE(shown.first(), c.lines.first());
        QCOMPARE(announcements(), QStringList { shown.mid(0, 2).join(QLatin1Char('\n')) });
        QVERIFY(std::any_of(ToldSoFar().begin(), ToldSoFar().end(), [banner](const Told& told) {
            return told.type == QAccessible::NameChanged && told.object == banner;
        }));

        // A changed reading announces the mark at once, and a second change says nothing more.
        ToldSoFar().clear();
        test::Type(screen->Control<QLineEdit>(c.typed.first().first), QStringLiteral("1"));
        test::Type(screen->Control<QLineEdit>(c.typed.first().first), QStringLiteral("2"));
        QCOMPARE(announcements(), QStringList { kMark });
    }

private:
    FieldCalculatorScreen* Opened(const QString& screen, const QString& sportOption)
    {
        Screen* selector = fixture_->Find(form::kChooseSport);
        test::Click(selector->Control<OptionButton>(SourceOption(screen)));
        test::Click(selector->Control<OptionButton>(sportOption));
        test::Click(selector->Control<QPushButton>(QStringLiteral("cmdTableOfContents")));
        fixture_->Settle();
        return qobject_cast<FieldCalculatorScreen*>(fixture_->Find(screen));
    }

    void Fill(Screen* screen, const std::vector<const char*>& readings, const QString& cloudCover)
    {
        const QStringList boxes = ReadingBoxes(screen->FormName());
        for (size_t i = 0; i < readings.size(); ++i)
            test::Type(screen->Control<QLineEdit>(boxes[static_cast<qsizetype>(i)]),
                QString::fromLatin1(readings[i]));
        if (screen->FormName() == form::kAirportData)
            QVERIFY(test::Pick(
                screen->Control<DropDownBox>(QStringLiteral("cboTime")), QStringLiteral("1 pm")));
        QVERIFY(
            test::Pick(screen->Control<DropDownBox>(QStringLiteral("cboCloud_Cover")), cloudCover));
    }

    FieldCalculatorScreen* Calculated(const QString& screen, const QString& sportOption,
        const std::vector<const char*>& readings, const QString& cloudCover)
    {
        FieldCalculatorScreen* calculator = Opened(screen, sportOption);
        if (calculator == nullptr)
            return nullptr;
        Fill(calculator, readings, cloudCover);
        test::Click(calculator->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        return calculator;
    }

    static RichTextPane* Pane(Screen* screen)
    {
        return screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"));
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(HazardBannerTest)
#include "hazard_banner_test.moc"
