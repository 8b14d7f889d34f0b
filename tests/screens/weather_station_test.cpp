// The Weather Station calculator as a coach uses it: readings of the model's reference table give
// the model's results, the sport's level, its document and what drove it; the clock and the wind's
// height filled in; the pressure from the elevation; a clock that is no time refused; Enter
// calculating once.

#include "models/messages.h"
#include "models/station_wbgt.h"
#include "models/verdicts.h"
#include "models/vocabulary.h"
#include "platform/hazard_banner.h"
#include "platform/readings_log.h"
#include "platform/rich_text_pane.h"
#include "screen_fixture.h"
#include "screens/support/form_names.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

using namespace pyrelle;
using pyrelle::test::B;
using pyrelle::test::Boxes;
using pyrelle::test::Q;
using pyrelle::test::ScreenFixture;

namespace {

// A line of the reference table (its columns as the table names them) and what it shows.
struct ReferenceCase {
    QString line; // time .. urban, then the reference's globe, wet bulbs, WBGT, wind, cos zenith
    QString sport;
    QString levelLine;
    QString document;
    QString driverLine;
};

// The reading a line gives, as the model takes it.
StationReading ReadingOf(const QStringList& cells)
{
    StationReading reading;
    reading.time = *ParseLocalTime(cells[0].toStdString());
    reading.utcOffsetHours = cells[1].toDouble();
    reading.latitudeDeg = cells[2].toDouble();
    reading.longitudeDeg = cells[3].toDouble();
    reading.dryBulbC = cells[4].toDouble();
    reading.relHumidity = cells[5].toDouble();
    reading.windSpeed = cells[6].toDouble();
    reading.windHeightM = cells[7].toDouble();
    reading.solarWm2 = cells[8].toDouble();
    reading.pressureHpa = cells[9].toDouble();
    reading.urban = cells[10] == QStringLiteral("1");
    return reading;
}

QString Fixed(double value) { return QString::number(value, 'f', 2); }

} // namespace

Q_DECLARE_METATYPE(ReferenceCase)

class WeatherStationTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = ScreenFixture::AtDirectory();
        QVERIFY(folder_.isValid());
        log_ = std::make_unique<ReadingsLog>(
            folder_.path() + QStringLiteral("/log"), folder_.path() + QStringLiteral("/log.ini"));
    }
    void cleanup()
    {
        fixture_.reset();
        log_.reset();
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

    void aReferenceReadingShowsTheModelsResultsAndTheSportsLevel_data()
    {
        QTest::addColumn<ReferenceCase>("c");
        QTest::newRow("June noon at 40° N, calm: tennis lifted to its top level by the WBGT")
            << ReferenceCase { QStringLiteral("2023-06-21T12:00,-5,40,-75,30,50,0,10,800,1013.25,0,"
                                              "60.5464,31.0311,21.8022,36.8310,0.1300,0.958501"),
                   QStringLiteral("Tennis"), QStringLiteral("Level 3 of 3: Dangerous"),
                   QStringLiteral("TennisDangerous"),
                   QStringLiteral("WBGT 36.8 °C rates 5 of 5 on its own; Tennis's "
                                  "air-temperature rule alone would say High Risk") };
        QTest::newRow("afternoon sun in the tropics: soccer's band above 82 °F") << ReferenceCase {
            QStringLiteral("1999-07-06T15:51,7.5,8.89,110.403,25.3,58.4,0.7,5,981,1013.25,0,"
                           "44.9804,23.3269,19.3394,27.8549,0.6565,0.589285"),
            QStringLiteral("Soccer"), QStringLiteral("Level 4 of 5: Very High"),
            QStringLiteral("SoccerVeryHigh"), QStringLiteral("Driven by WBGT 27.8 °C")
        };
        QTest::newRow("a humid night in town: football by the psychrometric wet bulb")
            << ReferenceCase { QStringLiteral("2023-07-15T00:00,-4,33.7,-84.4,27,85,1,10,0,1000,1,"
                                              "26.2583,24.9129,24.9269,25.3907,0.6687,-0.492129"),
                   QStringLiteral("Football"), QStringLiteral("Level 2 of 5: Moderately High"),
                   QStringLiteral("FootballModeratelyHigh"),
                   QStringLiteral("Driven by wet bulb 24.9 °C") };
    }

    void aReferenceReadingShowsTheModelsResultsAndTheSportsLevel()
    {
        QFETCH(ReferenceCase, c);
        const QStringList cells = c.line.split(QLatin1Char(','));
        QCOMPARE(cells.size(), 17);
        Screen* screen = Opened();
        QVERIFY(screen != nullptr);
        const auto set = [screen](const char* box, const QString& text) {
            screen->Control<QLineEdit>(QString::fromLatin1(box))->setText(text);
        };
        set("txtTime", cells[0]);
        set("txtUtcOffset", cells[1]);
        set("txtLatitude", cells[2]);
        set("txtLongitude", cells[3]);
        set("txtTempDB_C", cells[4]);
        set("txtRH", cells[5]);
        set("txtWind", cells[6]);
        set("txtWindHeight", cells[7]);
        set("txtSolar", cells[8]);
        set("txtPressure", cells[9]);
        QVERIFY(test::Pick(screen->Control<DropDownBox>(QStringLiteral("cboSurroundings")),
            cells[10] == QStringLiteral("1") ? QStringLiteral("Town")
                                             : QStringLiteral("Open country")));
        QVERIFY(test::Pick(screen->Control<DropDownBox>(QStringLiteral("cboSport")), c.sport));
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(
            fixture_->TakeMessages(), QStringList { ReadingsLog::FirstUseMessage(log_->Path()) });

        // The model's figures, and those within the reference's tolerance.
        const Outcome<StationWbgtResult> model = ComputeStationWbgt(ReadingOf(cells));
        QVERIFY(model);
        const QString station = form::kWeatherStation;
        QCOMPARE(fixture_->Text(station, QStringLiteral("txtWBGT_C")), Fixed(model->wbgtC));
        QCOMPARE(fixture_->Text(station, QStringLiteral("txtWBGT_F")), Fixed(model->wbgtF));
        QCOMPARE(fixture_->Text(station, QStringLiteral("txtGlobe_C")), Fixed(model->globeC));
        QCOMPARE(
            fixture_->Text(station, QStringLiteral("txtNWB_C")), Fixed(model->naturalWetBulbC));
        QCOMPARE(fixture_->Text(station, QStringLiteral("txtPWB_C")),
            Fixed(model->psychrometricWetBulbC));
        QCOMPARE(fixture_->Text(station, QStringLiteral("txtWind2m")), Fixed(model->wind2m));
        QVERIFY(std::fabs(fixture_->Text(station, QStringLiteral("txtWBGT_C")).toDouble()
                    - cells[14].toDouble())
            <= 0.05);

        const auto* banner = screen->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        const std::optional<std::string_view> verdict = DocumentVerdict(c.document.toStdString());
        QVERIFY(verdict);
        QCOMPARE(banner->ShownText().split(QLatin1Char('\n')),
            (QStringList { c.levelLine, Q(*verdict), c.driverLine }));
        QCOMPARE(
            test::ShownDocument(screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"))),
            c.document);

        const QList<ReadingEntry> entries = log_->Entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].model, QStringLiteral("station"));
        QCOMPARE(entries[0].level, c.levelLine);
        QCOMPARE(entries[0].documents, QStringList { c.document + QStringLiteral(".rtf") });
    }

    // The clock and its offset are now's, the wind is taken at 10 m, open country, no sport; Reset
    // after a calculation writes them again and leaves no result, banner or document.
    void theDefaultsAreWrittenAtOpeningAndAtReset()
    {
        Screen* screen = Opened();
        QVERIFY(screen != nullptr);
        const QString station = form::kWeatherStation;
        for (int pass = 0; pass < 2; ++pass) {
            const QDateTime shown
                = QDateTime::fromString(fixture_->Text(station, QStringLiteral("txtTime")),
                    QStringLiteral("yyyy-MM-dd HH:mm"));
            QVERIFY(shown.isValid());
            QVERIFY(std::abs(shown.secsTo(QDateTime::currentDateTime())) < 120);
            QCOMPARE(fixture_->Text(station, QStringLiteral("txtUtcOffset")).toDouble(),
                QDateTime::currentDateTime().offsetFromUtc() / 3600.0);
            QCOMPARE(
                fixture_->Text(station, QStringLiteral("txtWindHeight")), QStringLiteral("10"));
            QCOMPARE(screen->Control<DropDownBox>(QStringLiteral("cboSurroundings"))->Text(),
                QStringLiteral("Open country"));
            QCOMPARE(screen->Control<DropDownBox>(QStringLiteral("cboSport"))->Text(), QString());
            QCOMPARE(fixture_->Text(station, QStringLiteral("txtWBGT_C")), QString());
            QCOMPARE(fixture_->Text(station, QStringLiteral("txtGlobe_C")), QString());
            QVERIFY(screen->Control<HazardBanner>(QStringLiteral("hazardBanner"))->IsEmpty());
            QCOMPARE(
                test::ShownDocument(screen->Control<RichTextPane>(QStringLiteral("txtGuidelines"))),
                QString());
            if (pass == 1)
                break;
            test::Fill(screen,
                { B("txtLatitude", "40"), B("txtLongitude", "-75"), B("txtTempDB_C", "30"),
                    B("txtRH", "50"), B("txtWind", "2"), B("txtSolar", "600") },
                { B("cboSport", "Football"), B("cboSurroundings", "Town") });
            screen->Control<QLineEdit>(QStringLiteral("txtWindHeight"))
                ->setText(QStringLiteral("2"));
            test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
            fixture_->TakeMessages();
            QVERIFY(!fixture_->Text(station, QStringLiteral("txtGlobe_C")).isEmpty());
            test::Click(screen->Control<QPushButton>(QStringLiteral("cmdReset")));
            QCOMPARE(fixture_->Text(station, QStringLiteral("txtLatitude")), QString());
        }
    }

    // With no pressure the venue's elevation gives it; a pressure typed wins over the elevation.
    void thePressureComesFromTheElevationWhenNotGiven_data()
    {
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("elevation");
        QTest::addColumn<double>("used");
        QTest::newRow("neither: sea level") << QString() << QString() << 1013.25;
        QTest::newRow("an elevation of 2000 m")
            << QString() << QStringLiteral("2000") << PressureAtElevation(2000);
        QTest::newRow("a pressure with an elevation: the pressure")
            << QStringLiteral("950") << QStringLiteral("2000") << 950.0;
    }

    void thePressureComesFromTheElevationWhenNotGiven()
    {
        QFETCH(QString, pressure);
        QFETCH(QString, elevation);
        QFETCH(double, used);
        Screen* screen = Opened();
        QVERIFY(screen != nullptr);
        screen->Control<QLineEdit>(QStringLiteral("txtTime"))
            ->setText(QStringLiteral("2023-06-21 12:00"));
        screen->Control<QLineEdit>(QStringLiteral("txtUtcOffset"))->setText(QStringLiteral("-5"));
        test::Fill(screen,
            { B("txtLatitude", "40"), B("txtLongitude", "-75"), B("txtTempDB_C", "30"),
                B("txtRH", "50"), B("txtWind", "2"), B("txtSolar", "800") },
            {});
        screen->Control<QLineEdit>(QStringLiteral("txtPressure"))->setText(pressure);
        screen->Control<QLineEdit>(QStringLiteral("txtElevation"))->setText(elevation);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        fixture_->TakeMessages();

        StationReading reading;
        reading.time = { 2023, 6, 21, 12, 0 };
        reading.utcOffsetHours = -5;
        reading.latitudeDeg = 40;
        reading.longitudeDeg = -75;
        reading.dryBulbC = 30;
        reading.relHumidity = 50;
        reading.windSpeed = 2;
        reading.solarWm2 = 800;
        reading.pressureHpa = used;
        const Outcome<StationWbgtResult> model = ComputeStationWbgt(reading);
        QVERIFY(model);
        QCOMPARE(fixture_->Text(form::kWeatherStation, QStringLiteral("txtNWB_C")),
            Fixed(model->naturalWetBulbC));
        QCOMPARE(log_->Entries().size(), 1);
        QCOMPARE(log_->Entries()[0].Value(QStringLiteral("pressure")),
            QString::fromStdString(FormatPlain(used)));
    }

    // A clock that is no time is refused with its message, and the user is sent to the clock.
    void aClockThatIsNoTimeIsRefused_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << Q(message::kEnterDateTime);
        QTest::newRow("30 February")
            << QStringLiteral("2023-02-30 12:00") << Q(message::kDateTimeForm);
        QTest::newRow("a time of day alone")
            << QStringLiteral("14:30") << Q(message::kDateTimeForm);
        QTest::newRow("beyond the almanac's years")
            << QStringLiteral("2100-06-21 12:00") << Q(message::kDateTimeOutOfRange);
    }

    void aClockThatIsNoTimeIsRefused()
    {
        QFETCH(QString, clock);
        QFETCH(QString, message);
        Screen* screen = Opened();
        QVERIFY(screen != nullptr);
        test::Fill(screen,
            { B("txtLatitude", "40"), B("txtLongitude", "-75"), B("txtTempDB_C", "30"),
                B("txtRH", "50"), B("txtWind", "2"), B("txtSolar", "800") },
            {});
        screen->Control<QLineEdit>(QStringLiteral("txtTime"))->setText(clock);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(fixture_->TakeMessages(), QStringList { message });
        QCOMPARE(screen->focusWidget(),
            static_cast<QWidget*>(screen->Control<QLineEdit>(QStringLiteral("txtTime"))));
        QCOMPARE(fixture_->Text(form::kWeatherStation, QStringLiteral("txtWBGT_C")), QString());
        QVERIFY(log_->Entries().isEmpty());
    }

    // Enter in a box the model alone reads calculates once: one result, one log entry.
    void enterCalculatesOnce()
    {
        Screen* screen = Opened();
        QVERIFY(screen != nullptr);
        test::Fill(screen,
            { B("txtLatitude", "-33.9"), B("txtLongitude", "151.2"), B("txtTempDB_C", "35"),
                B("txtRH", "30"), B("txtWind", "3"), B("txtSolar", "1050") },
            {});
        QTest::keyClick(screen->Control<QLineEdit>(QStringLiteral("txtSolar")), Qt::Key_Return);
        QCOMPARE(
            fixture_->TakeMessages(), QStringList { ReadingsLog::FirstUseMessage(log_->Path()) });
        QVERIFY(!fixture_->Text(form::kWeatherStation, QStringLiteral("txtWBGT_C")).isEmpty());
        QCOMPARE(log_->Entries().size(), 1);
        // No sport: the banner says so, and no document is loaded.
        QCOMPARE(screen->Control<HazardBanner>(QStringLiteral("hazardBanner"))->ShownText(),
            QStringLiteral("No sport chosen: no hazard level."));
    }

private:
    Screen* Opened() { return fixture_->OpenFromDirectory(form::kWeatherStation); }

    std::unique_ptr<ScreenFixture> fixture_;
    QTemporaryDir folder_;
    std::unique_ptr<ReadingsLog> log_;
};

QTEST_MAIN(WeatherStationTest)
#include "weather_station_test.moc"
