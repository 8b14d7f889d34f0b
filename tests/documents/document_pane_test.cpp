// What a coach sees first: each sport page and event recommendation, loaded into a guidance pane
// of the field calculators' size with the panes' indent, shows its field card down to "cool
// first" without scrolling, with the emergency steps straight after it (the medical-conditions
// page, which has no card, shows the emergency steps themselves); and the pages that can be shown
// at a dangerous WBGT say first, in the engine's own figures, what that WBGT overrides.
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextCursor>

#include <cmath>
#include <string>

#include "document_texts.h"
#include "models/event_risk.h"
#include "models/hazard.h"
#include "models/vocabulary.h"
#include "platform/rich_text_pane.h"
#include "platform/twips.h"

using namespace pyrelle;
using namespace pyrelle::doctests;

namespace {

// The narrowest of the three calculators' guidance panes, in twips; its height, about 17 lines,
// is what "the first screen" means here for every page. The event safety screen shows its
// recommendations unindented in a pane as wide as the screen.
constexpr int kPaneWidthTwips = 3735;
constexpr int kPaneHeightTwips = 4695;
constexpr int kEventPaneWidthTwips = 9135;

const QString kEmergencyHeading = QStringLiteral("\nEmergency\n");
const QString kEmergencyLast = QStringLiteral("CPR and a defibrillator.");
const QString kCardEmergency = QStringLiteral("Emergency: cool first, call for help.");

QStringList PagesWithEmergencyBox()
{
    return {
        QStringLiteral("\\FootballModerate.rtf"),
        QStringLiteral("\\FootballModeratelyHigh.rtf"),
        QStringLiteral("\\FootballHigh.rtf"),
        QStringLiteral("\\FootballVeryHigh.rtf"),
        QStringLiteral("\\FootballDangerous.rtf"),
        QStringLiteral("\\SoccerLow.rtf"),
        QStringLiteral("\\SoccerModerate.rtf"),
        QStringLiteral("\\SoccerHigh.rtf"),
        QStringLiteral("\\SoccerVeryHigh.rtf"),
        QStringLiteral("\\SoccerDangerous.rtf"),
        QStringLiteral("\\RunningLow.rtf"),
        QStringLiteral("\\RunningModerate.rtf"),
        QStringLiteral("\\RunningHigh.rtf"),
        QStringLiteral("\\RunningVeryHigh.rtf"),
        QStringLiteral("\\RunningDangerous.rtf"),
        QStringLiteral("\\TennisLow.rtf"),
        QStringLiteral("\\TennisHighRisk.rtf"),
        QStringLiteral("\\TennisDangerous.rtf"),
        QStringLiteral("\\BaseballLow.rtf"),
        QStringLiteral("\\BaseballHigh.rtf"),
        QStringLiteral("\\Risk Score 55 and below recommendation.rtf"),
        QStringLiteral("\\Risk Score 56-65 recommendation.rtf"),
        QStringLiteral("\\Risk Score 66-74 recommendation.rtf"),
        QStringLiteral("\\Risk Score  75 recommendation.rtf"),
        QStringLiteral("\\Medical Conditions.rtf"),
    };
}

// "32.2 °C (90 °F)": a WBGT limit as the override lines write it, °C first as the screens show.
QString CelsiusFirst(double fahrenheit)
{
    const double celsius = FahrenheitToCelsius(fahrenheit);
    const bool whole = std::abs(celsius - std::round(celsius)) < 0.05;
    return QStringLiteral("%1 °C (%2 °F)")
        .arg(celsius, 0, 'f', whole ? 0 : 1)
        .arg(fahrenheit, 0, 'g', 6);
}

// The lowest WBGT, in tenths of a °F, that the engine rates at the top of its 1-to-5 scale.
double LowestTopLevelWbgtF()
{
    for (int tenths = 800; tenths < 1000; ++tenths) {
        if (RateWbgtRisk(tenths / 10.0) == 5)
            return tenths / 10.0;
    }
    return -1;
}

// The ACSM 2007 table's step at which players not used to the heat stop, in °F: the sport pages
// and the risk pages must give the same figure.
constexpr double kAcsmUnacclimatisedStopF = 86.1;

bool ShownOnTheEventScreen(const QString& document)
{
    return document.startsWith(QStringLiteral("\\Risk Score"))
        || document == QStringLiteral("\\Medical Conditions.rtf");
}

struct Pane {
    RichTextPane pane;
    explicit Pane(const QString& document)
    {
        const bool event = ShownOnTheEventScreen(document);
        pane.setGeometry(TwipsRect(
            240, 840, event ? kEventPaneWidthTwips : kPaneWidthTwips, kPaneHeightTwips, &pane));
        pane.show();
        pane.LoadFile(SourceDocumentPath(document), RichTextPane::OnFailure::Silent);
        if (!event)
            ApplyGuidanceIndentRule(pane);
        pane.verticalScrollBar()->setValue(0);
    }
    // How far below the pane's first screen the character at `position` ends, in pixels; 0 or
    // less when it is visible without scrolling.
    int Overrun(int position)
    {
        QTextCursor cursor(pane.document());
        cursor.setPosition(position);
        return pane.cursorRect(cursor).bottom() - pane.viewport()->height();
    }
    bool Visible(int position) { return Overrun(position) <= 0; }
};

// Every temperature outside quoted titles that is not written as a pair in both scales, such as
// "32.2 °C (90 °F)", "86.0 °F (27.9 to 30.0 °C)", "83 °F (below about 28.3 °C)" or the difference
// "3 °C (5.4 °F)", or whose pair does not agree. A range or list ("66, 75 and 79 °F") is paired
// with a range in the other scale, first with first and last with last.
QStringList TemperaturesNotInBothScales(QString text)
{
    static const QRegularExpression kQuoted(QStringLiteral("“[^”]*”|\"[^\"\\n]*\""));
    text.replace(kQuoted, QStringLiteral("“”"));
    const QString number = QStringLiteral("(\\d+(?:\\.\\d+)?)");
    const QString numberList
        = QStringLiteral("(\\d+(?:\\.\\d+)?(?:(?:, | and |, and | to | ?– ?)\\d+(?:\\.\\d+)?)*)");
    static const QRegularExpression kSingle(number + QStringLiteral(" ?° ?([CF])"));
    static const QRegularExpression kPair(numberList
        + QStringLiteral(" ?° ?([CF]) \\((?:[a-z]+ )*[±+−]?(?:(\\d+(?:\\.\\d+)?) ?(?:to|–) ?)?")
        + number + QStringLiteral(" ?° ?([CF])(?: [a-z]+)*\\)"));
    static const QRegularExpression kNumberInList(QStringLiteral("\\d+(?:\\.\\d+)?"));
    // A limit converts with the offset, a difference without; sources round both ends.
    auto agree = [](double c, double f) {
        return std::abs(c * 1.8 + 32 - f) <= 1.0 || std::abs(c * 1.8 - f) <= 1.0;
    };
    QSet<qsizetype> paired;
    QStringList faults;
    for (auto it = kPair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == m.captured(5))
            continue;
        QList<double> listed;
        qsizetype lastStart = m.capturedStart(1);
        for (auto n = kNumberInList.globalMatch(m.captured(1)); n.hasNext();) {
            const QRegularExpressionMatch value = n.next();
            listed << value.captured(0).toDouble();
            lastStart = m.capturedStart(1) + value.capturedStart(0);
        }
        const bool range = m.capturedLength(3) > 0;
        const double other[2]
            = { (range ? m.captured(3) : m.captured(4)).toDouble(), m.captured(4).toDouble() };
        const bool celsiusFirst = m.captured(2) == QStringLiteral("C");
        // "83 to below 85 °F (about 28.3 to 29.4 °C)": one value gives the last end only.
        bool agrees = listed.size() == 1 || range;
        for (int end = listed.size() == 1 ? 1 : 0; end < 2 && agrees; ++end) {
            const double given = end == 0 ? listed.first() : listed.last();
            agrees = celsiusFirst ? agree(given, other[end]) : agree(other[end], given);
        }
        if (!agrees) {
            faults << QStringLiteral("disagrees: ") + m.captured(0);
            continue;
        }
        paired << lastStart << m.capturedStart(4);
    }
    for (auto it = kSingle.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!paired.contains(m.capturedStart(1)))
            faults << text.mid(std::max<qsizetype>(0, m.capturedStart() - 40),
                              40 + m.capturedLength())
                          .simplified();
    }
    return faults;
}

} // namespace

class DocumentPaneTest : public QObject {
    Q_OBJECT

private slots:
    void firstStepsShowWithoutScrolling_data()
    {
        QTest::addColumn<QString>("document");
        for (const QString& page : PagesWithEmergencyBox())
            QTest::newRow(qPrintable(page.mid(1))) << page;
    }

    void firstStepsShowWithoutScrolling()
    {
        QFETCH(QString, document);
        Pane view(document);
        const QString text = view.pane.Text();
        const int heading = text.indexOf(kEmergencyHeading);
        QVERIFY2(heading > 0, "no emergency box");
        const int last = text.indexOf(kEmergencyLast, heading);
        QVERIFY2(last > heading, "the emergency box is not whole");
        int firstScreenEnd = last + int(kEmergencyLast.size()) - 1;
        if (document != QStringLiteral("\\Medical Conditions.rtf")) {
            const int card = text.lastIndexOf(kCardEmergency, heading);
            QVERIFY2(card > 0, "no field card ending on cooling first");
            QCOMPARE(card + kCardEmergency.size(), qsizetype(heading));
            firstScreenEnd = card + int(kCardEmergency.size()) - 1;
        }
        const int overrun = view.Overrun(firstScreenEnd);
        QVERIFY2(overrun <= 0,
            qPrintable(QStringLiteral("the first steps end %1 px below the pane's first screen")
                           .arg(overrun)));
    }

    void temperaturesAreGivenInBothScales_data()
    {
        QTest::addColumn<QString>("document");
        const QStringList files
            = QDir(SourceDocumentsFolder()).entryList({ QStringLiteral("*.rtf") }, QDir::Files);
        QVERIFY(files.size() >= 50);
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << QStringLiteral("\\") + file;
    }

    void temperaturesAreGivenInBothScales()
    {
        QFETCH(QString, document);
        const QStringList faults
            = TemperaturesNotInBothScales(ReadShownText(SourceDocumentPath(document)).text);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
    }

    void bothScalesCheckCatchesFaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clean");
        QTest::newRow("pair") << QStringLiteral("above 32.2 °C (90 °F) stop") << true;
        QTest::newRow("range pair") << QStringLiteral("82.1 to 86.0 °F (27.9 to 30.0 °C)") << true;
        QTest::newRow("difference") << QStringLiteral("off by 3 °C (5.4 °F)") << true;
        QTest::newRow("quoted title") << QStringLiteral("“Using 38.6°C as a Limit”") << true;
        QTest::newRow("straight-quoted title")
            << QStringLiteral("— \"Using 38.6°C as a Limit\" — 2010") << true;
        QTest::newRow("words in the pair")
            << QStringLiteral("below 83 °F (below about 28.3 °C)") << true;
        QTest::newRow("signed difference") << QStringLiteral("about −0.75 °C (−1.4 °F)") << true;
        QTest::newRow("range, one scale")
            << QStringLiteral("from 82.2 to 87.0 °F, breaks") << false;
        QTest::newRow("°F alone") << QStringLiteral("Above 90 °F, stop play") << false;
        QTest::newRow("°C alone") << QStringLiteral("WBGT ±1.1 °C") << false;
        QTest::newRow("wrong pair") << QStringLiteral("above 90 °F (30.2 °C)") << false;
        QTest::newRow("list with its range")
            << QStringLiteral("steps at 66, 75 and 79 °F (18.9 to 26.1 °C)") << true;
        QTest::newRow("list, wrong first end")
            << QStringLiteral("steps at 66, 75, 77 and 79 °F (25 to 26.1 °C)") << false;
        QTest::newRow("range, wrong first end")
            << QStringLiteral("from 80.0 to 87.5 °F (29.4 to 30.8 °C)") << false;
        QTest::newRow("list, wrong last end")
            << QStringLiteral("at 82.0, 86.0 and 90.0 °F (27.8 to 30 °C)") << false;
        QTest::newRow("list with one value")
            << QStringLiteral("at 82.0, 86.0 and 90.0 °F (32.2 °C)") << false;
        QTest::newRow("range in °C first")
            << QStringLiteral("from 30.1 to 32.2 °C (86.1 to 90.0 °F)") << true;
    }

    void bothScalesCheckCatchesFaults()
    {
        QFETCH(QString, text);
        QFETCH(bool, clean);
        QCOMPARE(TemperaturesNotInBothScales(text).isEmpty(), clean);
    }

    void dangerousWbgtOverrideComesFirstInTheEnginesFigures_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("limits");
        const QString top = CelsiusFirst(LowestTopLevelWbgtF());
        const QString unacclimatised = CelsiusFirst(kAcsmUnacclimatisedStopF);
        QTest::newRow("BaseballLow") << QStringLiteral("\\BaseballLow.rtf") << QStringList { top };
        QTest::newRow("BaseballHigh")
            << QStringLiteral("\\BaseballHigh.rtf") << QStringList { top };
        QTest::newRow("TennisHighRisk")
            << QStringLiteral("\\TennisHighRisk.rtf") << QStringList { top };
        QTest::newRow("TennisDangerous")
            << QStringLiteral("\\TennisDangerous.rtf") << QStringList { top };
        // Every risk page, whatever its total, cancels at the top WBGT.
        for (const char* total : { "55 and below", "56-65", "66-74", " 75" })
            QTest::newRow(total)
                << QStringLiteral("\\Risk Score %1 recommendation.rtf").arg(QLatin1String(total))
                << QStringList { top + QStringLiteral(" or more, cancel"), unacclimatised };
    }

    void dangerousWbgtOverrideComesFirstInTheEnginesFigures()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, limits);
        QVERIFY(LowestTopLevelWbgtF() > 0);
        Pane view(document);
        const QString text = view.pane.Text();
        const int emergency = text.indexOf(kEmergencyHeading);
        for (const QString& limit : limits) {
            const int at = text.indexOf(limit);
            QVERIFY2(at > 0, qPrintable(QStringLiteral("does not give the limit ") + limit));
            QVERIFY2(at < emergency && view.Visible(at),
                qPrintable(limit + QStringLiteral(" is not among the first lines")));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DocumentPaneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "document_pane_test.moc"
