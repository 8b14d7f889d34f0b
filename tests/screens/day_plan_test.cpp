// The Day Plan: opened from the Directory and from the Airport Data calculator, a paste and an
// import with bad rows between good ones, recalculation as cells change, the chart's bands, the
// guidance in the viewer, and the PDF, PNG, SVG and CSV it writes.

#include "screen_fixture.h"
#include "screens/airport_data_screen.h"
#include "screens/choose_sport_screen.h"
#include "screens/day_plan_chart.h"
#include "screens/day_plan_print.h"
#include "screens/day_plan_screen.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/form_names.h"

#include "models/field_calculation.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

namespace {

// Thirteen hours as a spreadsheet copies them: hour, air °C, RH %, cloud cover.
const QString kDay = QStringLiteral("7 am\t21\t75\tSunny\n"
                                    "8 am\t23\t70\tSunny\n"
                                    "9 am\t25\t65\tSunny\n"
                                    "10 am\t27\t60\tSunny\n"
                                    "11 am\t29\t55\tSunny\n"
                                    "12 Noon\t31\t50\tSunny\n"
                                    "1 pm\t32\t48\tSunny\n"
                                    "2 pm\t33\t45\tSunny\n"
                                    "3 pm\t32\t45\tMostly Sunny\n"
                                    "4 pm\t31\t48\tPartly Cloudy\n"
                                    "5 pm\t29\t52\tCloudy\n"
                                    "6 pm\t27\t58\tCloudy\n"
                                    "7 pm\t25\t62\tOvercast\n");

// The Airport Data calculator's own texts for one reading.
FieldCalculation Calculator(
    const char* dryBulbC, const char* rh, const char* hour, const char* sky, const QString& sport)
{
    FieldReading reading;
    reading.dryBulbC = ParseLenient(dryBulbC);
    reading.relHumidity = ParseLenient(rh);
    reading.time = TimeOfDayNamed(hour);
    reading.sky = SkyConditionNamed(sky);
    reading.sport = SportNamed(sport.toStdString());
    return *CalculateField(WeatherSource::AirportData, reading);
}

} // namespace

class DayPlanTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<ScreenFixture>(); }
    void cleanup() { fixture_.reset(); }

    // Day Plan follows the calculators; only the Readings Log comes after it.
    void opensFromTheDirectorysCalculatorList()
    {
        fixture_->Registry().Show(form::kDirectory);
        auto* calculators = fixture_->Control<DropDownBox>(
            form::kDirectory, QStringLiteral("cboChoose_Calculator"));
        QVERIFY(calculators);
        QCOMPARE(calculators->ItemText(calculators->ItemCount() - 2), QStringLiteral("Day Plan"));
        QVERIFY(test::Pick(calculators, QStringLiteral("Day Plan")));
        QVERIFY(fixture_->IsVisible(form::kDayPlan));
    }

    void airportDataHandsOverItsSportAndItsReadingAtItsHour()
    {
        auto* airport
            = qobject_cast<AirportDataScreen*>(fixture_->Registry().Show(form::kAirportData));
        airport->SetSportText(QStringLiteral("Tennis"));
        test::Type(airport->Control(QStringLiteral("txtTempDB_C")), QStringLiteral("30"));
        test::Type(airport->Control(QStringLiteral("txtRH")), QStringLiteral("50"));
        QVERIFY(test::Pick(
            airport->Control<DropDownBox>(QStringLiteral("cboTime")), QStringLiteral("2 pm")));
        QVERIFY(test::Pick(airport->Control<DropDownBox>(QStringLiteral("cboCloud_Cover")),
            QStringLiteral("Sunny")));
        test::Click(airport->Control<QAbstractButton>(QStringLiteral("cmdPlanDay")));

        auto* plan = qobject_cast<DayPlanScreen*>(fixture_->Find(form::kDayPlan));
        QVERIFY(plan && plan->isVisible());
        QCOMPARE(plan->Sport(), QStringLiteral("Tennis"));
        QCOMPARE(plan->Grid()->currentRow(), 7);
        QCOMPARE(plan->Grid()->item(7, DayPlanGrid::SkyColumn)->text(), QStringLiteral("Sunny"));
        const FieldCalculation expected
            = Calculator("30", "50", "2 pm", "Sunny", QStringLiteral("Tennis"));
        QCOMPARE(plan->Grid()->item(7, DayPlanGrid::WbgtCColumn)->text(),
            QString::fromStdString(std::string(*expected.TextOf(FieldResult::WbgtC))).trimmed());
        QCOMPARE(plan->WindowText(), QStringLiteral("No run of 2 hours has readings"));
    }

    // A °F plan stays in °F: the calculator's °C reading goes in as the same temperature in °F,
    // and the hour plans as the calculator calculated it.
    void airportDataHandsItsCelsiusReadingOverIntoAFahrenheitPlan()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->SetUnit(TemperatureUnit::Fahrenheit);
        plan->Paste(QStringLiteral("7 am\t80\t60\tSunny\n"));
        auto* airport
            = qobject_cast<AirportDataScreen*>(fixture_->Registry().Show(form::kAirportData));
        airport->SetSportText(QStringLiteral("Soccer"));
        test::Type(airport->Control(QStringLiteral("txtTempDB_C")), QStringLiteral("30.5"));
        test::Type(airport->Control(QStringLiteral("txtRH")), QStringLiteral("50"));
        QVERIFY(test::Pick(
            airport->Control<DropDownBox>(QStringLiteral("cboTime")), QStringLiteral("2 pm")));
        QVERIFY(test::Pick(airport->Control<DropDownBox>(QStringLiteral("cboCloud_Cover")),
            QStringLiteral("Sunny")));
        test::Click(airport->Control<QAbstractButton>(QStringLiteral("cmdPlanDay")));

        QCOMPARE(plan->Unit(), TemperatureUnit::Fahrenheit);
        QVERIFY(plan->Control<QRadioButton>(QStringLiteral("optFahrenheit"))->isChecked());
        QCOMPARE(plan->Grid()->horizontalHeaderItem(DayPlanGrid::AirColumn)->text(),
            QStringLiteral("Air °F"));
        QCOMPARE(plan->Grid()->item(0, DayPlanGrid::AirColumn)->text(), QStringLiteral("80"));
        QCOMPARE(plan->Grid()->item(7, DayPlanGrid::AirColumn)->text(), QStringLiteral("86.9"));
        const FieldCalculation expected
            = Calculator("30.5", "50", "2 pm", "Sunny", QStringLiteral("Soccer"));
        QCOMPARE(plan->Grid()->item(7, DayPlanGrid::WbgtFColumn)->text(),
            QString::fromStdString(std::string(*expected.TextOf(FieldResult::WbgtF))).trimmed());
        QCOMPARE(plan->ProblemsText(), QString());
    }

    // As on the calculators: a humidity no instrument gives is planned with a warning on its
    // cell and in the list of problems; one the model cannot take is refused with its message.
    void implausibleReadingsAreWarnedOrRefused_data()
    {
        QTest::addColumn<QString>("humidity");
        QTest::addColumn<bool>("planned");
        QTest::addColumn<QString>("said"); // on the humidity cell and in the problems
        QTest::newRow("150 % is planned, with a warning") << QStringLiteral(
            "150") << true << QStringLiteral("a relative humidity of 150 % is over 100 %");
        QTest::newRow("100.5 % is planned, with a warning") << QStringLiteral(
            "100.5") << true << QStringLiteral("a relative humidity of 100.5 % is over 100 %");
        QTest::newRow("100 % is planned without a word")
            << QStringLiteral("100") << true << QString();
        QTest::newRow("0 % is refused") << QStringLiteral(
            "0") << false << QStringLiteral("Relative Humidity must be greater than 0");
        QTest::newRow("-5 % is refused") << QStringLiteral(
            "-5") << false << QStringLiteral("Relative Humidity must be greater than 0");
    }

    void implausibleReadingsAreWarnedOrRefused()
    {
        QFETCH(QString, humidity);
        QFETCH(bool, planned);
        QFETCH(QString, said);
        DayPlanScreen* plan = OpenPlan();
        plan->Paste(QStringLiteral("9 am\t30\t%1\tSunny\n10 am\t30\t50\tSunny\n").arg(humidity));
        QTableWidget* grid = plan->Grid();
        QTableWidgetItem* cell = grid->item(2, DayPlanGrid::HumidityColumn);
        QCOMPARE(!grid->item(2, DayPlanGrid::WbgtCColumn)->text().isEmpty(), planned);
        QCOMPARE(plan->Plan().hours[2].HasResult(), planned);
        if (said.isEmpty()) {
            QCOMPARE(cell->toolTip(), QString());
            QCOMPARE(cell->background().style(), Qt::NoBrush);
            QCOMPARE(plan->ProblemsText(), QString());
            return;
        }
        QVERIFY2(cell->toolTip().contains(said), qPrintable(cell->toolTip()));
        QVERIFY(cell->background().style() != Qt::NoBrush);
        const QString problems = plan->ProblemsText();
        QVERIFY2(problems.startsWith(QStringLiteral("9 am: ")), qPrintable(problems));
        QVERIFY2(problems.contains(said), qPrintable(problems));
        // The next hour, a plausible one, says nothing.
        QCOMPARE(grid->item(3, DayPlanGrid::HumidityColumn)->toolTip(), QString());
        QVERIFY(!problems.contains(QStringLiteral("10 am")));
    }

    // An air temperature outside its physical range, in either unit, is refused at its hour with
    // the range: the cell marked, the error in the hour's row and in the list of problems.
    void airTemperatureOutsideItsRangeIsRefusedWithTheRange_data()
    {
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("air");
        QTest::newRow("95 °C") << false << QStringLiteral("95");
        QTest::newRow("-273.16 °C") << false << QStringLiteral("-273.16");
        QTest::newRow("20 digits") << false << QStringLiteral("12345678901234567890");
        QTest::newRow("203 °F") << true << QStringLiteral("203");
    }

    void airTemperatureOutsideItsRangeIsRefusedWithTheRange()
    {
        QFETCH(bool, fahrenheit);
        QFETCH(QString, air);
        DayPlanScreen* plan = OpenPlan();
        plan->SetUnit(fahrenheit ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius);
        plan->Paste(QStringLiteral("9 am\t%1\t50\tSunny\n10 am\t30\t50\tSunny\n").arg(air));
        const QString range = QStringLiteral(
            "air temperature: Dry Bulb Temp must be from -90 to 60 °C (-130 to 140 °F)");
        QTableWidget* grid = plan->Grid();
        QCOMPARE(plan->Plan().hours[2].state, HourState::Faulty);
        QCOMPARE(grid->item(2, DayPlanGrid::WbgtCColumn)->text(), QString());
        QCOMPARE(
            grid->item(2, DayPlanGrid::GuidanceColumn)->text(), QStringLiteral("error: ") + range);
        QTableWidgetItem* cell = grid->item(2, DayPlanGrid::AirColumn);
        QVERIFY2(cell->toolTip().contains(range), qPrintable(cell->toolTip()));
        QVERIFY(cell->background().style() != Qt::NoBrush);
        QCOMPARE(plan->ProblemsText(), QStringLiteral("9 am: ") + range);
        QVERIFY(plan->Plan().hours[3].HasResult());
    }

    void pasteWithBadRowsBetweenGoodOnesPlansTheRest()
    {
        DayPlanScreen* plan = OpenPlan();
        QString text = QStringLiteral("hour\tair\trh\tsky\n") + kDay;
        text.replace(QStringLiteral("9 am\t25\t65\tSunny\n"),
            QStringLiteral("9 am\t25\t65\tSunny\nnine-thirty\t26\t60\tSunny\n"));
        text.replace(QStringLiteral("1 pm\t32\t48\tSunny"), QStringLiteral("1 pm\t3x2\t48\tSunny"));
        text.replace(
            QStringLiteral("5 pm\t29\t52\tCloudy"), QStringLiteral("5 pm\t29\t52\tcloudy"));
        plan->Paste(text);

        // Bad cells: marked, named in their tooltip and in the list of problems.
        QTableWidget* grid = plan->Grid();
        QCOMPARE(grid->item(6, DayPlanGrid::AirColumn)->toolTip(),
            QStringLiteral("air temperature: \"3x2\" is not a number"));
        QVERIFY(grid->item(6, DayPlanGrid::AirColumn)->background().color() != QColor());
        QCOMPARE(grid->item(10, DayPlanGrid::SkyColumn)->toolTip(),
            QStringLiteral("cloud cover: \"cloudy\" is not a cloud cover of the list"));
        QCOMPARE(grid->item(6, DayPlanGrid::WbgtCColumn)->text(), QString());
        const QString problems = plan->ProblemsText();
        QVERIFY2(problems.contains(QStringLiteral("pasted line 5: \"nine-thirty\" is not an hour")),
            qPrintable(problems));
        QVERIFY(problems.contains(QStringLiteral("1 pm: air temperature")));
        QVERIFY(problems.contains(QStringLiteral("5 pm: cloud cover")));
        QVERIFY(!problems.contains(QStringLiteral("line 1")));

        // Every good hour as the calculator computes it.
        const struct {
            int row;
            const char* air;
            const char* rh;
            const char* hour;
            const char* sky;
        } good[] = { { 0, "21", "75", "7 am", "Sunny" }, { 2, "25", "65", "9 am", "Sunny" },
            { 7, "33", "45", "2 pm", "Sunny" }, { 12, "25", "62", "7 pm", "Overcast" } };
        for (const auto& hour : good) {
            const FieldCalculation expected
                = Calculator(hour.air, hour.rh, hour.hour, hour.sky, plan->Sport());
            QCOMPARE(grid->item(hour.row, DayPlanGrid::WbgtFColumn)->text(),
                QString::fromStdString(std::string(*expected.TextOf(FieldResult::WbgtF)))
                    .trimmed());
            // Football (the screen's first sport) is guided by the max hazard.
            QCOMPARE(grid->item(hour.row, DayPlanGrid::LevelColumn)->text(),
                QStringLiteral("%1 of 5").arg(expected.maxHazard));
        }
        QVERIFY(plan->Plan().window);
        QCOMPARE(plan->WindowText().left(28), QStringLiteral("Safest 2 hours: 7 am to 8 am"));
    }

    void pasteWithoutHoursFillsFromTheCurrentCell()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->Grid()->setCurrentCell(11, DayPlanGrid::AirColumn);
        plan->Paste(QStringLiteral("27\t58\tCloudy\r\n25\t62\tOvercast\r\n24\t66\tOvercast\r\n"));
        QCOMPARE(
            plan->Grid()->item(12, DayPlanGrid::SkyColumn)->text(), QStringLiteral("Overcast"));
        QVERIFY(plan->ProblemsText().contains(QStringLiteral("1 pasted lines did not fit")));
        QCOMPARE(plan->WindowText(),
            QStringLiteral("Safest 2 hours: 6 pm to 7 pm, level 1 of 5, "
                           "peak WBGT 24.8 °C (76.6 °F)"));
    }

    void ctrlVPastesTheClipboardAndDeleteClearsTheSelection()
    {
        DayPlanScreen* plan = OpenPlan();
        QTableWidget* grid = plan->Grid();
        QApplication::clipboard()->setText(kDay);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid->item(12, DayPlanGrid::SkyColumn)->text(), QStringLiteral("Overcast"));
        QVERIFY(plan->Plan().window);

        grid->clearSelection();
        grid->setRangeSelected(
            QTableWidgetSelectionRange(0, DayPlanGrid::AirColumn, 1, DayPlanGrid::GuidanceColumn),
            true);
        QTest::keyClick(grid, Qt::Key_Delete);
        // The readings of 7 and 8 am are gone, their results with them; the results are not
        // typed cells and stay computed ones.
        QCOMPARE(grid->item(0, DayPlanGrid::AirColumn)->text(), QString());
        QCOMPARE(grid->item(1, DayPlanGrid::SkyColumn)->text(), QString());
        QCOMPARE(grid->item(1, DayPlanGrid::WbgtCColumn)->text(), QString());
        QCOMPARE(plan->Plan().hours[0].state, HourState::Empty);
        QVERIFY(!grid->item(2, DayPlanGrid::WbgtCColumn)->text().isEmpty());
        // Without the early morning the evening (peak 76.6 °F at 6 pm) is the coolest pair.
        QCOMPARE(int(plan->Plan().window->first), 11);
    }

    void recalculatesAsCellsChange()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->Paste(kDay);
        QTableWidget* grid = plan->Grid();
        const QString before = grid->item(0, DayPlanGrid::WbgtCColumn)->text();
        grid->item(0, DayPlanGrid::AirColumn)->setText(QStringLiteral("35"));
        QVERIFY(grid->item(0, DayPlanGrid::WbgtCColumn)->text() != before);
        // An emptied hour has no result and breaks the runs; no stale figure stays.
        for (int column :
            { DayPlanGrid::AirColumn, DayPlanGrid::HumidityColumn, DayPlanGrid::SkyColumn })
            grid->item(1, column)->setText(QString());
        QCOMPARE(grid->item(1, DayPlanGrid::WbgtCColumn)->text(), QString());
        QCOMPARE(grid->item(1, DayPlanGrid::LevelColumn)->text(), QString());
        QCOMPARE(grid->item(1, DayPlanGrid::GuidanceColumn)->text(), QStringLiteral("no reading"));
        QVERIFY(plan->Plan().window->first >= 2);
        plan->SetSessionHours(6);
        QCOMPARE(int(plan->Plan().window->Hours()), 6);
        QVERIFY(plan->WindowText().startsWith(QStringLiteral("Safest 6 hours")));
    }

    void unitSwitchConvertsTheReadings()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->Paste(QStringLiteral("7 am\t30\t50\tSunny\n8 am\t-40\t50\tSunny\n"));
        const QString wbgt = plan->Grid()->item(0, DayPlanGrid::WbgtCColumn)->text();
        plan->SetUnit(TemperatureUnit::Fahrenheit);
        QCOMPARE(plan->Grid()->item(0, DayPlanGrid::AirColumn)->text(), QStringLiteral("86"));
        QCOMPARE(plan->Grid()->item(1, DayPlanGrid::AirColumn)->text(), QStringLiteral("-40"));
        QCOMPARE(plan->Grid()->item(0, DayPlanGrid::WbgtCColumn)->text(), wbgt);
        QCOMPARE(plan->Grid()->horizontalHeaderItem(DayPlanGrid::AirColumn)->text(),
            QStringLiteral("Air °F"));
    }

    void importWithBadRowsOffersItsDates()
    {
        DayPlanScreen* plan = OpenPlan();
        const QString path = WriteFile(QStringLiteral("days.csv"),
            "date,hour,dry-bulb-f,rh,sky\n"
            "2026-07-01,7 am,70,70,Sunny\n"
            "2026-07-01,8 am,72,70\n"
            "2026-07-01,8 am,73,70,Sunny\n"
            "2026-07-01,8:30 am,73,70,Sunny\n"
            "2026-07-01,9 am,75,abc,Sunny\n"
            "2026-07-01,10 am,78,65,Sunny\n"
            "2026-07-02,7 am,90,60,Sunny\n");
        QVERIFY(plan->ImportCsv(path));
        QCOMPARE(plan->OfferedDates(),
            (QStringList { QStringLiteral("2026-07-01"), QStringLiteral("2026-07-02") }));
        QCOMPARE(plan->Unit(), TemperatureUnit::Fahrenheit);
        QCOMPARE(plan->Grid()->item(1, DayPlanGrid::AirColumn)->text(), QStringLiteral("73"));
        const QString problems = plan->ProblemsText();
        QVERIFY2(problems.contains(QStringLiteral("line 3: 4 fields where the header has 5")),
            qPrintable(problems));
        QVERIFY(problems.contains(QStringLiteral("line 5: hour: \"8:30 am\" is not an hour")));
        QVERIFY(problems.contains(QStringLiteral("9 am: humidity: \"abc\" is not a number")));
        QCOMPARE(plan->WindowText().left(28), QStringLiteral("Safest 2 hours: 7 am to 8 am"));

        plan->ShowDate(QStringLiteral("2026-07-02"));
        QCOMPARE(plan->Grid()->item(0, DayPlanGrid::AirColumn)->text(), QStringLiteral("90"));
        QCOMPARE(plan->Grid()->item(1, DayPlanGrid::AirColumn)->text(), QString());
        QCOMPARE(plan->WindowText(), QStringLiteral("No run of 2 hours has readings"));
    }

    void importOfAnUnreadableFileChangesNothing()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->Paste(kDay);
        const QString window = plan->WindowText();
        QVERIFY(!plan->ImportCsv(WriteFile(QStringLiteral("bad.csv"), "when,temp\n1,2\n")));
        QVERIFY(!plan->ImportCsv(QDir(folder_.path()).filePath(QStringLiteral("missing.csv"))));
        QCOMPARE(fixture_->TakeMessages().size(), 2);
        QCOMPARE(plan->WindowText(), window);
        QCOMPARE(plan->Grid()->item(0, DayPlanGrid::AirColumn)->text(), QStringLiteral("21"));
    }

    // What could hold the window is refused at once, with a message naming why, and changes
    // nothing: a named pipe (no writer: reading would wait for ever), a folder, a file past the
    // limit, and a paste past it.
    void importOfWhatCouldHangIsRefusedAtOnce()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->Paste(kDay);
        const QString window = plan->WindowText();
        const QString pipe = QDir(folder_.path()).filePath(QStringLiteral("readings.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QFile big(QDir(folder_.path()).filePath(QStringLiteral("big.csv")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(21 * 1000 * 1000)); // sparse: no disk taken
        big.close();
        const struct {
            QString path;
            QString says;
        } refusals[] = {
            { pipe, QStringLiteral("is not a regular file") },
            { folder_.path(), QStringLiteral("is not a regular file") },
            { big.fileName(), QStringLiteral("is 21.0 MB; a plan file may be at most 20 MB") },
        };
        for (const auto& refusal : refusals) {
            QVERIFY(!plan->ImportCsv(refusal.path));
            const QStringList messages = fixture_->TakeMessages();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].startsWith(refusal.path + QStringLiteral(": "))
                    && messages[0].contains(refusal.says),
                qPrintable(messages[0]));
        }
        plan->Paste(QString(21 * 1000 * 1000, QLatin1Char('7')));
        const QStringList messages = fixture_->TakeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("is 21.0 MB; a paste may be at most 20 MB")),
            qPrintable(messages[0]));
        QCOMPARE(plan->WindowText(), window);
        QCOMPARE(plan->Grid()->item(0, DayPlanGrid::AirColumn)->text(), QStringLiteral("21"));
    }

    void chartShowsTheBandColoursAndTheWindow()
    {
        DayPlanScreen* plan = OpenPlan();
        // Soccer's levels differ from the max hazard: the columns must show the sport's.
        plan->SetSport(QStringLiteral("Soccer"));
        plan->Paste(kDay);
        const DayPlan& day = plan->Plan();
        QVERIFY(day.window);
        const QSize size(900, 420);
        for (qreal ratio : { 1.0, 2.0 }) {
            const QImage image
                = RenderPlanChart(day, TemperatureUnit::Celsius, QStringLiteral("t"), size, ratio);
            // The chart laid out as it was drawn, to find where its values are.
            const auto view
                = PlanChartView(day, TemperatureUnit::Celsius, QStringLiteral("t"), size);
            QChart* chart = view->chart();
            const auto pixelAt = [&](qreal hour, qreal wbgtC) {
                const QPointF at = chart->mapToPosition(QPointF(hour, wbgtC)) * ratio;
                return image.pixelColor(at.toPoint());
            };
            // Each hour's column in its level's colour, below the line where nothing else is drawn.
            for (int hour : { 3, 6, 10 }) {
                const PlannedHour& planned = day.hours[std::size_t(hour)];
                QCOMPARE(pixelAt(hour, 19.5), PlanLevelColour(planned.level, planned.levels));
            }
            QVERIFY(
                PlanLevelColour(day.hours[3].level, 5) != PlanLevelColour(day.hours[6].level, 5));
            // The window's hatching changes the column beneath it somewhere in its first hour.
            const QColor first = PlanLevelColour(day.hours[0].level, day.hours[0].levels);
            bool hatched = false;
            for (qreal y = 19.2; y < 20.5 && !hatched; y += 0.02)
                hatched = pixelAt(-0.3, y) != first;
            QVERIFY(hatched);
        }
    }

    void guidanceOfTheWindowOpensInTheViewer()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->SetSport(QStringLiteral("Soccer"));
        plan->Paste(kDay);
        plan->OpenGuidance();
        auto* viewer = qobject_cast<ReadMeViewerScreen*>(fixture_->Find(form::kReadMeViewer));
        QVERIFY(viewer && viewer->isVisible());
        // 8 am is the window's warmer hour: 23 °C, 70 %, Sunny.
        const FieldCalculation worst
            = Calculator("23", "70", "8 am", "Sunny", QStringLiteral("Soccer"));
        QCOMPARE(test::ShownDocument(viewer->Pane()),
            QString::fromStdString(worst.guidance.back())
                .remove(0, 1)
                .remove(QStringLiteral(".rtf")));
        test::Click(viewer->Control<QAbstractButton>(QStringLiteral("cmdBackfromReadme")));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QVERIFY(fixture_->IsVisible(form::kDayPlan));
    }

    void pdfHoldsSportDateWindowAndEmergencySteps()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is not installed");
        DayPlanScreen* plan = OpenPlan();
        plan->SetSport(QStringLiteral("Distance Running"));
        plan->Paste(kDay);
        plan->Control<QComboBox>(QStringLiteral("cboDate"))
            ->setCurrentText(QStringLiteral("2026-07-14"));
        plan->Control<QLineEdit>(QStringLiteral("txtVenue"))
            ->setText(QStringLiteral("North Field"));
        const QString pdf = QDir(folder_.path()).filePath(QStringLiteral("plan.pdf"));
        QVERIFY(plan->SavePdf(pdf));

        QProcess process;
        process.start(pdftotext, { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(process.waitForFinished(30000));
        QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
        // pdftotext gives the "fi" of the font as its ligature.
        text.replace(QChar(0xFB01), QStringLiteral("fi"));
        QProcess pages;
        pages.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), { pdf });
        pages.waitForFinished(30000);
        QVERIFY(QString::fromUtf8(pages.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        for (const QString& expected : { QStringLiteral("Distance Running"),
                 QStringLiteral("2026-07-14"), QStringLiteral("North Field"),
                 plan->WindowText().simplified(), QStringLiteral("Emergency") })
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        const QStringList steps = EmergencySteps();
        QCOMPARE(steps.size(), 3);
        for (const QString& step : steps)
            QVERIFY2(text.contains(step.left(40)), qPrintable(step));
    }

    void exportsChartAndTable()
    {
        DayPlanScreen* plan = OpenPlan();
        plan->Paste(kDay);
        const QDir dir(folder_.path());
        QVERIFY(plan->SaveChartPng(dir.filePath(QStringLiteral("c.png"))));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("c.png"))).size(), QSize(1800, 840));
        QVERIFY(plan->SaveChartSvg(dir.filePath(QStringLiteral("c.svg"))));
        QFile svg(dir.filePath(QStringLiteral("c.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray svgText = svg.readAll();
        QVERIFY(svgText.contains("<svg"));
        const PlannedHour& noon = plan->Plan().hours[5];
        QVERIFY(svgText.contains(PlanLevelColour(noon.level, noon.levels).name().toLatin1()));
        QVERIFY(plan->SaveTableCsv(dir.filePath(QStringLiteral("t.csv"))));
        QFile csv(dir.filePath(QStringLiteral("t.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines[0],
            QByteArray(
                "hour,dry-bulb,rh,sky,wbgt-c,wbgt-f,max-hazard,level,levels,guidance,error"));
        QVERIFY(lines[1].startsWith("7 am,21,75,Sunny,"));
        QVERIFY(!plan->SaveTableCsv(dir.filePath(QStringLiteral("no/such/folder/t.csv"))));
    }

private:
    DayPlanScreen* OpenPlan()
    {
        auto* plan = qobject_cast<DayPlanScreen*>(fixture_->Registry().Show(form::kDayPlan));
        return plan;
    }

    QString WriteFile(const QString& name, const char* text)
    {
        const QString path = QDir(folder_.path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }

    std::unique_ptr<ScreenFixture> fixture_;
    QTemporaryDir folder_;
};

QTEST_MAIN(DayPlanTest)
#include "day_plan_test.moc"
