// The calculators in °C and °F: the unit setting and its memory, the worked examples entered in
// either unit, the question a typo in the other unit asks before anything is calculated, and the
// table of every sport at the reading on screen against a Calculate per sport.

#include "models/temperature_units.h"
#include "platform/hazard_banner.h"
#include "platform/rich_text_pane.h"
#include "screen_fixture.h"
#include "screens/all_sports_dialog.h"
#include "screens/support/form_names.h"
#include "screens/support/temperature_setting.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

using namespace pyrelle;
using pyrelle::test::B;
using pyrelle::test::Boxes;
using pyrelle::test::ScreenFixture;

namespace {

// A calculation on one calculator, its boxes filled in one unit.
struct Example {
    QString screen;
    bool field; // opened from the selector with a sport
    Boxes celsius; // box → keys typed in °C
    Boxes fahrenheit; // the same readings in °F, exactly
    Boxes picked; // list → entry
};

// What a screen shows after a Calculate: every box, the banner, the headline.
struct Shown {
    std::map<QString, QString> boxes;
    QString banner;
    QString headline;
};

const QString kCelsius = QStringLiteral("°C");
const QString kFahrenheit = QStringLiteral("°F");

} // namespace

Q_DECLARE_METATYPE(Example)

class TemperatureUnitsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetScaleQuestionSink({});
        fixture_.reset();
    }

    void unitIsRememberedAcrossARestart()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        TemperatureSetting& setting = TemperatureSetting::Instance();
        setting.UseSettingsFile(file);
        // A first start takes the locale's unit (the tests run in the C locale: °C) and keeps it.
        QCOMPARE(setting.Unit(), TemperatureUnit::Celsius);
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("units/temperature")),
            QVariant(QStringLiteral("C")));
        setting.SetUnit(TemperatureUnit::Fahrenheit);
        // The program started again: nothing of the last run but the file.
        setting.UseSettingsFile(QString());
        setting.UseSettingsFile(file);
        QCOMPARE(setting.Unit(), TemperatureUnit::Fahrenheit);
        // A value no Pyrelle wrote is taken as no setting at all.
        QSettings(file, QSettings::IniFormat)
            .setValue(QStringLiteral("units/temperature"), QStringLiteral("Kelvin"));
        setting.UseSettingsFile(file);
        QCOMPARE(setting.Unit(), TemperatureUnit::Celsius);
        setting.UseSettingsFile(QString());
    }

    void workedExamplesShowTheSameInEitherUnit_data()
    {
        QTest::addColumn<Example>("example");
        const Boxes sunnyAtTwo { B("cboTime", "2 pm"), B("cboCloud_Cover", "Sunny") };
        QTest::newRow("airport, 35 °C")
            << Example { form::kAirportData, true, { B("txtTempDB_C", "35"), B("txtRH", "50") },
                   { B("txtTempDB_C", "95"), B("txtRH", "50") }, sunnyAtTwo };
        QTest::newRow("airport, humid heat")
            << Example { form::kAirportData, true, { B("txtTempDB_C", "30.5"), B("txtRH", "95") },
                   { B("txtTempDB_C", "86.9"), B("txtRH", "95") }, sunnyAtTwo };
        QTest::newRow("sling") << Example { form::kSlingPsychrometer, true,
            { B("txtTempDB_C", "30"), B("txtTempWB_C", "22") },
            { B("txtTempDB_C", "86"), B("txtTempWB_C", "71.6") },
            { B("cboCloud_Cover", "Sunny") } };
        QTest::newRow("digital") << Example { form::kMannix, true,
            { B("txtTempDB_C", "30"), B("txtTempWB_C", "25"), B("txtRH", "50") },
            { B("txtTempDB_C", "86"), B("txtTempWB_C", "77"), B("txtRH", "50") },
            { B("cboCloud_Cover", "Partly Cloudy") } };
        QTest::newRow("heat index to WBGT")
            << Example { form::kAirportHICalc, false, { B("txtHeatIndex_C", "40") },
                   { B("txtHeatIndex_C", "104") }, { B("cboCloud_Cover", "Partly Cloudy") } };
        QTest::newRow("NWS heat index")
            << Example { form::kHeatIndex, false, { B("txtDryBulbTemp_C", "30"), B("txtRH", "50") },
                   { B("txtDryBulbTemp_C", "86"), B("txtRH", "50") }, {} };
        QTest::newRow("dew point")
            << Example { form::kDPtoWBGT, false, { B("txtTempDB_C", "30"), B("txtDP_C", "20") },
                   { B("txtTempDB_C", "86"), B("txtDP_C", "68") },
                   { B("cboTime", "1 pm"), B("cboCloud_Cover", "Sunny") } };
    }

    // Entered in °F, a worked example shows what it shows entered in °C: the same banner, the
    // headline in both units the other way round, and, once the unit is set back to °C, every
    // box as the °C calculation wrote it.
    void workedExamplesShowTheSameInEitherUnit()
    {
        QFETCH(Example, example);
        const Shown celsius = Calculated(example, TemperatureUnit::Celsius, example.celsius);
        QVERIFY(!celsius.banner.isEmpty());
        QVERIFY2(celsius.headline.contains(kCelsius + QStringLiteral(" (")),
            qPrintable(celsius.headline));
        const Shown fahrenheit
            = Calculated(example, TemperatureUnit::Fahrenheit, example.fahrenheit);
        // The same lines, their temperatures given in °F first.
        QStringList inFahrenheit;
        for (const QString& line : celsius.banner.split(QLatin1Char('\n')))
            inFahrenheit << QString::fromStdString(
                TextInUnit(line.toStdString(), TemperatureUnit::Fahrenheit));
        QCOMPARE(fahrenheit.banner, inFahrenheit.join(QLatin1Char('\n')));
        QCOMPARE(fahrenheit.headline, Swapped(celsius.headline));

        TemperatureSetting::Instance().SetUnit(TemperatureUnit::Celsius);
        const Shown back = ShownOn(fixture_->Find(example.screen));
        QCOMPARE(back.boxes, celsius.boxes);
        QCOMPARE(back.banner, celsius.banner);
        QCOMPARE(back.headline, celsius.headline);
        QVERIFY(!Banner(fixture_->Find(example.screen))->IsOutOfDate());
    }

    // A coach in °F types the air temperature as the forecast gives it.
    void fahrenheitReadingShownFahrenheitFirst()
    {
        Screen* screen = OpenAirport(TemperatureUnit::Fahrenheit);
        test::Fill(screen, { B("txtTempDB_C", "95"), B("txtRH", "50") },
            { B("cboTime", "2 pm"), B("cboCloud_Cover", "Sunny") });
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(screen->Control<QLabel>(QStringLiteral("lblBothUnits"))->text(),
            QStringLiteral("WBGT 92.1 °F (33.4 °C)"));
        QCOMPARE(screen->Control<QLineEdit>(QStringLiteral("txtWBGT_C"))->text(),
            QStringLiteral(" 92.1"));
        QVERIFY2(Banner(screen)->ShownText().contains(QStringLiteral("WBGT 92.1 °F (33.4 °C)")),
            qPrintable(Banner(screen)->ShownText()));

        // A reading changed: the headline and the table of every sport are of the old reading.
        auto* headline = screen->Control<QLabel>(QStringLiteral("lblBothUnits"));
        auto* allSports = screen->Control<QPushButton>(QStringLiteral("cmdAllSports"));
        QVERIFY(headline->isEnabled() && allSports->isEnabled());
        test::Type(screen->Control<QLineEdit>(QStringLiteral("txtRH")), QStringLiteral("5"));
        QVERIFY(Banner(screen)->IsOutOfDate());
        QVERIFY(!headline->isEnabled());
        QVERIFY(!allSports->isEnabled());
    }

    void captionsAndNamesFollowTheUnit()
    {
        Screen* screen = OpenAirport(TemperatureUnit::Fahrenheit);
        auto* label = screen->Control<QLabel>(QStringLiteral("lblTempDB"));
        auto* box = screen->Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        auto* wbgt = screen->Control<QLabel>(QStringLiteral("lblWBGT"));
        QCOMPARE(label->text(), QStringLiteral("Dry Bulb Temp in °F *"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Dry Bulb Temp in °F"));
        QCOMPARE(wbgt->text(), QStringLiteral("WBGT (± 2.0°) in °F"));
        auto* unit = screen->Control<QComboBox>(QStringLiteral("cboUnit"));
        QCOMPARE(unit->currentText(), kFahrenheit);

        // Chosen by keys on the screen's own list: every calculator follows, and a reading typed
        // goes over into the new unit.
        test::Type(box, QStringLiteral("95"));
        unit->setFocus();
        QTest::keyClick(unit, Qt::Key_Up);
        QCOMPARE(TemperatureSetting::Instance().Unit(), TemperatureUnit::Celsius);
        QCOMPARE(label->text(), QStringLiteral("Dry Bulb Temp in °C *"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Dry Bulb Temp in °C"));
        QCOMPARE(wbgt->text(), QStringLiteral("WBGT (± 1.1°) in °C"));
        QCOMPARE(box->text(), QStringLiteral("35"));
        QCOMPARE(unit->accessibleName(), QStringLiteral("Temperature unit"));
        QVERIFY(unit->focusPolicy() & Qt::TabFocus);
    }

    void typoIsAskedBeforeAnythingIsCalculated_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<bool>("calculated");
        const auto c = int(TemperatureUnit::Celsius);
        const auto f = int(TemperatureUnit::Fahrenheit);
        const QString hot = QStringLiteral("Did you mean 95 °F (35.0 °C)?");
        QTest::newRow("95 in °C, meant °F") << c << QStringLiteral("95") << int(ScaleAnswer::Meant)
                                            << hot << QStringLiteral("35.0") << true;
        // Kept as typed, 95 °C is past any air temperature: refused with its range.
        QTest::newRow("95 in °C, as typed")
            << c << QStringLiteral("95") << int(ScaleAnswer::AsTyped) << hot << QStringLiteral("95")
            << false;
        QTest::newRow("20 in °F, as typed")
            << f << QStringLiteral("20") << int(ScaleAnswer::AsTyped)
            << QStringLiteral("Did you mean 20 °C (68.0 °F)?") << QStringLiteral("20") << true;
        QTest::newRow("95 in °C, cancelled")
            << c << QStringLiteral("95") << int(ScaleAnswer::Cancelled) << hot
            << QStringLiteral("95") << false;
        QTest::newRow("20 in °F, meant °C")
            << f << QStringLiteral("20") << int(ScaleAnswer::Meant)
            << QStringLiteral("Did you mean 20 °C (68.0 °F)?") << QStringLiteral("68.0") << true;
        QTest::newRow("35 in °C asks nothing")
            << c << QStringLiteral("35") << int(ScaleAnswer::Cancelled) << QString()
            << QStringLiteral("35") << true;
    }

    void typoIsAskedBeforeAnythingIsCalculated()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, boxAfter);
        QFETCH(bool, calculated);
        QStringList asked;
        SetScaleQuestionSink([&](const ScaleQuestion& q) {
            asked << QString::fromStdString(q.question);
            return ScaleAnswer(answer);
        });
        Screen* screen = OpenAirport(TemperatureUnit(unit));
        test::Fill(screen, { B("txtTempDB_C", qPrintable(typed)), B("txtRH", "50") },
            { B("cboTime", "2 pm"), B("cboCloud_Cover", "Sunny") });
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList { question });
        auto* box = screen->Control<QLineEdit>(QStringLiteral("txtTempDB_C"));
        QCOMPARE(box->text(), boxAfter);
        QCOMPARE(!Banner(screen)->IsEmpty(), calculated);
        QCOMPARE(
            screen->Control<QLineEdit>(QStringLiteral("txtWBGT_C"))->text().isEmpty(), !calculated);
        if (!calculated) {
            QVERIFY(box->hasFocus());
            return;
        }
        // The answer stands while the box holds it: the next Calculate asks nothing.
        asked.clear();
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QCOMPARE(asked, QStringList());
    }

    // Each row of the table is what a Calculate with that sport shows: its banner's level line
    // and the document its pane ends on.
    void allSportsTableMatchesACalculatePerSport()
    {
        const Boxes typed { B("txtTempDB_C", "31"), B("txtRH", "95") };
        const Boxes picked { B("cboTime", "2 pm"), B("cboCloud_Cover", "Sunny") };
        Screen* screen = OpenAirport(TemperatureUnit::Celsius);
        auto* button = screen->Control<QPushButton>(QStringLiteral("cmdAllSports"));
        QVERIFY(!button->isEnabled());
        test::Fill(screen, typed, picked);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->accessibleName(), QStringLiteral("Every sport at this reading"));
        test::Click(button);
        auto* dialog = screen->findChild<AllSportsDialog*>();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Table().rowCount(), 5);
        QCOMPARE(dialog->focusWidget(), &dialog->Table());
        QCOMPARE(dialog->Table().accessibleName(), QStringLiteral("Every sport at this reading"));
        QStringList rows;
        for (int row = 0; row < dialog->Table().rowCount(); ++row) {
            const auto cell = [&](int column) { return dialog->Table().item(row, column)->text(); };
            QString document = cell(AllSportsDialog::DocumentColumn);
            rows << cell(AllSportsDialog::SportColumn) + QStringLiteral(": ")
                    + cell(AllSportsDialog::LevelColumn) + QStringLiteral(": ")
                    + cell(AllSportsDialog::NameColumn) + QStringLiteral(" / ")
                    + document.remove(QStringLiteral(".rtf"));
        }
        // The arrow keys go from sport to sport, and the document beneath follows.
        QTest::keyClick(&dialog->Table(), Qt::Key_Down);
        QCOMPARE(test::ShownDocument(&dialog->Document()), QStringLiteral("SoccerDangerous"));
        dialog->close();
        fixture_.reset();

        QStringList single;
        for (const char* sport :
            { "Football", "Soccer", "Tennis", "DistanceRunning", "Baseball" }) {
            fixture_.reset(); // its services go before the next fixture's are set
            fixture_ = ScreenFixture::AtSelector();
            Screen* calculator = fixture_->OpenFieldCalculator(
                form::kAirportData, QStringLiteral("Opt") + QLatin1String(sport));
            test::Fill(calculator, typed, picked);
            test::Click(calculator->Control<QPushButton>(QStringLiteral("cmdCalculate")));
            const QString level = Banner(calculator)->ShownText().section(QLatin1Char('\n'), 0, 0);
            single << fixture_->Text(form::kAirportData, QStringLiteral("txtSportName"))
                    + QStringLiteral(": ") + level + QStringLiteral(" / ")
                    + test::ShownDocument(
                        calculator->Control<RichTextPane>(QStringLiteral("txtGuidelines")));
            fixture_.reset();
        }
        QCOMPARE(rows, single);
    }

private:
    Screen* OpenAirport(TemperatureUnit unit)
    {
        fixture_.reset(); // its services go before the next fixture's are set
        fixture_ = ScreenFixture::AtSelector();
        TemperatureSetting::Instance().SetUnit(unit);
        return fixture_->OpenFieldCalculator(form::kAirportData, QStringLiteral("OptFootball"));
    }

    Screen* Open(const Example& example)
    {
        if (example.field)
            return fixture_->OpenFieldCalculator(example.screen, QStringLiteral("OptTennis"));
        test::Click(
            fixture_->Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdDirectory")));
        fixture_->Settle();
        return fixture_->OpenFromDirectory(example.screen);
    }

    Shown Calculated(const Example& example, TemperatureUnit unit, const Boxes& typed)
    {
        fixture_.reset(); // its services go before the next fixture's are set
        fixture_ = ScreenFixture::AtSelector();
        TemperatureSetting::Instance().SetUnit(unit);
        Screen* screen = Open(example);
        if (screen == nullptr)
            return {};
        test::Fill(screen, typed, example.picked);
        test::Click(screen->Control<QPushButton>(QStringLiteral("cmdCalculate")));
        return ShownOn(screen);
    }

    static HazardBanner* Banner(Screen* screen) { return screen->findChild<HazardBanner*>(); }

    static Shown ShownOn(Screen* screen)
    {
        Shown shown;
        for (QLineEdit* box : screen->findChildren<QLineEdit*>())
            if (!box->objectName().isEmpty())
                shown.boxes[box->objectName()] = box->text();
        shown.banner = Banner(screen)->ShownText();
        shown.headline = screen->Control<QLabel>(QStringLiteral("lblBothUnits"))->text();
        return shown;
    }

    // "WBGT 34.1 °C (93.4 °F)" → "WBGT 93.4 °F (34.1 °C)"
    static QString Swapped(const QString& headline)
    {
        const qsizetype open = headline.indexOf(QLatin1String(" ("));
        const qsizetype firstValue = headline.lastIndexOf(QLatin1Char(' '), open - 4);
        const QString label = headline.left(firstValue);
        const QString first = headline.mid(firstValue + 1, open - firstValue - 1);
        const QString second = headline.mid(open + 2, headline.size() - open - 3);
        return label + QLatin1Char(' ') + second + QStringLiteral(" (") + first + QLatin1Char(')');
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(TemperatureUnitsTest)
#include "temperature_units_test.moc"
