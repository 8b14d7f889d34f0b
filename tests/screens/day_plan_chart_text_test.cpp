// The Day Plan chart's text for a listener: each planned hour with its WBGT in the plan's unit and
// its level, and the hours without a result named together.

#include "models/day_plan.h"
#include "screens/day_plan_chart.h"

#include <QTest>

using namespace pyrelle;

namespace {

// A day with readings at 7 am and 8 am, a humidity that is no number at 9 am, nothing after.
DayCells MorningCells(const char* air)
{
    DayCells cells;
    cells[0] = { air, "60", "Sunny" };
    cells[1] = { air, "55", "Partly Cloudy" };
    cells[2] = { air, "abc", "Sunny" };
    return cells;
}

QString Wbgt(const DayPlan& plan, std::size_t hour, TemperatureUnit unit)
{
    const std::string& text = unit == TemperatureUnit::Celsius ? plan.hours[hour].wbgtCText
                                                               : plan.hours[hour].wbgtFText;
    return QString::fromStdString(text).trimmed();
}

} // namespace

class DayPlanChartTextTest : public QObject {
    Q_OBJECT

private slots:
    void theChartIsReadHourByHour_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("air");
        QTest::addColumn<QString>("scale");
        QTest::newRow("in °C") << int(TemperatureUnit::Celsius) << QStringLiteral("31")
                               << QStringLiteral("°C");
        QTest::newRow("in °F") << int(TemperatureUnit::Fahrenheit) << QStringLiteral("88")
                               << QStringLiteral("°F");
    }

    void theChartIsReadHourByHour()
    {
        QFETCH(int, unit);
        QFETCH(QString, air);
        QFETCH(QString, scale);
        const auto planUnit = TemperatureUnit(unit);
        const std::string typed = air.toStdString();
        const DayPlan plan = PlanDay(MorningCells(typed.c_str()), planUnit, "Football", 2);
        QVERIFY(plan.hours[0].HasResult());
        QVERIFY(plan.hours[1].HasResult());
        QVERIFY(!plan.hours[2].HasResult());

        const QStringList lines = PlanChartText(plan, planUnit).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
            QStringLiteral("7 am: WBGT %1 %2, level %3 of 5")
                .arg(Wbgt(plan, 0, planUnit), scale)
                .arg(plan.hours[0].level));
        QCOMPARE(lines[1],
            QStringLiteral("8 am: WBGT %1 %2, level %3 of 5")
                .arg(Wbgt(plan, 1, planUnit), scale)
                .arg(plan.hours[1].level));
        QVERIFY2(
            lines[2].startsWith(QStringLiteral("No result: 9 am, 10 am, ")), qPrintable(lines[2]));
        QVERIFY2(lines[2].endsWith(QStringLiteral(", 7 pm.")), qPrintable(lines[2]));
        QVERIFY(!lines.join(QLatin1Char(' ')).contains(QStringLiteral("nan")));
    }

    void anEmptyDaySaysSo()
    {
        const DayPlan plan = PlanDay(DayCells {}, TemperatureUnit::Celsius, "Football", 2);
        QCOMPARE(PlanChartText(plan, TemperatureUnit::Celsius),
            QStringLiteral("No hour has a result yet."));
    }
};

QTEST_APPLESS_MAIN(DayPlanChartTextTest)
#include "day_plan_chart_text_test.moc"
