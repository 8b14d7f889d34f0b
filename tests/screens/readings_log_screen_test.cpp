// The readings log from the screens: each calculator's successful Calculate records what it shows
// under the command line's names, a refused one records nothing, the first says where the log is;
// and the Readings Log screen lists, groups, filters, notes, deletes and exports.

#include "models/event_risk.h"
#include "platform/hazard_banner.h"
#include "platform/readings_log.h"
#include "screen_fixture.h"
#include "screens/field_calculator_screen.h"
#include "screens/readings_log_screen.h"
#include "screens/support/calculation_log.h"
#include "screens/support/form_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

namespace {

struct Box {
    QString control;
    QString text;
};

// A calculation on one screen: what is typed and picked, and what the log must then hold.
struct LoggedCalculation {
    QString screen;
    QString sport; // for the field calculators
    QList<Box> typed;
    QList<Box> picked;
    QString model;
    QList<Box> logged; // column → the text of the box the column comes from
    QString wbgtBox; // "" when the screen shows no WBGT
    QString levelBox;
};

Box B(const char* control, const char* text)
{
    return { QString::fromLatin1(control), QString::fromUtf8(text) };
}

ReadingEntry Stamped(const char* day, const char* time, const char* venue, const char* level)
{
    ReadingEntry entry;
    entry.time = QDateTime(QDate::fromString(QString::fromLatin1(day), Qt::ISODate),
        QTime::fromString(QString::fromLatin1(time)));
    entry.venue = QString::fromLatin1(venue);
    entry.recorder = QStringLiteral("Sam");
    entry.screen = QStringLiteral("Sling Psychrometer to WBGT");
    entry.model = QStringLiteral("sling");
    entry.sport = QStringLiteral("Soccer");
    entry.inputs = { { QStringLiteral("dry-bulb"), QStringLiteral("30") } };
    entry.wbgt = QStringLiteral("27.5");
    entry.results = { { QStringLiteral("wbgt-c"), entry.wbgt } };
    entry.level = QString::fromLatin1(level);
    return entry;
}

} // namespace

Q_DECLARE_METATYPE(LoggedCalculation)

class ReadingsLogScreenTest : public QObject {
    Q_OBJECT

private:
    Screen* Open(const QString& formName)
    {
        Screen* screen = fixture_->Registry().Show(formName);
        fixture_->Settle();
        return screen;
    }

    void Calculate(Screen* screen, const LoggedCalculation& c)
    {
        if (auto* field = qobject_cast<FieldCalculatorScreen*>(screen))
            field->SetSportText(c.sport);
        for (const Box& box : c.typed)
            screen->Control<QLineEdit>(box.control)->setText(box.text);
        for (const Box& pick : c.picked)
            QVERIFY2(test::Pick(screen->Control<DropDownBox>(pick.control), pick.text),
                qPrintable(pick.text));
        const QString button = screen->FormName() == form::kEventSafety
            ? QStringLiteral("cmd_Calculate")
            : QStringLiteral("cmdCalculate");
        test::Click(screen->Control<QPushButton>(button));
        fixture_->Settle();
    }

    ReadingsLogScreen* LogScreen()
    {
        return qobject_cast<ReadingsLogScreen*>(fixture_->Find(form::kReadingsLog));
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<ScreenFixture>();
        QVERIFY(folder_.isValid());
        log_ = std::make_unique<ReadingsLog>(
            folder_.path() + QStringLiteral("/log"), folder_.path() + QStringLiteral("/log.ini"));
        QVERIFY(log_->IsOpen());
    }

    void cleanup()
    {
        fixture_.reset();
        log_.reset();
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

    void aSuccessfulCalculateIsLogged_data()
    {
        QTest::addColumn<LoggedCalculation>("c");
        QTest::newRow("airport data, football") << LoggedCalculation { form::kAirportData,
            QStringLiteral("Football"), { B("txtTempDB_C", "33"), B("txtRH", "55") },
            { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") }, QStringLiteral("airport"),
            { B("dry-bulb", "txtTempDB_C"), B("rh", "txtRH"), B("hour", "txtTime"),
                B("sky", "txtSky"), B("wbgt-c", "txtWBGT_C"), B("wbgt-f", "txtWBGT"),
                B("max-hazard", "txtMaxHazard") },
            QStringLiteral("txtWBGT_C"), QStringLiteral("txtMaxHazard") };
        QTest::newRow("sling psychrometer, soccer") << LoggedCalculation { form::kSlingPsychrometer,
            QStringLiteral("Soccer"), { B("txtTempDB_C", "31"), B("txtTempWB_C", "25") },
            { B("cboCloud_Cover", "Cloudy") }, QStringLiteral("sling"),
            { B("dry-bulb", "txtTempDB_C"), B("wet-bulb", "txtTempWB_C"), B("rh", "txtRH"),
                B("wbgt-c", "txtWBGT_C"), B("wb-hazard", "txtWBHazard") },
            QStringLiteral("txtWBGT_C"), QStringLiteral("txtMaxHazard") };
        QTest::newRow("dew point") << LoggedCalculation { form::kDPtoWBGT, {},
            { B("txtTempDB_C", "31.4"), B("txtDP_C", "22.6") },
            { B("cboTime", "3 pm"), B("cboCloud_Cover", "Cloudy") }, QStringLiteral("dew-point"),
            { B("dry-bulb", "txtTempDB_C"), B("dew-point", "txtDP_C"), B("hour", "txtTime"),
                B("wet-bulb-c", "txtWB_C"), B("wbgt-c", "txtWBGT_C") },
            QStringLiteral("txtWBGT_C"), {} };
        QTest::newRow("NWS heat index: no WBGT, no level") << LoggedCalculation { form::kHeatIndex,
            {}, { B("txtDryBulbTemp_C", "33.7"), B("txtRH", "58.5") }, {},
            QStringLiteral("nws-heat-index"),
            { B("dry-bulb", "txtDryBulbTemp_C"), B("heat-index-c", "txtHeatIndex_C") }, {}, {} };
        QTest::newRow("weather station, tennis") << LoggedCalculation { form::kWeatherStation,
            QStringLiteral("Tennis"),
            { B("txtTime", "2023-06-21T12:00"), B("txtUtcOffset", "-5"), B("txtLatitude", "40"),
                B("txtLongitude", "-75"), B("txtTempDB_C", "30"), B("txtRH", "50"),
                B("txtWind", "0"), B("txtSolar", "800"), B("txtPressure", "1013.25") },
            { B("cboSport", "Tennis") }, QStringLiteral("station"),
            { B("time", "txtTime"), B("utc-offset", "txtUtcOffset"), B("latitude", "txtLatitude"),
                B("longitude", "txtLongitude"), B("dry-bulb", "txtTempDB_C"), B("rh", "txtRH"),
                B("wind", "txtWind"), B("wind-height", "txtWindHeight"), B("solar", "txtSolar"),
                B("pressure", "txtPressure"), B("globe-c", "txtGlobe_C"),
                B("natural-wet-bulb-c", "txtNWB_C"), B("psychrometric-wet-bulb-c", "txtPWB_C"),
                B("wbgt-c", "txtWBGT_C"), B("wbgt-f", "txtWBGT_F"), B("zenith", "txtZenith"),
                B("wind-2m", "txtWind2m") },
            QStringLiteral("txtWBGT_C"), QStringLiteral("cboSport") };
        QTest::newRow("heat index to WBGT") << LoggedCalculation { form::kAirportHICalc, {},
            { B("txtHeatIndex_C", "41.3") }, { B("cboCloud_Cover", "Mostly Sunny") },
            QStringLiteral("heat-index-wbgt"),
            { B("heat-index", "txtHeatIndex_C"), B("sky", "txtSky"), B("wbgt-c", "txtWBGT_C") },
            QStringLiteral("txtWBGT_C"), {} };
    }

    void aSuccessfulCalculateIsLogged()
    {
        QFETCH(LoggedCalculation, c);
        Screen* screen = Open(c.screen);
        Calculate(screen, c);

        const QList<ReadingEntry> entries = log_->Entries();
        QCOMPARE(entries.size(), 1);
        const ReadingEntry& entry = entries[0];
        QCOMPARE(entry.model, c.model);
        QCOMPARE(entry.screen, screen->windowTitle());
        QCOMPARE(entry.sport, c.sport);
        for (const Box& logged : c.logged) {
            const QString shown = fixture_->Text(c.screen, logged.text);
            QVERIFY2(!shown.isEmpty(), qPrintable(logged.text));
            // The hour and the sky by the names picked; every other value as shown, without the
            // blank that stands for a plus sign.
            QString expected = shown.trimmed();
            for (const Box& pick : c.picked)
                if ((logged.text == QStringLiteral("txtTime")
                        && pick.control == QStringLiteral("cboTime"))
                    || (logged.text == QStringLiteral("txtSky")
                        && pick.control == QStringLiteral("cboCloud_Cover")))
                    expected = pick.text;
            QCOMPARE(entry.Value(logged.control), expected);
        }
        QCOMPARE(entry.wbgt,
            c.wbgtBox.isEmpty() ? QString() : fixture_->Text(c.screen, c.wbgtBox).trimmed());
        // A field calculator keeps its banner's level line; the others rate no sport.
        if (c.levelBox.isEmpty()) {
            QCOMPARE(entry.level, QString());
        } else {
            const auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
            QVERIFY(banner != nullptr);
            QVERIFY(!entry.level.isEmpty());
            QVERIFY(banner->ShownText().startsWith(entry.level));
        }
        // The field calculators log the guidance they loaded, which the pane shows.
        if (!c.sport.isEmpty()) {
            QVERIFY(!entry.documents.isEmpty());
            QCOMPARE(entry.documents.last().chopped(4),
                test::ShownDocument(
                    screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"))));
        }
        // No note or delete refused; a Calculate that found the other copy writing waited in
        // memory (and was told of once), then was written.
        for (const QString& message : fixture_->Messages())
            QVERIFY2(message == ReadingsLog::FirstUseMessage(log_->Path())
                    || message
                        == ReadingsLog::CannotWriteMessage(
                            log_->Path(), QStringLiteral("another program holds it locked")),
                qPrintable(message));
    }

    // The event safety screen: the choices as picked, their points and the total, from its
    // assessment. The last choice of every factor includes a medical condition (no total).
    void anEventSafetyCalculateIsLogged_data()
    {
        QTest::addColumn<bool>("lastChoices");
        QTest::newRow("first choices: a total") << false;
        QTest::newRow("last choices: a medical condition, no total") << true;
    }

    void anEventSafetyCalculateIsLogged()
    {
        QFETCH(bool, lastChoices);
        Screen* screen = Open(form::kEventSafety);
        const std::pair<EventRiskFactor, const char*> rows[] = { { EventRiskFactor::WBGT, "WBGT" },
            { EventRiskFactor::Duration, "Duration" }, { EventRiskFactor::Intensity, "Intensity" },
            { EventRiskFactor::Acclimatization, "Acclimatization" },
            { EventRiskFactor::Ability, "Ability" }, { EventRiskFactor::Age, "Age" },
            { EventRiskFactor::Drinks, "Drinks" }, { EventRiskFactor::Time, "Time" },
            { EventRiskFactor::Surface, "Surface" }, { EventRiskFactor::Venue, "Venue" },
            { EventRiskFactor::Medical, "Medical" } };
        QString wbgtChoice;
        int total = 0;
        for (const auto& [factor, name] : rows) {
            const RiskChoice& choice
                = lastChoices ? RiskChoices(factor).back() : RiskChoices(factor).front();
            const QString text
                = QString::fromUtf8(choice.text.data(), qsizetype(choice.text.size()));
            if (factor == EventRiskFactor::WBGT)
                wbgtChoice = text;
            total
                += QString::fromUtf8(choice.points.data(), qsizetype(choice.points.size())).toInt();
            QVERIFY2(test::Pick(screen->Control<DropDownBox>(
                                    QStringLiteral("cbo_") + QString::fromLatin1(name)),
                         text),
                qPrintable(text));
        }
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmd_Calculate")));
        fixture_->Settle();

        const QList<ReadingEntry> entries = log_->Entries();
        QCOMPARE(entries.size(), 1);
        const ReadingEntry& entry = entries[0];
        QCOMPARE(entry.model, QStringLiteral("event-risk"));
        QCOMPARE(entry.Value(QStringLiteral("wbgt")), wbgtChoice);
        // Only the temperature row chosen is a reading.
        for (const LoggedValue& input : entry.inputs)
            QVERIFY(input.name != QStringLiteral("air-temp"));
        QCOMPARE(entry.Value(QStringLiteral("wbgt-points")),
            fixture_->Text(form::kEventSafety, QStringLiteral("txt_WBGT")).trimmed());
        QCOMPARE(entry.Value(QStringLiteral("medical-points")),
            fixture_->Text(form::kEventSafety, QStringLiteral("txt_Medical")).trimmed());
        QCOMPARE(entry.Value(QStringLiteral("total")),
            fixture_->Text(form::kEventSafety, QStringLiteral("txt_Total")).trimmed());
        QCOMPARE(
            entry.Value(QStringLiteral("total")), lastChoices ? QString() : QString::number(total));
        QVERIFY2(entry.Value(QStringLiteral("explanation"))
                     .startsWith(lastChoices ? QStringLiteral("A high or extreme medical condition")
                                             : QStringLiteral("Total risk points: ")),
            qPrintable(entry.Value(QStringLiteral("explanation"))));
        QCOMPARE(entry.documents.size(), 1);
        QCOMPARE(entry.Value(QStringLiteral("document")), entry.documents[0]);
        QCOMPARE(entry.documents[0].chopped(4),
            test::ShownDocument(screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"))));
    }

    // Enter (or keypad Enter) in a reading box calculates once: one entry, not one for the key
    // and one for the button it leaves focus on.
    void oneEnterMakesOneEntry_data()
    {
        QTest::addColumn<LoggedCalculation>("c");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        const auto row = [](const char* name, LoggedCalculation c, const char* box, Qt::Key key) {
            QTest::newRow(name) << c << QString::fromLatin1(box) << int(key);
        };
        row("airport data",
            { form::kAirportData, QStringLiteral("Soccer"),
                { B("txtTempDB_C", "30"), B("txtRH", "60") },
                { B("cboTime", "2 pm"), B("cboCloud_Cover", "Sunny") }, {}, {}, {}, {} },
            "txtRH", Qt::Key_Return);
        row("sling psychrometer",
            { form::kSlingPsychrometer, QStringLiteral("Tennis"),
                { B("txtTempDB_C", "31"), B("txtTempWB_C", "25") },
                { B("cboCloud_Cover", "Cloudy") }, {}, {}, {}, {} },
            "txtTempWB_C", Qt::Key_Enter);
        row("digital psychrometer",
            { form::kMannix, QStringLiteral("Baseball"),
                { B("txtTempDB_C", "31"), B("txtTempWB_C", "25"), B("txtRH", "60") },
                { B("cboCloud_Cover", "Sunny") }, {}, {}, {}, {} },
            "txtTempDB_C", Qt::Key_Return);
        row("heat index to WBGT",
            { form::kAirportHICalc, {}, { B("txtHeatIndex_C", "41.3") },
                { B("cboCloud_Cover", "Mostly Sunny") }, {}, {}, {}, {} },
            "txtHeatIndex_C", Qt::Key_Return);
        row("dew point",
            { form::kDPtoWBGT, {}, { B("txtTempDB_C", "31.4"), B("txtDP_C", "22.6") },
                { B("cboTime", "3 pm"), B("cboCloud_Cover", "Cloudy") }, {}, {}, {}, {} },
            "txtDP_C", Qt::Key_Enter);
        row("NWS heat index",
            { form::kHeatIndex, {}, { B("txtDryBulbTemp_C", "33.7"), B("txtRH", "58.5") }, {}, {},
                {}, {}, {} },
            "txtRH", Qt::Key_Return);
    }

    void oneEnterMakesOneEntry()
    {
        QFETCH(LoggedCalculation, c);
        QFETCH(QString, box);
        QFETCH(int, key);
        Screen* screen = Open(c.screen);
        if (auto* field = qobject_cast<FieldCalculatorScreen*>(screen))
            field->SetSportText(c.sport);
        for (const Box& typed : c.typed)
            screen->Control<QLineEdit>(typed.control)->setText(typed.text);
        for (const Box& pick : c.picked)
            QVERIFY(test::Pick(screen->Control<DropDownBox>(pick.control), pick.text));
        QLineEdit* reading = screen->Control<QLineEdit>(box);
        reading->setFocus();
        QTest::keyClick(reading, static_cast<Qt::Key>(key),
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        fixture_->Settle();
        QCOMPARE(log_->Entries().size(), 1);
    }

    // The level the banner shows is the level the log keeps, lifted or not, with the hour and the
    // sky by name and what explains the level.
    void theLogKeepsTheBannersLevel_data()
    {
        QTest::addColumn<QString>("sport");
        QTest::addColumn<QString>("dryBulb");
        QTest::addColumn<QString>("humidity");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("wbgt");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("document");
        // Its max hazard is 1; the level is the sport's.
        QTest::newRow("tennis at a WBGT of 28.3 at noon")
            << QStringLiteral("Tennis") << QStringLiteral("31") << QStringLiteral("35")
            << QStringLiteral("12 Noon") << QStringLiteral("28.3")
            << QStringLiteral("Level 2 of 3: High Risk") << QStringLiteral("TennisHighRisk.rtf");
        QTest::newRow("baseball in humid heat, lifted")
            << QStringLiteral("Baseball") << QStringLiteral("31") << QStringLiteral("95")
            << QStringLiteral("2 pm") << QStringLiteral("34.1")
            << QStringLiteral("Level 2 of 2: High") << QStringLiteral("BaseballHigh.rtf");
    }

    void theLogKeepsTheBannersLevel()
    {
        QFETCH(QString, sport);
        QFETCH(QString, dryBulb);
        QFETCH(QString, humidity);
        QFETCH(QString, hour);
        QFETCH(QString, wbgt);
        QFETCH(QString, level);
        QFETCH(QString, document);
        auto* screen = qobject_cast<FieldCalculatorScreen*>(Open(form::kAirportData));
        QVERIFY(screen != nullptr);
        Calculate(screen,
            { form::kAirportData, sport,
                { { QStringLiteral("txtTempDB_C"), dryBulb },
                    { QStringLiteral("txtRH"), humidity } },
                { { QStringLiteral("cboTime"), hour },
                    { QStringLiteral("cboCloud_Cover"), QStringLiteral("Sunny") } },
                {}, {}, {}, {} });
        QVERIFY(screen->Banner().ShownText().startsWith(level));

        const QList<ReadingEntry> entries = log_->Entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].level, level);
        QCOMPARE(entries[0].documents, QStringList { document });
        QCOMPARE(entries[0].Value(QStringLiteral("hour")), hour);
        QCOMPARE(entries[0].Value(QStringLiteral("sky")), QStringLiteral("Sunny"));
        QCOMPARE(entries[0].wbgt, wbgt);
        QCOMPARE(fixture_->Text(form::kAirportData, QStringLiteral("txtWBGT_C")).trimmed(), wbgt);
        QVERIFY(!entries[0].Value(QStringLiteral("explanation")).isEmpty());
    }

    void aRefusedCalculateLogsNothingAndLoggingOffLogsNothing()
    {
        Screen* screen = Open(form::kHeatIndex);
        const LoggedCalculation missingRh { form::kHeatIndex, {}, { B("txtDryBulbTemp_C", "33") },
            {}, {}, {}, {}, {} };
        Calculate(screen, missingRh);
        QCOMPARE(fixture_->TakeMessages().size(), 1); // the empty-box message, nothing else
        QVERIFY(log_->Entries().isEmpty());

        log_->SetLoggingOn(false);
        const LoggedCalculation full { form::kHeatIndex, {},
            { B("txtDryBulbTemp_C", "33"), B("txtRH", "50") }, {}, {}, {}, {}, {} };
        Calculate(screen, full);
        QVERIFY(log_->Entries().isEmpty());
        QVERIFY(fixture_->Messages().isEmpty());
        log_->SetLoggingOn(true);
        Calculate(screen, full);
        Calculate(screen, full);
        QCOMPARE(log_->Entries().size(), 2);
        QCOMPARE(fixture_->Messages().size(), 1); // where the log is, once
    }

    void theLogScreenListsGroupsFiltersNotesAndDeletes()
    {
        for (const ReadingEntry& entry : { Stamped("2026-07-04", "09:00", "North Field", "2"),
                 Stamped("2026-07-04", "15:00", "Gym", "4"),
                 Stamped("2026-07-05", "08:30", "North Field", "3") })
            QVERIFY(log_->Insert(entry));

        // Opened from the Directory's last calculator entry.
        Open(form::kDirectory);
        QVERIFY(test::Pick(fixture_->Control<DropDownBox>(
                               form::kDirectory, QStringLiteral("cboChoose_Calculator")),
            QStringLiteral("Readings Log")));
        fixture_->Settle();
        ReadingsLogScreen* screen = LogScreen();
        QVERIFY(screen != nullptr);
        QVERIFY(screen->isVisible());
        LogTableModel& model = screen->Model();
        QCOMPARE(model.rowCount(), 3);

        // Newest first; the day stands only on the first entry of each day.
        auto cell = [&model](int row, int column) {
            return model.data(model.index(row, column)).toString();
        };
        QCOMPARE(cell(0, LogTableModel::Time), QStringLiteral("08:30"));
        QCOMPARE(cell(0, LogTableModel::Day), QStringLiteral("Sun 5 Jul 2026"));
        QCOMPARE(cell(1, LogTableModel::Day), QStringLiteral("Sat 4 Jul 2026"));
        QCOMPARE(cell(2, LogTableModel::Day), QString());
        QCOMPARE(cell(2, LogTableModel::Venue), QStringLiteral("North Field"));

        auto* venues = screen->Control<QComboBox>(QStringLiteral("cboVenue"));
        QCOMPARE(venues->count(), 3); // (any), Gym, North Field
        venues->setCurrentText(QStringLiteral("North Field"));
        QCOMPARE(model.rowCount(), 2);
        screen->Control<QComboBox>(QStringLiteral("cboLevel"))->setCurrentText(QStringLiteral("2"));
        QCOMPARE(model.rowCount(), 1);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdClearFilter")));
        QCOMPARE(model.rowCount(), 3);
        screen->Control<QCheckBox>(QStringLiteral("chkFrom"))->setChecked(true);
        screen->Control<QDateEdit>(QStringLiteral("dtpFrom"))->setDate(QDate(2026, 7, 5));
        QCOMPARE(model.rowCount(), 1);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdClearFilter")));

        // A note on the Gym entry.
        screen->SelectRow(1);
        auto* note = screen->Control<QLineEdit>(QStringLiteral("txtNote"));
        note->setText(QStringLiteral("moved indoors at 3 pm"));
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdSaveNote")));
        QCOMPARE(cell(1, LogTableModel::Note), QStringLiteral("moved indoors at 3 pm"));
        QCOMPARE(log_->Entries()[1].note, QStringLiteral("moved indoors at 3 pm"));

        // Delete asks first; a No keeps the entry.
        QStringList questions;
        bool answer = false;
        screen->SetQuestion([&](const QString& text) {
            questions << text;
            return answer;
        });
        screen->SelectRow(1);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdDelete")));
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].contains(QStringLiteral("2026-07-04 15:00")));
        QCOMPARE(log_->Entries().size(), 3);
        answer = true;
        screen->SelectRow(1);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdDelete")));
        QCOMPARE(log_->Entries().size(), 2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(cell(1, LogTableModel::Venue), QStringLiteral("North Field"));
        QVERIFY(fixture_->Messages().isEmpty());
    }

    // The program makes its log before any screen; one that could not be opened (a folder that
    // cannot be made) still lets the screen open, empty, and say so.
    void theLogScreenOpensWithoutALog_data()
    {
        QTest::addColumn<bool>("logObject");
        QTest::newRow("log not open") << true;
        QTest::newRow("no log at all") << false;
    }

    void theLogScreenOpensWithoutALog()
    {
        QFETCH(bool, logObject);
        log_.reset();
        QFile blocker(folder_.path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        if (logObject)
            log_ = std::make_unique<ReadingsLog>(folder_.path() + QStringLiteral("/blocker/log"),
                folder_.path() + QStringLiteral("/log.ini"));
        ReadingsLogScreen* screen = qobject_cast<ReadingsLogScreen*>(Open(form::kReadingsLog));
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->Model().rowCount(), 0);
        screen->Control<QComboBox>(QStringLiteral("cboVenue"))
            ->setCurrentText(QStringLiteral("Gym"));
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdPrintDay")));
        if (logObject)
            QVERIFY(screen->Control<QLabel>(QStringLiteral("lblLogFile"))
                        ->text()
                        .endsWith(QStringLiteral("(not available)")));
    }

    void theLogScreenExportsWhatIsFilteredAndPrintsTheDay()
    {
        for (const ReadingEntry& entry : { Stamped("2026-07-04", "09:00", "North Field", "2"),
                 Stamped("2026-07-04", "15:00", "Gym", "4"),
                 Stamped("2026-07-05", "08:30", "North Field", "3") })
            QVERIFY(log_->Insert(entry));
        ReadingsLogScreen* screen = qobject_cast<ReadingsLogScreen*>(Open(form::kReadingsLog));
        QVERIFY(screen != nullptr);
        QString target;
        screen->SetFileChooser([&target](const QString&) { return target; });

        screen->Control<QComboBox>(QStringLiteral("cboVenue"))
            ->setCurrentText(QStringLiteral("Gym"));
        target = folder_.path() + QStringLiteral("/gym.csv");
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdExportCsv")));
        QFile csv(target);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].startsWith("2026-07-04T15:00:00"));
        QVERIFY(lines[1].contains(",Gym,Sam,sling,Soccer,30,"));

        // A cancelled choice writes nothing.
        target.clear();
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdPrintDay")));
        QVERIFY(fixture_->Messages().isEmpty());

        target = folder_.path() + QStringLiteral("/day.pdf");
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdClearFilter")));
        screen->SelectRow(2); // 4 July, 09:00
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdPrintDay")));
        QVERIFY(fixture_->Messages().isEmpty());
        QVERIFY(QFileInfo(target).size() > 1000);

        // The settings are the log's own and are kept at once.
        auto* venue = screen->Control<QLineEdit>(QStringLiteral("txtVenue"));
        venue->setText(QStringLiteral("South Oval"));
        emit venue->editingFinished();
        screen->Control<QCheckBox>(QStringLiteral("chkLogging"))->setChecked(false);
        QCOMPARE(log_->Venue(), QStringLiteral("South Oval"));
        QVERIFY(!log_->LoggingOn());
    }

    // A note or venue a spreadsheet would run goes out as text; Enter in the note box saves the
    // note and opens no export.
    void formulaCellsExportAsTextAndEnterSavesTheNote()
    {
        ReadingEntry entry = Stamped("2026-07-04", "09:00", "@SUM(A1)", "2");
        QVERIFY(log_->Insert(entry));
        ReadingsLogScreen* screen = qobject_cast<ReadingsLogScreen*>(Open(form::kReadingsLog));
        QVERIFY(screen != nullptr);
        int chooserCalls = 0;
        QString target = folder_.path() + QStringLiteral("/formula.csv");
        screen->SetFileChooser([&](const QString&) {
            ++chooserCalls;
            return target;
        });
        screen->SelectRow(0);
        auto* note = screen->Control<QLineEdit>(QStringLiteral("txtNote"));
        note->setFocus();
        note->setText(QStringLiteral("=HYPERLINK(\"x\")"));
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(chooserCalls, 0);
        QCOMPARE(log_->Entries()[0].note, QStringLiteral("=HYPERLINK(\"x\")"));

        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdExportCsv")));
        QCOMPARE(chooserCalls, 1);
        QFile csv(target);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].contains(",'@SUM(A1),"), lines[1].constData());
        QVERIFY2(lines[1].endsWith(",2,\"'=HYPERLINK(\"\"x\"\")\""), lines[1].constData());
        QVERIFY(fixture_->Messages().isEmpty());
    }

    // A megabyte of venue and a long note: cut short in the list and the filter, whole in the note
    // box, and the window no wider than the screen.
    void longTextsAreCutShortInTheListsOnly()
    {
        ReadingEntry entry = Stamped("2026-07-04", "09:00", "North Field", "2");
        entry.venue = QString(1 << 20, QLatin1Char('v'));
        entry.note = QString(20000, QLatin1Char('n'));
        QVERIFY(log_->Insert(entry));
        ReadingsLogScreen* screen = qobject_cast<ReadingsLogScreen*>(Open(form::kReadingsLog));
        QVERIFY(screen != nullptr);
        LogTableModel& model = screen->Model();
        const QString venue = model.data(model.index(0, LogTableModel::Venue)).toString();
        QCOMPARE(venue.size(), LogTableModel::kListTextLength);
        QVERIFY(venue.endsWith(QChar(0x2026)));
        auto* venues = screen->Control<QComboBox>(QStringLiteral("cboVenue"));
        QCOMPARE(venues->itemText(1).size(), LogTableModel::kListTextLength);
        venues->setCurrentIndex(1);
        QCOMPARE(model.rowCount(), 1); // filtered by the whole venue
        screen->SelectRow(0);
        QCOMPARE(screen->Control<QLineEdit>(QStringLiteral("txtNote"))->text(), entry.note);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen->width() <= room.width());
    }

    // Another copy of the program writes 200 entries while this one has the screen open on
    // 1 000 and calculates, notes and deletes: every entry of both is kept.
    void anotherCopyWritingWhileTheScreenReadsLosesNothing()
    {
        for (int i = 0; i < 1000; ++i)
            QVERIFY(log_->Insert(Stamped("2026-07-04", "09:00", "North Field", "2")));
        ReadingsLogScreen* screen = qobject_cast<ReadingsLogScreen*>(Open(form::kReadingsLog));
        QVERIFY(screen != nullptr);
        // Scrolled to the end: every page read.
        auto* table = screen->Control<QTableView>(QStringLiteral("grdEntries"));
        table->scrollToBottom();
        while (screen->Model().canFetchMore({}))
            screen->Model().fetchMore({});
        QCOMPARE(screen->Model().rowCount(), 1000);

        QProcess other;
        other.setProgram(QStringLiteral(PYRELLE_RECORDER));
        other.setArguments({ folder_.path() + QStringLiteral("/log"), QStringLiteral("200") });
        other.start();
        QVERIFY(other.waitForStarted());
        int recorded = 0;
        int noted = 0;
        while (other.state() != QProcess::NotRunning) {
            if (log_->Record(Stamped("2026-07-05", "10:00", "Gym", "3")))
                ++recorded;
            screen->SelectRow(noted % 50);
            screen->Control<QLineEdit>(QStringLiteral("txtNote"))
                ->setText(QStringLiteral("note %1").arg(noted));
            test::Click(screen->Control<QPushButton>(QStringLiteral("cmdSaveNote")));
            ++noted;
            other.waitForFinished(5);
        }
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(other.readAllStandardError().isEmpty());
        const QList<QByteArray> acknowledged = other.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(acknowledged.size(), 200);

        // The oldest entry deleted: one of this copy's first thousand.
        screen->SetQuestion([](const QString&) { return true; });
        while (screen->Model().canFetchMore({}))
            screen->Model().fetchMore({});
        screen->SelectRow(screen->Model().rowCount() - 1);
        QCOMPARE(screen->Model().IdAt(screen->Model().rowCount() - 1), 1);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdDelete")));
        QVERIFY(log_->Retry());
        QSet<qint64> present;
        for (const ReadingEntry& entry : log_->Entries())
            present.insert(entry.id);
        for (const QByteArray& id : acknowledged)
            QVERIFY2(present.contains(id.toLongLong()), id.constData());
        // This copy's entries: one per round, less the one deleted.
        QCOMPARE(present.size(), 1000 + 200 + noted - 1);
        QVERIFY(recorded > 0);
        // Nothing refused: no note or entry failed, no write had to wait.
        // No note or delete refused; a Calculate that found the other copy writing waited in
        // memory (and was told of once), then was written.
        for (const QString& message : fixture_->Messages())
            QVERIFY2(message == ReadingsLog::FirstUseMessage(log_->Path())
                    || message
                        == ReadingsLog::CannotWriteMessage(
                            log_->Path(), QStringLiteral("another program holds it locked")),
                qPrintable(message));
    }

private:
    std::unique_ptr<ScreenFixture> fixture_;
    QTemporaryDir folder_;
    std::unique_ptr<ReadingsLog> log_;
};

QTEST_MAIN(ReadingsLogScreenTest)
#include "readings_log_screen_test.moc"
