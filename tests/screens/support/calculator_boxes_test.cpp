// A calculator's reading and result boxes: a table that lacks one fails when the screen is built,
// the boxes read as a typed reading, and the engine's texts land in the boxes that show them.

#include "models/field_calculation.h"
#include "screens/support/calculator_boxes.h"
#include "tests/platform/platform_fixture.h"

#include <QLineEdit>
#include <stdexcept>

using namespace pyrelle;

namespace {

// The airport calculator's reading boxes and result boxes, less the one named (if any).
std::vector<ControlSpec> AirportTable(const QString& without = {})
{
    std::vector<ControlSpec> table;
    const auto add = [&](const TextBoxSpec& row) {
        if (row.Read().name != without)
            table.push_back(row);
    };
    add(ReadingBox(QStringLiteral("txtTempDB_C"), {}, FieldInput::DryBulbC));
    add(ReadingBox(QStringLiteral("txtRH"), {}, FieldInput::RelHumidity));
    add(ListValueBox(QStringLiteral("txtTime"), {}, FieldInput::Time));
    add(ListValueBox(QStringLiteral("txtSky"), {}, FieldInput::Sky));
    const std::pair<const char*, FieldResult> results[] = {
        { "txtTempWB", FieldResult::WetBulbF },
        { "txtTempWB_C", FieldResult::WetBulbC },
        { "txtAdjWB", FieldResult::AdjWetBulbF },
        { "txtAdjWB_C", FieldResult::AdjWetBulbC },
        { "txtAdjDB", FieldResult::AdjDryBulbF },
        { "txtAdjDB_C", FieldResult::AdjDryBulbC },
        { "txtWBGT", FieldResult::WbgtF },
        { "txtWBGT_C", FieldResult::WbgtC },
        { "txtWBGTRisk", FieldResult::WbgtRisk },
        { "txtWBHazard", FieldResult::WbHazard },
        { "txtMaxHazard", FieldResult::MaxHazard },
    };
    for (const auto& [name, result] : results)
        add(ResultBox(QString::fromLatin1(name), {}, result));
    return table;
}

CalculatorBoxes AirportBoxes(Screen& screen, const QString& without = {})
{
    return CalculatorBoxes(screen, BuildControls(screen, AirportTable(without)),
        FieldRequiredInputs(WeatherSource::AirportData),
        FieldResultsOf(WeatherSource::AirportData));
}

void Type(Screen& screen, const char* box, const char* text)
{
    screen.Control<QLineEdit>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
}

} // namespace

class CalculatorBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void aTableWithEveryBoxBuilds()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("AirportData"));
        AirportBoxes(screen);
    }

    void aTableWithoutABoxFailsWhenBuilt_data()
    {
        QTest::addColumn<QString>("without");
        QTest::newRow("required reading") << QStringLiteral("txtRH");
        QTest::newRow("required list value") << QStringLiteral("txtSky");
        QTest::newRow("shown result") << QStringLiteral("txtMaxHazard");
        QTest::newRow("hidden working value") << QStringLiteral("txtAdjWB");
    }

    void aTableWithoutABoxFailsWhenBuilt()
    {
        QFETCH(QString, without);
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("AirportData"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, AirportBoxes(screen, without));
    }

    void boxesReadAsATypedReading()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("AirportData"));
        const CalculatorBoxes boxes = AirportBoxes(screen);

        FieldReading reading = boxes.Reading();
        QVERIFY(!reading.dryBulbC && !reading.relHumidity && !reading.time && !reading.sky);

        // A sign alone is no empty box: it reads as 0, as the engine has always read it.
        Type(screen, "txtTempDB_C", "30-");
        Type(screen, "txtRH", "-");
        Type(screen, "txtTime", "3.9");
        Type(screen, "txtSky", "-3");
        reading = boxes.Reading();
        QCOMPARE(reading.dryBulbC, std::optional<double>(30));
        QCOMPARE(reading.relHumidity, std::optional<double>(0));
        QVERIFY(reading.time == TimeOfDay::ElevenAm); // 11 am and 12 Noon both show 3.9
        QVERIFY(reading.sky == SkyCondition::BlackOvercast);
        QVERIFY(!reading.wetBulbC); // a box this screen does not have
    }

    void theEnginesTextsLandInTheirBoxes()
    {
        test::PlatformFixture fixture;
        Screen screen(QStringLiteral("AirportData"));
        const CalculatorBoxes boxes = AirportBoxes(screen);
        boxes.Show({ { FieldResult::WbgtF, " 84.3" }, { FieldResult::MaxHazard, "2" } });
        QCOMPARE(
            screen.Control<QLineEdit>(QStringLiteral("txtWBGT"))->text(), QStringLiteral(" 84.3"));
        QCOMPARE(
            screen.Control<QLineEdit>(QStringLiteral("txtMaxHazard"))->text(), QStringLiteral("2"));
        QCOMPARE(screen.Control<QLineEdit>(QStringLiteral("txtWBGT_C"))->text(), QString());
    }
};

PYRELLE_QTEST_MAIN(CalculatorBoxesTest)
#include "calculator_boxes_test.moc"
