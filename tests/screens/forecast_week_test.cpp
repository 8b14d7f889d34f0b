// The week at a glance from a forecast: a venue added, its forecast fetched from a web server
// inside the test (never the real service), the week's windows against the day plans, the failures
// said plainly with the kept forecast left in view, the forecast kept across a restart with its
// fetch time, a day opened in the Day Plan, the week's PDF and CSV.

#include "../records/forecast_answer.h"
#include "../records/local_http_server.h"
#include "platform/forecast_fetcher.h"
#include "platform/readings_log.h"
#include "records/plan_files.h"
#include "screen_fixture.h"
#include "screens/day_plan_screen.h"
#include "screens/forecast_week_screen.h"
#include "screens/support/form_names.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace pyrelle;
using pyrelle::fixtures::AnswerShape;
using pyrelle::fixtures::LocalHttpServer;
using pyrelle::fixtures::MakeAnswer;
using pyrelle::test::ScreenFixture;

namespace {

records::Venue Oval()
{
    records::Venue venue;
    venue.name = "North Oval";
    venue.latitudeDeg = 51.5;
    venue.longitudeDeg = -0.125;
    venue.elevationM = 20;
    return venue;
}

} // namespace

class ForecastWeekTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> fixture_;
    std::unique_ptr<ReadingsLog> log_;
    QTemporaryDir folder_;

    void OpenLog()
    {
        log_.reset();
        log_ = std::make_unique<ReadingsLog>(
            folder_.path() + QStringLiteral("/log"), folder_.path() + QStringLiteral("/log.ini"));
        QVERIFY(log_->IsOpen());
    }

    ForecastWeekScreen* Week()
    {
        return qobject_cast<ForecastWeekScreen*>(fixture_->Registry().Show(form::kForecastWeek));
    }

    // Presses Get the forecast and waits for the fetch to end, however it ends.
    void PressGet(ForecastWeekScreen* week)
    {
        auto* button = week->Control<QPushButton>(QStringLiteral("cmdGetForecast"));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isEnabled()); // the window goes on while the fetch runs
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 15000);
    }

private slots:
    void init()
    {
        QVERIFY(folder_.isValid());
        fixture_ = std::make_unique<ScreenFixture>();
        OpenLog();
    }

    void cleanup()
    {
        fixture_.reset();
        log_.reset();
        qunsetenv("PYRELLE_FORECAST_URL");
        QFile::remove(folder_.path() + QStringLiteral("/log/readings.sqlite"));
    }

    void aWeekFetchedKeptAndShownAgainAfterARestart()
    {
        const std::string body = MakeAnswer();
        LocalHttpServer server([&](const std::string&) {
            return LocalHttpServer::Reply { 200, body };
        });
        qputenv("PYRELLE_FORECAST_URL", QByteArray::fromStdString(server.Base()));

        ForecastWeekScreen* week = Week();
        QVERIFY(week);
        // Nothing is sent until the button is pressed.
        QVERIFY(week->AddVenue(Oval()));
        week->SetSport(QStringLiteral("Soccer"));
        week->SetSessionHours(2);
        QVERIFY(server.Targets().empty());
        QVERIFY(week->Days().empty());

        PressGet(week);
        QCOMPARE(week->StatusText(), QString());
        QCOMPARE(server.Targets().size(), std::size_t(1));
        QCOMPARE(week->Week()->rowCount(), 7);
        QVERIFY(week->ForecastText().startsWith(QStringLiteral("Forecast of ")));
        QVERIFY(week->ForecastText().endsWith(QStringLiteral(" today")));
        QCOMPARE(week->CurrentVenue()->timeZone, std::string("Europe/London"));

        // Each day's window is the window of the Day Plan of the same hours.
        QCOMPARE(week->Plans().size(), std::size_t(7));
        for (std::size_t d = 0; d < 7; ++d) {
            const DayPlan dayPlan
                = PlanDay(week->Days()[d].cells, TemperatureUnit::Celsius, "Soccer", 2);
            QVERIFY(dayPlan.window && week->Plans()[d].plan.window);
            QCOMPARE(week->Plans()[d].plan.window->first, dayPlan.window->first);
            QCOMPARE(week->Week()
                         ->item(int(d), int(kPlanHours))
                         ->text()
                         .section(QLatin1Char('\n'), 0, 0),
                QString::fromStdString(WindowHoursText(*dayPlan.window) + ", level "
                    + std::to_string(dayPlan.window->maxLevel) + " of "
                    + std::to_string(dayPlan.window->levels)));
            // Colour is never the only carrier: the level is written in every hour.
            QVERIFY(week->Week()->item(int(d), 5)->text().startsWith(QLatin1Char('L')));
        }

        // Thursday opens in the Day Plan with the same window, and the Day Plan's button brings
        // the week back on its own sport and session.
        week->OpenDay(3);
        auto* plan = qobject_cast<DayPlanScreen*>(fixture_->Find(form::kDayPlan));
        QVERIFY(plan);
        QCOMPARE(plan->Plan().window->first, week->Plans()[3].plan.window->first);
        QCOMPARE(plan->WindowText(),
            QString::fromStdString(calc::PlanWindowText(week->Plans()[3].plan)));
        QCOMPARE(plan->ForecastText(), week->ForecastText());
        plan->SetSport(QStringLiteral("Tennis"));
        QTest::mouseClick(
            plan->Control<QPushButton>(QStringLiteral("cmdForecast")), Qt::LeftButton);
        QCOMPARE(week->Control<QComboBox>(QStringLiteral("cboSport"))->currentText(),
            QStringLiteral("Tennis"));
        week->SetSport(QStringLiteral("Soccer"));

        // The week prints on one page and exports as CSV.
        const QString pdf = folder_.path() + QStringLiteral("/week.pdf");
        QVERIFY(week->SavePdf(pdf));
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray bytes = printed.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1);
        const QString csv = folder_.path() + QStringLiteral("/week.csv");
        QVERIFY(week->SaveCsv(csv));
        QFile exported(csv);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll().count('\n'), 1 + 7 * int(kPlanHours));

        // The server stops and the program starts again: the same week, from the store.
        const QString shown = week->Week()->item(3, 6)->text();
        fixture_.reset();
        fixture_ = std::make_unique<ScreenFixture>();
        OpenLog();
        qputenv("PYRELLE_FORECAST_URL", "http://127.0.0.1:9/v1/forecast");
        week = Week();
        QVERIFY(week->ChooseVenue(QStringLiteral("north oval")));
        week->SetSport(QStringLiteral("Soccer"));
        week->SetSessionHours(2);
        QCOMPARE(week->Week()->rowCount(), 7);
        QCOMPARE(week->Week()->item(3, 6)->text(), shown);
        QVERIFY(week->ForecastText().startsWith(QStringLiteral("Forecast of ")));
    }

    void failuresAreSaidAndTheKeptWeekStays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("message");
        AnswerShape fahrenheit;
        fahrenheit.temperatureUnit = "°F";
        QTest::newRow("server error")
            << 500 << QByteArray("{}") << 0 << QStringLiteral("answered with an error (HTTP 500)");
        QTest::newRow("malformed") << 200 << QByteArray("{\"hourly\": [") << 0
                                   << QStringLiteral("The forecast service's answer cannot be "
                                                     "used: the forecast is not valid JSON");
        QTest::newRow("other units") << 200 << QByteArray::fromStdString(MakeAnswer(fahrenheit))
                                     << 0 << QStringLiteral("temperature_2m is in \"°F\"");
        QTest::newRow("no answer in time") << 200 << QByteArray::fromStdString(MakeAnswer()) << 3000
                                           << QStringLiteral("No answer from the "
                                                             "forecast service");
    }

    void failuresAreSaidAndTheKeptWeekStays()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QString, message);
        // A week kept from before.
        const std::optional<qint64> id = log_->AddVenue(Oval(), nullptr);
        QVERIFY(id);
        QVERIFY(log_->SaveForecast({ *id, "2026-07-06T05:00:00Z", MakeAnswer() }, nullptr));

        LocalHttpServer server([&](const std::string&) {
            return LocalHttpServer::Reply { status, body.toStdString(), delayMs };
        });
        qputenv("PYRELLE_FORECAST_URL", QByteArray::fromStdString(server.Base()));
        ForecastWeekScreen* week = Week();
        week->Fetcher()->SetTimeoutMs(500);
        QCOMPARE(week->Week()->rowCount(), 7);
        // Kept long ago: marked.
        QVERIFY(week->ForecastText().contains(QStringLiteral("more than 6 hours old")));
        PressGet(week);
        QVERIFY2(week->StatusText().contains(message), qPrintable(week->StatusText()));
        QCOMPARE(week->Week()->rowCount(), 7);
        QCOMPARE(log_->ForecastOf(*id)->fetchedUtc, std::string("2026-07-06T05:00:00Z"));
        QVERIFY(fixture_->Messages().isEmpty());
    }

    void nothingListeningIsARefusedConnection()
    {
        QVERIFY(log_->AddVenue(Oval(), nullptr));
        LocalHttpServer* gone
            = new LocalHttpServer([](const std::string&) { return LocalHttpServer::Reply {}; });
        const std::string base = gone->Base();
        delete gone; // its port is free again, and nothing listens there
        qputenv("PYRELLE_FORECAST_URL", QByteArray::fromStdString(base));
        ForecastWeekScreen* week = Week();
        PressGet(week);
        QVERIFY2(week->StatusText().startsWith(QStringLiteral("The connection was refused")),
            qPrintable(week->StatusText()));
    }

    void venuesAreCheckedBeforeTheyAreKept()
    {
        ForecastWeekScreen* week = Week();
        records::Venue venue = Oval();
        venue.latitudeDeg = 123;
        QVERIFY(!week->AddVenue(venue));
        QCOMPARE(fixture_->TakeMessages(),
            QStringList {
                QStringLiteral("The latitude must be from -90 to 90 (north positive).") });
        QVERIFY(!week->CurrentVenue());
        // Get the forecast without a venue sends nothing and says why.
        week->GetForecast();
        QCOMPARE(fixture_->TakeMessages().size(), 1);
        QVERIFY(week->AddVenue(Oval()));
        QVERIFY(!week->AddVenue(Oval()));
        QCOMPARE(fixture_->TakeMessages(),
            QStringList { QStringLiteral("A venue named \"North Oval\" is already kept.") });
        QVERIFY(week->DeleteVenue());
        QVERIFY(!week->CurrentVenue());
    }

    void ageOfTheForecast_data()
    {
        QTest::addColumn<QDateTime>("fetched");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDateTime now(QDate(2026, 7, 9), QTime(14, 0));
        QTest::newRow("this morning") << QDateTime(QDate(2026, 7, 9), QTime(8, 10)) << now
                                      << QStringLiteral("Forecast of 08:10 today");
        QTest::newRow("just past six hours")
            << QDateTime(QDate(2026, 7, 9), QTime(7, 59)) << now
            << QStringLiteral("Forecast of 07:59 today (more than 6 hours old: press Get the "
                              "forecast for a newer one)");
        QTest::newRow("a day before")
            << QDateTime(QDate(2026, 7, 6), QTime(21, 0)) << now
            << QStringLiteral("Forecast of 21:00 Mon 6 Jul 2026 (more than 6 hours old: press "
                              "Get the forecast for a newer one)");
    }

    void ageOfTheForecast()
    {
        QFETCH(QDateTime, fetched);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(ForecastWeekScreen::ForecastAgeText(fetched, now), text);
    }
};

QTEST_MAIN(ForecastWeekTest)
#include "forecast_week_test.moc"
