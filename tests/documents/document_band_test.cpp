// Each guidance and recommendation document states the band that chooses it, and the engine
// chooses it exactly inside that band: values inside must end the pane on the document, values
// just outside must not.
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "document_texts.h"
#include "models/event_risk.h"
#include "models/hazard.h"
#include "models/vocabulary.h"

using namespace pyrelle;
using namespace pyrelle::doctests;

namespace {

// "83 °F (28.3 °C)": a threshold as the documents write it, the °C worked out here.
QString Temp(int fahrenheit)
{
    return QStringLiteral("%1 °F (%2 °C)")
        .arg(fahrenheit)
        .arg(FahrenheitToCelsius(fahrenheit), 0, 'f', 1);
}

enum Sources { Airport = 1, Sling = 2, Mannix = 4, Psychrometers = Sling | Mannix, All = 7 };

struct Probe {
    double wbgtF;
    double otherF; // the wet bulb for Football, the dry bulb for the other sports
    int sources = All;
};

struct BandCase {
    const char* name;
    const char* document;
    const char* sport;
    QStringList statements; // what the document must say, spaces normalised
    std::vector<Probe> inside;
    std::vector<Probe> outside;
};

const QString kEstimate = QStringLiteral("±1.1 °C");
const QString kAdjustedDryBulb = QStringLiteral("adjusted (playing-field) dry bulb");

std::vector<BandCase> BandCases()
{
    return {
        { "FootballLevel1", "\\FootballModerate.rtf", "Football",
            { QStringLiteral("max hazard level 1 of 5"), QStringLiteral("WBGT below ") + Temp(83),
                QStringLiteral("wet bulb below ") + Temp(75), kEstimate },
            { { 82.9, 74.9 }, { 40, 40 } }, { { 83.0, 60 }, { 60, 75.0 } } },
        { "FootballLevel2", "\\FootballModeratelyHigh.rtf", "Football",
            { QStringLiteral("max hazard level 2 of 5"),
                QStringLiteral("WBGT from ") + Temp(83) + QStringLiteral(" to below ") + Temp(85),
                QStringLiteral("wet bulb from ") + Temp(75) + QStringLiteral(" to below ")
                    + Temp(77),
                kEstimate },
            { { 83.0, 60 }, { 84.9, 76.9 }, { 70, 75.0 } },
            { { 82.9, 74.9 }, { 85.0, 70 }, { 84, 77.0 } } },
        { "FootballLevel3", "\\FootballHigh.rtf", "Football",
            { QStringLiteral("max hazard level 3 of 5"),
                QStringLiteral("WBGT from ") + Temp(85) + QStringLiteral(" to below ") + Temp(88),
                QStringLiteral("wet bulb from ") + Temp(77) + QStringLiteral(" to below ")
                    + Temp(79),
                kEstimate },
            { { 85.0, 60 }, { 87.9, 78.9 }, { 70, 77.0 } },
            { { 84.9, 76.9 }, { 88.0, 70 }, { 86, 79.0 } } },
        { "FootballLevel4", "\\FootballVeryHigh.rtf", "Football",
            { QStringLiteral("max hazard level 4 of 5"),
                QStringLiteral("WBGT from ") + Temp(88) + QStringLiteral(" to below ") + Temp(90),
                QStringLiteral("wet bulb from ") + Temp(79) + QStringLiteral(" to below ")
                    + Temp(81),
                kEstimate },
            { { 88.0, 60 }, { 89.9, 80.9 }, { 70, 79.0 } },
            { { 87.9, 78.9 }, { 90.0, 70 }, { 89, 81.0 } } },
        { "FootballLevel5", "\\FootballDangerous.rtf", "Football",
            { QStringLiteral("max hazard level 5 of 5"),
                QStringLiteral("WBGT of ") + Temp(90) + QStringLiteral(" or above"),
                QStringLiteral("wet bulb of ") + Temp(81) + QStringLiteral(" or above"),
                kEstimate },
            { { 90.0, 60 }, { 70, 81.0 }, { 120, 100 } }, { { 89.9, 80.9 } } },

        { "SoccerLow", "\\SoccerLow.rtf", "Soccer",
            { QStringLiteral("WBGT is below about ") + Temp(65), kEstimate },
            { { 64.999, 0 }, { 64.9, 0 }, { -10, 0 } }, { { 64.9995, 0 }, { 65.0, 0 } } },
        { "SoccerModerate", "\\SoccerModerate.rtf", "Soccer",
            { QStringLiteral("WBGT is from about ") + Temp(65)
                    + QStringLiteral(" up to and including ") + Temp(73),
                kEstimate },
            { { 64.9995, 0 }, { 65.0, 0 }, { 73.0, 0 } }, { { 64.999, 0 }, { 73.1, 0 } } },
        { "SoccerHigh", "\\SoccerHigh.rtf", "Soccer",
            { QStringLiteral("WBGT is above ") + Temp(73) + QStringLiteral(" up to and including ")
                    + Temp(82),
                kEstimate },
            { { 73.1, 0 }, { 82.0, 0 } }, { { 73.0, 0 }, { 82.1, 0 } } },
        { "SoccerVeryHigh", "\\SoccerVeryHigh.rtf", "Soccer",
            { QStringLiteral("WBGT is above ") + Temp(82) + QStringLiteral(" up to and including ")
                    + Temp(90),
                kEstimate },
            { { 82.1, 0 }, { 90.0, 0 } }, { { 82.0, 0 }, { 90.1, 0 } } },
        { "SoccerDangerous", "\\SoccerDangerous.rtf", "Soccer",
            { QStringLiteral("WBGT is above ") + Temp(90), kEstimate }, { { 90.1, 0 }, { 130, 0 } },
            { { 90.0, 0 } } },

        { "RunningLow", "\\RunningLow.rtf", "Distance Running",
            { QStringLiteral("WBGT is below about ") + Temp(65), kEstimate },
            { { 64.999, 0 }, { 64.9, 0 } }, { { 64.9995, 0 }, { 65.0, 0 } } },
        { "RunningModerate", "\\RunningModerate.rtf", "Distance Running",
            { QStringLiteral("WBGT is from about ") + Temp(65)
                    + QStringLiteral(" up to and including ") + Temp(73),
                kEstimate },
            { { 64.9995, 0 }, { 65.0, 0 }, { 73.0, 0 } }, { { 64.999, 0 }, { 73.1, 0 } } },
        { "RunningHigh", "\\RunningHigh.rtf", "Distance Running",
            { QStringLiteral("WBGT is above ") + Temp(73) + QStringLiteral(" up to and including ")
                    + Temp(82),
                kEstimate },
            { { 73.1, 0 }, { 82.0, 0 } }, { { 73.0, 0 }, { 82.1, 0 } } },
        // The airport screen's first threshold is 90, the psychrometers' 89.999.
        { "RunningVeryHigh", "\\RunningVeryHigh.rtf", "Distance Running",
            { QStringLiteral("WBGT is above ") + Temp(82) + QStringLiteral(" and below about ")
                    + Temp(90),
                QStringLiteral("On the Airport Data screen a WBGT of exactly ") + Temp(90)
                    + QStringLiteral(" also falls here"),
                kEstimate },
            { { 82.1, 0 }, { 89.9, 0 }, { 89.999, 0, Psychrometers }, { 90.0, 0, Airport } },
            { { 82.0, 0 }, { 90.0, 0, Psychrometers }, { 89.9995, 0, Psychrometers },
                { 90.1, 0 } } },
        { "RunningDangerous", "\\RunningDangerous.rtf", "Distance Running",
            { QStringLiteral("WBGT is above ") + Temp(90)
                    + QStringLiteral(" on the Airport Data screen"),
                QStringLiteral("from about ") + Temp(90)
                    + QStringLiteral(
                        " on the Sling Psychrometer and Mannix Digital Psychrometer screens"),
                kEstimate },
            { { 90.1, 0 }, { 90.0, 0, Psychrometers }, { 89.9995, 0, Psychrometers } },
            { { 90.0, 0, Airport }, { 89.999, 0, Psychrometers }, { 89.9, 0 } } },

        // From 81.999 to 82 inclusive the WBGT counts as above 82 (the band has no gap).
        { "TennisLow", "\\TennisLow.rtf", "Tennis",
            { QStringLiteral("WBGT is below about ") + Temp(82), kAdjustedDryBulb, kEstimate },
            { { 81.998, 70 }, { 81.9, 100 } }, { { 81.999, 90 }, { 82.0, 100 } } },
        { "TennisHighRisk", "\\TennisHighRisk.rtf", "Tennis",
            { QStringLiteral("WBGT is about ") + Temp(82)
                    + QStringLiteral(" or above, with a dry bulb below ") + Temp(95),
                kAdjustedDryBulb, kEstimate },
            { { 81.999, 94.9 }, { 82.0, 90 }, { 82.1, 60 }, { 120, 94.9 },
                // Both High Risk and Dangerous are chosen; the pane ends on High Risk.
                { 85, 94.9995 } },
            { { 81.998, 90 }, { 85, 95.0 } } },
        { "TennisDangerous", "\\TennisDangerous.rtf", "Tennis",
            { QStringLiteral("WBGT is about ") + Temp(82)
                    + QStringLiteral(" or above, with a dry bulb of about ") + Temp(95)
                    + QStringLiteral(" or above"),
                kAdjustedDryBulb, kEstimate },
            { { 81.999, 95.0 }, { 82.0, 100 }, { 90, 95.0 } },
            { { 85, 94.9995 }, { 85, 94.9 }, { 81.998, 100 } } },

        { "BaseballLow", "\\BaseballLow.rtf", "Baseball",
            { QStringLiteral("dry bulb is below ") + Temp(93), kAdjustedDryBulb, kEstimate },
            { { 95, 92.9 }, { 60, 92.9995 }, { 60, 60 } }, { { 60, 93.0 } } },
        { "BaseballHigh", "\\BaseballHigh.rtf", "Baseball",
            { QStringLiteral("dry bulb is about ") + Temp(93) + QStringLiteral(" or above"),
                kAdjustedDryBulb, kEstimate },
            { { 60, 93.0 }, { 95, 95.0 }, { 60, 110 } }, { { 95, 92.9995 }, { 95, 92.9 } } },
    };
}

// The document the pane ends on for a probe from one source, or "" when none is chosen.
QString ShownFor(const BandCase& band, const Probe& probe, WeatherSource source)
{
    HazardLevel maxHazard = 1;
    if (QLatin1String(band.sport) == QLatin1String("Football")) {
        const HazardLevel wbHazard = source == WeatherSource::MannixDigitalPsychrometer
            ? RateWbHazard(static_cast<float>(probe.otherF))
            : RateWbHazard(probe.otherF);
        maxHazard = MaxHazard(RateWbgtRisk(probe.wbgtF), wbHazard);
    }
    const std::optional<Sport> sport = SportNamed(band.sport);
    const std::vector<std::string> chosen = sport
        ? ChooseGuidance(*sport, source, maxHazard, probe.wbgtF, probe.otherF)
        : std::vector<std::string> {};
    return chosen.empty() ? QString() : QString::fromStdString(chosen.back());
}

const std::vector<std::pair<int, WeatherSource>> kSourceBits {
    { Airport, WeatherSource::AirportData },
    { Sling, WeatherSource::SlingPsychrometer },
    { Mannix, WeatherSource::MannixDigitalPsychrometer },
};

QString Describe(const Probe& probe, WeatherSource source)
{
    return QStringLiteral("%1, WBGT %2, other %3")
        .arg(QString::fromUtf8(WeatherSourceInfo(source).windowCaption.data(),
            qsizetype(WeatherSourceInfo(source).windowCaption.size())))
        .arg(probe.wbgtF, 0, 'g', 10)
        .arg(probe.otherF, 0, 'g', 10);
}

QString ShownTextOf(const QString& document)
{
    const ShownText shown = ReadShownText(SourceDocumentPath(document));
    return shown.result.status == rtf::ReadStatus::Ok ? NormaliseSpaces(shown.text) : QString();
}

// Points texts that add up to `total`, every factor chosen and no medical condition.
EventRiskPoints PointsTotalling(int total)
{
    EventRiskPoints points;
    for (EventRiskFactor factor : kEventRiskFactors)
        points.Set(factor, "0");
    points.Set(EventRiskFactor::WBGT, std::to_string(total));
    return points;
}

QString Quoted(std::string_view text)
{
    return QStringLiteral("“") + QString::fromUtf8(text.data(), qsizetype(text.size()))
        + QStringLiteral("”");
}

} // namespace

class DocumentBandTest : public QObject {
    Q_OBJECT

private slots:
    void sportDocumentStatesTheBandThatChoosesIt_data()
    {
        QTest::addColumn<int>("row");
        const std::vector<BandCase> cases = BandCases();
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(cases[size_t(i)].name) << i;
    }

    void sportDocumentStatesTheBandThatChoosesIt()
    {
        QFETCH(int, row);
        const BandCase band = BandCases()[size_t(row)];
        const QString document = QString::fromLatin1(band.document);

        const QString text = ShownTextOf(document);
        QVERIFY2(!text.isEmpty(), "the document does not load");
        for (const QString& statement : band.statements)
            QVERIFY2(
                text.contains(statement), qPrintable(QStringLiteral("does not say: ") + statement));

        for (const auto& [bit, source] : kSourceBits) {
            for (const Probe& probe : band.inside) {
                if (probe.sources & bit)
                    QVERIFY2(ShownFor(band, probe, source) == document,
                        qPrintable(QStringLiteral("not shown inside its band: ")
                            + Describe(probe, source)));
            }
            for (const Probe& probe : band.outside) {
                if (probe.sources & bit)
                    QVERIFY2(ShownFor(band, probe, source) != document,
                        qPrintable(
                            QStringLiteral("shown outside its band: ") + Describe(probe, source)));
            }
        }
    }

    void recommendationStatesTheTotalsThatChooseIt_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest"); // -1: no upper end
        QTest::newRow("55 and below")
            << QStringLiteral("\\Risk Score 55 and below recommendation.rtf")
            << QStringLiteral("total is 55 or less") << 1 << 55;
        QTest::newRow("56 to 65") << QStringLiteral("\\Risk Score 56-65 recommendation.rtf")
                                  << QStringLiteral("total is from 56 to 65") << 56 << 65;
        QTest::newRow("66 to 74") << QStringLiteral("\\Risk Score 66-74 recommendation.rtf")
                                  << QStringLiteral("total is from 66 to 74") << 66 << 74;
        QTest::newRow("75 and above") << QStringLiteral("\\Risk Score  75 recommendation.rtf")
                                      << QStringLiteral("total is 75 or more") << 75 << -1;
    }

    void recommendationStatesTheTotalsThatChooseIt()
    {
        QFETCH(QString, document);
        QFETCH(QString, statement);
        QFETCH(int, lowest);
        QFETCH(int, highest);

        const QString text = ShownTextOf(document);
        QVERIFY2(
            text.contains(statement), qPrintable(QStringLiteral("does not say: ") + statement));
        QVERIFY(text.contains(kEstimate));

        auto named = [](int total) {
            const EventRiskResult result = ScoreEventRisk(PointsTotalling(total));
            return result.document ? QString::fromStdString(*result.document) : QString();
        };
        QCOMPARE(named(lowest), document);
        QVERIFY(named(lowest - 1) != document);
        if (highest < 0) {
            QCOMPARE(named(98), document); // every highest choice
        } else {
            QCOMPARE(named(highest), document);
            QVERIFY(named(highest + 1) != document);
        }
    }

    void medicalConditionsDocumentNamesTheStarredChoices()
    {
        EventRiskPoints points = PointsTotalling(40);
        points.Set(EventRiskFactor::Medical, std::string(kMedicalMarker));
        const EventRiskResult result = ScoreEventRisk(points);
        QVERIFY(result.document.has_value());
        const QString document = QString::fromStdString(*result.document);
        QCOMPARE(document, QStringLiteral("\\Medical Conditions.rtf"));

        for (const QString& name : { document, QStringLiteral("\\Asterisk.rtf") }) {
            const QString text = ShownTextOf(name);
            int starred = 0;
            for (const RiskChoice& choice : RiskChoices(EventRiskFactor::Medical)) {
                if (choice.points != kMedicalMarker)
                    continue;
                ++starred;
                QVERIFY2(text.contains(Quoted(choice.text)),
                    qPrintable(name + QStringLiteral(" does not quote ") + Quoted(choice.text)));
            }
            QCOMPARE(starred, 2);
        }
        QVERIFY(ShownTextOf(QStringLiteral("\\Asterisk.rtf"))
                    .contains(QStringLiteral("\"Ordinary Air Temperature*\"")));
    }

    void fullGuidelinesListEveryChoiceWithItsPoints()
    {
        const QString text = ShownTextOf(
            QStringLiteral("\\Sports Medicine Australia - hot weather guidelines score4.rtf"));
        QVERIFY(!text.isEmpty());
        int lowest = 0;
        int highest = 0;
        for (EventRiskFactor factor : kEventRiskFactors) {
            int factorLowest = 1000;
            int factorHighest = -1;
            for (const RiskChoice& choice : RiskChoices(factor)) {
                QString entry = Quoted(choice.text);
                if (factor == EventRiskFactor::Other) {
                    // Reminders without points.
                } else if (choice.points == kMedicalMarker) {
                    entry += QStringLiteral(": no points; sets the score aside");
                } else {
                    const int points = std::stoi(std::string(choice.points));
                    entry += QStringLiteral(": %1 %2").arg(points).arg(
                        points == 1 ? QStringLiteral("point") : QStringLiteral("points"));
                    factorLowest = std::min(factorLowest, points);
                    factorHighest = std::max(factorHighest, points);
                }
                QVERIFY2(
                    text.contains(entry), qPrintable(QStringLiteral("does not list ") + entry));
            }
            // Factor 1 comes in two forms, of which only one is chosen: count the WBGT's.
            if (factorHighest >= 0 && factor != EventRiskFactor::DryBulb) {
                lowest += factorLowest;
                highest += factorHighest;
            }
        }
        QVERIFY2(text.contains(QStringLiteral(
                     "between %1 (every lowest choice) and %2 (every highest choice)")
                                   .arg(lowest)
                                   .arg(highest)),
            qPrintable(
                QStringLiteral("does not give the range %1 to %2").arg(lowest).arg(highest)));
        for (const QString& band : { QStringLiteral("55 and below:"), QStringLiteral("56 to 65:"),
                 QStringLiteral("66 to 74:"), QStringLiteral("75 and above:") })
            QVERIFY2(text.contains(band), qPrintable(band));
    }
};

QTEST_MAIN(DocumentBandTest)
#include "document_band_test.moc"
