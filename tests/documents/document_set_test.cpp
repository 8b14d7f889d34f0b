// The document set: exactly the fifty-two files of the catalogue, each one loaded by the program's
// reader without loss, and every name the engine can choose among them.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <initializer_list>
#include <string>

#include "document_texts.h"
#include "models/event_risk.h"
#include "models/hazard.h"
#include "models/vocabulary.h"
#include "screens/support/document_catalogue.h"

using namespace pyrelle;
using namespace pyrelle::doctests;

namespace {

// Every document the program opens, spelled as the screens append it to the program's folder.
const QStringList& Catalogue()
{
    static const QStringList kNames = CatalogueDocumentNames();
    return kNames;
}

QSet<QString> CatalogueFileNames()
{
    QSet<QString> files;
    for (const QString& name : Catalogue())
        files.insert(name.mid(1));
    return files;
}

QString ListOf(const QSet<QString>& names)
{
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

// The values at and around every threshold of the guidance rules, and some far from them.
std::vector<double> ProbeTemperatures()
{
    std::vector<double> values { -40, 0, 50, 60, 70, 80, 86, 100, 110, 140 };
    for (double edge :
        { 64.999, 65.0, 73.0, 81.999, 82.0, 89.999, 90.0, 92.999, 93.0, 94.999, 95.0 }) {
        for (double step : { -0.1, -0.0005, 0.0, 0.0005, 0.1 })
            values.push_back(edge + step);
    }
    return values;
}

} // namespace

class DocumentSetTest : public QObject {
    Q_OBJECT

    QHash<QString, QString> expected_; // the generator's plain text of each document
    QString generatorError_;

private slots:
    void initTestCase() { expected_ = GeneratorPlainTexts(&generatorError_); }

    void catalogueHasFiftyTwoDistinctNames()
    {
        QCOMPARE(Catalogue().size(), 52);
        QCOMPARE(CatalogueFileNames().size(), 52);
    }

    void documentsFolderHoldsExactlyTheCatalogue()
    {
        const QStringList present
            = QDir(SourceDocumentsFolder()).entryList({ QStringLiteral("*.rtf") }, QDir::Files);
        const QSet<QString> shipped(present.begin(), present.end());
        const QSet<QString> wanted = CatalogueFileNames();
        QVERIFY2((wanted - shipped).isEmpty(),
            qPrintable(QStringLiteral("missing: ") + ListOf(wanted - shipped)));
        QVERIFY2((shipped - wanted).isEmpty(),
            qPrintable(QStringLiteral("not in the catalogue: ") + ListOf(shipped - wanted)));
    }

    void programFolderHoldsEveryDocument()
    {
        // The program reads its documents from its own folder, where the build copies them.
        const QDir programFolder(QCoreApplication::applicationDirPath());
        QSet<QString> missing;
        for (const QString& file : CatalogueFileNames()) {
            if (!QFileInfo(programFolder.filePath(file)).isFile())
                missing.insert(file);
        }
        QVERIFY2(missing.isEmpty(),
            qPrintable(QStringLiteral("missing beside the program: ") + ListOf(missing)));
    }

    void engineChoosesOnlyCatalogueDocumentsAndReachesEverySportDocument()
    {
        QSet<QString> chosen;
        const std::vector<double> temperatures = ProbeTemperatures();
        for (const SportEntry& sport : kSports) {
            for (const WeatherSourceEntry& source : kWeatherSources) {
                for (int level = 1; level <= 5; ++level) {
                    for (double wbgt : temperatures) {
                        for (double dryBulb : temperatures) {
                            for (const std::string& name :
                                ChooseGuidance(sport.sport, source.source, level, wbgt, dryBulb))
                                chosen.insert(QString::fromStdString(name));
                        }
                    }
                }
            }
        }
        QSet<QString> sportDocuments;
        for (const QString& name : Catalogue()) {
            if (name.contains(QStringLiteral("Football")) || name.contains(QStringLiteral("Soccer"))
                || name.contains(QStringLiteral("Running"))
                || name.contains(QStringLiteral("Tennis"))
                || name.contains(QStringLiteral("Baseball")))
                sportDocuments.insert(name);
        }
        // Football2rulerationale is a Directory document, never a guidance choice.
        sportDocuments.remove(QStringLiteral("\\Football2rulerationale.rtf"));
        QCOMPARE(sportDocuments.size(), 20);
        QVERIFY2((chosen - sportDocuments).isEmpty(),
            qPrintable(QStringLiteral("chosen but not a sport document: ")
                + ListOf(chosen - sportDocuments)));
        QVERIFY2((sportDocuments - chosen).isEmpty(),
            qPrintable(QStringLiteral("never chosen: ") + ListOf(sportDocuments - chosen)));
    }

    void eventScoreNamesOnlyCatalogueDocuments()
    {
        const QSet<QString> catalogue(Catalogue().begin(), Catalogue().end());
        QSet<QString> named;
        for (int total = 0; total <= 120; ++total) {
            EventRiskPoints points;
            for (EventRiskFactor factor : kEventRiskFactors)
                points.Set(factor, "0");
            points.Set(EventRiskFactor::WBGT, std::to_string(total));
            const EventRiskResult result = ScoreEventRisk(points);
            if (result.document)
                named.insert(QString::fromStdString(*result.document));
            points.Set(EventRiskFactor::Medical, std::string(kMedicalMarker));
            const EventRiskResult medical = ScoreEventRisk(points);
            QVERIFY(medical.document.has_value());
            named.insert(QString::fromStdString(*medical.document));
        }
        QCOMPARE(named.size(), 5);
        QVERIFY2((named - catalogue).isEmpty(),
            qPrintable(QStringLiteral("not in the catalogue: ") + ListOf(named - catalogue)));
    }

    void readerShowsWhatTheSourceSays_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : Catalogue())
            QTest::newRow(qPrintable(name.mid(1))) << name;
    }

    void readerShowsWhatTheSourceSays()
    {
        QFETCH(QString, name);
        const ShownText shown = ReadShownText(SourceDocumentPath(name));
        QVERIFY2(shown.result.status == rtf::ReadStatus::Ok, qPrintable(shown.result.message));

        QVERIFY2(generatorError_.isEmpty(), qPrintable(generatorError_));
        QVERIFY2(expected_.contains(name.mid(1)), "the generator has no source for it");
        const QString expected = expected_.value(name.mid(1));
        QCOMPARE(NormaliseSpaces(shown.text), NormaliseSpaces(expected));

        // A leaked control word or group would show its backslash or brace.
        for (QChar c : { u'\\', u'{', u'}' })
            QVERIFY2(!shown.text.contains(c), qPrintable(QStringLiteral("shows ") + c));

        const QString title = expected.section(u'\n', 0, 0).trimmed();
        QVERIFY(!title.isEmpty());
        QCOMPARE(shown.text.section(u'\n', 0, 0).trimmed(), title);
        QVERIFY2(shown.firstBlockBold, "the title is not bold");
    }
};

QTEST_MAIN(DocumentSetTest)
#include "document_set_test.moc"
