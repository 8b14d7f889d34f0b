// The document viewer and the Directory: where Back returns, which link buttons each opener
// reveals and what they hand to the desktop, every Directory entry's document, the close lists the
// viewer refuses, and the document catalogue.

#include "screen_fixture.h"
#include "screens/directory_screen.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include "models/event_risk.h"
#include "models/hazard.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QUrl>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

namespace {
const QString kBack = QStringLiteral("cmdBackfromReadme");
const QStringList kLinkControls { QStringLiteral("txtWebLinks"), QStringLiteral("cmdCorvane"),
    QStringLiteral("cmdSMA"), QStringLiteral("cmd_Send_email"), QStringLiteral("cmdBOM"),
    QStringLiteral("cmdURL"), QStringLiteral("cmd_Go_Downloads") };
} // namespace

class ViewerDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = ScreenFixture::AtDirectory(); }
    void cleanup() { fixture_.reset(); }

    void directoryOpensFreshFromTheSelector()
    {
        QVERIFY(fixture_->IsVisible(form::kDirectory));
        QCOMPARE(List(QStringLiteral("cboChoose_Calculator"))->Text(),
            QStringLiteral("Choose Calculator"));
        QCOMPARE(List(QStringLiteral("cboGuidelines"))->Text(), QStringLiteral("Choose Guideline"));
        QCOMPARE(List(QStringLiteral("cboReferences"))->Text(),
            QStringLiteral("Choose Reference or Contact"));
        QCOMPARE(fixture_->Find(form::kDirectory)->focusWidget(),
            fixture_->Control(form::kDirectory, QStringLiteral("cmdBack")));
        // "Choose Calculator" does nothing.
        QCOMPARE(fixture_->Registry().LoadedNames(),
            (QStringList { form::kChooseSport, form::kDirectory }));
    }

    void everyEntryOpensItsDocument_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("links"); // link controls shown
        QTest::addColumn<QString>("key");

        const QString guidelines = QStringLiteral("cboGuidelines");
        const QString references = QStringLiteral("cboReferences");
        const QStringList none;
        const QStringList goToLink { QStringLiteral("cmdURL") };
        const QStringList contact { QStringLiteral("txtWebLinks"), QStringLiteral("cmdCorvane"),
            QStringLiteral("cmd_Send_email"), QStringLiteral("cmd_Go_Downloads") };
        const struct {
            const QString& list;
            const char* entry;
            const char* document;
            QStringList links;
            const char* key;
        } rows[] = {
            { guidelines, "NATA Guidelines", "NATA Guidelines", goToLink, "NATA" },
            { guidelines, "Fairfax Co. Schools", "Fairfax Co. Schools", none, "" },
            { guidelines, "Football 2-Rule Rationale", "Football2rulerationale", none, "" },
            { guidelines, "Am. College of Sports Med", "ACSMGuidelines", none, "" },
            { guidelines, "Am. Academy of Pediatrics", "AmAcadPedGuidelines", none, "" },
            { guidelines, "NCAA Safety/Performance", "NCAAGuidelines", none, "" },
            { guidelines, "US Marine Corps", "MarineCorpsGuidelines", none, "" },
            { guidelines, "Sports Medicine Australia", "AustraliaGuidelines", goToLink,
                "Australia" },
            { guidelines, "About WBGT", "AboutWBGT", none, "" },
            { guidelines, "Why Calculator Results Differ", "WBGT variations", none, "" },
            { references, "Temperature Definitions", "Temperature Definitions", none, "" },
            { references, "Contact Pyrelle", "Contact Pyrelle", contact, "" },
            { references, "Hazards of Heat Index Use in Sports", "Heat Index ProblemsPaper", none,
                "" },
            { references, "Sky Conditions Naming Guide", "Sky Descriptions", none, "" },
            { references, "Hazards of Using Airport Weather Data", "Airport Hazards", none, "" },
            { references, "Airport Data to Playing Field WBGT",
                "Airport Data to Playing Field WBGT", none, "" },
            { references, "Airport Heat Index to Playing Field WBGT", "Airport Heat Index to WBGT",
                none, "" },
            { references, "Digital Psychrometer Data to WBGT", "Cheap Psychrometers", none, "" },
            { references, "Sling Psychrometer to WBGT", "Cheap Psychrometers", none, "" },
            { references, "Why Calculator Results Differ", "WBGT variations", none, "" },
            { references, "General Bibliography", "Bibliography", none, "" },
        };
        for (const auto& row : rows) {
            QTest::addRow("%s", row.entry)
                << row.list << QString::fromLatin1(row.entry) << QString::fromLatin1(row.document)
                << row.links << QString::fromLatin1(row.key);
        }
        QTest::newRow("Indoor Use")
            << QStringLiteral("cboChoose_Calculator") << QStringLiteral("Indoor Use")
            << QStringLiteral("Indoor Use") << none << QString();
    }

    void everyEntryOpensItsDocument()
    {
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QString, document);
        QFETCH(QStringList, links);
        QFETCH(QString, key);

        QVERIFY(test::Pick(List(list), entry));
        fixture_->Settle();
        ReadMeViewerScreen* viewer = Viewer();
        QVERIFY(viewer != nullptr && viewer->isVisible());
        QCOMPARE(test::ShownDocument(viewer->Pane()), document);
        QCOMPARE(viewer->Pane()->SelStart(), 0);
        QCOMPARE(viewer->Pane()->SelLength(), 0);
        QCOMPARE(viewer->Pane()->IndentLeftAt(0), 0);
        QCOMPARE(viewer->focusWidget(), ViewerControl(kBack));
        QCOMPARE(viewer->ReturnLocator(), QString());
        QCOMPARE(viewer->WebLinkKey(), key);
        for (const QString& control : kLinkControls)
            QCOMPARE(ViewerControl(control)->isVisibleTo(viewer), links.contains(control));
        QCOMPARE(fixture_->TakeMessages(), QStringList());

        // The chosen entry stays; Back brings the Directory to the front as it was.
        QCOMPARE(List(list)->Text(), entry);
        test::Click(qobject_cast<QPushButton*>(ViewerControl(kBack)));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QVERIFY(fixture_->IsVisible(form::kDirectory));
        QCOMPARE(List(list)->Text(), entry);
    }

    void calculatorEntriesShowTheirScreens_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        QTest::newRow("heat index to WBGT")
            << QStringLiteral("Heat Index to WBGT Calculator") << form::kAirportHICalc;
        QTest::newRow("dew point")
            << QStringLiteral("Dew Point to WBGT Calculator") << form::kDPtoWBGT;
        QTest::newRow("NWS heat index")
            << QStringLiteral("NWS Heat Index Calculator") << form::kHeatIndex;
        QTest::newRow("event safety")
            << QStringLiteral("Event Safety Calculator") << form::kEventSafety;
        QTest::newRow("weather station")
            << QStringLiteral("Weather Station") << form::kWeatherStation;
        QTest::newRow("readings log") << QStringLiteral("Readings Log") << form::kReadingsLog;
    }

    void calculatorEntriesShowTheirScreens()
    {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QVERIFY(test::Pick(List(QStringLiteral("cboChoose_Calculator")), entry));
        fixture_->Settle();
        QVERIFY(fixture_->IsVisible(screen));
        QVERIFY(fixture_->IsVisible(form::kDirectory)); // stays open behind
    }

    void revealedButtonsStayUntilTheViewerCloses()
    {
        QVERIFY(
            test::Pick(List(QStringLiteral("cboReferences")), QStringLiteral("Contact Pyrelle")));
        QVERIFY(
            test::Pick(List(QStringLiteral("cboGuidelines")), QStringLiteral("NATA Guidelines")));
        QVERIFY(test::Pick(List(QStringLiteral("cboGuidelines")), QStringLiteral("About WBGT")));
        fixture_->Settle();
        ReadMeViewerScreen* viewer = Viewer();
        QCOMPARE(test::ShownDocument(viewer->Pane()), QStringLiteral("AboutWBGT"));
        for (const char* shown :
            { "txtWebLinks", "cmdCorvane", "cmd_Send_email", "cmd_Go_Downloads", "cmdURL" })
            QVERIFY2(ViewerControl(QString::fromLatin1(shown))->isVisibleTo(viewer), shown);
        QCOMPARE(viewer->WebLinkKey(), QStringLiteral("NATA"));

        // Closed and opened again, the viewer starts with every link hidden.
        test::Click(qobject_cast<QPushButton*>(ViewerControl(kBack)));
        fixture_->Settle();
        QVERIFY(
            test::Pick(List(QStringLiteral("cboGuidelines")), QStringLiteral("US Marine Corps")));
        viewer = Viewer();
        for (const QString& control : kLinkControls)
            QVERIFY2(!ViewerControl(control)->isVisibleTo(viewer), qPrintable(control));
        QCOMPARE(viewer->WebLinkKey(), QString());
    }

    void linkButtonsHandTheirTargetsToTheDesktop()
    {
        QVERIFY(
            test::Pick(List(QStringLiteral("cboReferences")), QStringLiteral("Contact Pyrelle")));
        fixture_->Settle();
        test::Click(qobject_cast<QPushButton*>(ViewerControl(QStringLiteral("cmdCorvane"))));
        test::Click(qobject_cast<QPushButton*>(ViewerControl(QStringLiteral("cmd_Send_email"))));
        test::Click(qobject_cast<QPushButton*>(ViewerControl(QStringLiteral("cmd_Go_Downloads"))));
        const QStringList targets = fixture_->TakeWebTargets();
        QCOMPARE(targets.size(), 3);
        QVERIFY(targets.at(0).startsWith(QStringLiteral("https://")));
        QVERIFY(targets.at(1).startsWith(QStringLiteral("mailto:")));
        QVERIFY(targets.at(2).endsWith(QStringLiteral("/sports_p.htm")));
        QCOMPARE(QUrl(targets.at(2)).host(), QUrl(targets.at(0)).host());
    }

    void goToWebLinkFollowsTheKey_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::newRow("Australia gives the Bureau of Meteorology page, not the SMA home page")
            << QStringLiteral("Sports Medicine Australia")
            << QStringLiteral("http://www.bom.gov.au/products/IDS65004.shtml");
        QTest::newRow("NATA gives the journal article")
            << QStringLiteral("NATA Guidelines")
            << QStringLiteral("https://pmc.ncbi.nlm.nih.gov/articles/PMC164365/");
    }

    // By the keyboard: Tab from Back to "Go to Web LInk", then Enter.
    void goToWebLinkFollowsTheKey()
    {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QVERIFY(test::Pick(List(QStringLiteral("cboGuidelines")), entry));
        fixture_->Settle();
        ReadMeViewerScreen* viewer = Viewer();
        viewer->activateWindow();
        QWidget* link = ViewerControl(QStringLiteral("cmdURL"));
        while (viewer->focusWidget() != link) {
            QWidget* before = viewer->focusWidget();
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY(viewer->focusWidget() != before);
        }
        QTest::keyClick(link, Qt::Key_Return);
        QCOMPARE(fixture_->TakeWebTargets(), QStringList { target });
    }

    void viewerRefusesEveryCloseButItsBack()
    {
        QVERIFY(test::Pick(List(QStringLiteral("cboGuidelines")), QStringLiteral("About WBGT")));
        fixture_->Settle();
        ReadMeViewerScreen* viewer = Viewer();
        QVERIFY(!viewer->close()); // the close box
        fixture_->Registry().Show(form::kAirportData);
        test::Click(fixture_->Control<QPushButton>(form::kAirportData, QStringLiteral("cmdHome")));
        fixture_->Settle();
        QCOMPARE(Viewer(), viewer);
        test::Click(Selector(QStringLiteral("cmdDirectory")));
        test::Click(fixture_->Control<QPushButton>(form::kDirectory, QStringLiteral("cmdBack")));
        fixture_->Settle();
        QCOMPARE(Viewer(), viewer);
        QVERIFY(!fixture_->IsLoaded(form::kDirectory));

        // The selector's Exit leaves it open; its Back (no locator) loads the Directory anew.
        test::Click(Selector(QStringLiteral("cmdExit")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kReadMeViewer });
        QCOMPARE(fixture_->ProgramEnds(), 0);
        test::Click(qobject_cast<QPushButton*>(ViewerControl(kBack)));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kDirectory });
        QVERIFY(fixture_->IsVisible(form::kDirectory));
        QCOMPARE(List(QStringLiteral("cboGuidelines"))->Text(), QStringLiteral("Choose Guideline"));
        QCOMPARE(fixture_->ProgramEnds(), 0);
    }

    void backShowsTheScreenOfTheLocator_data()
    {
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("shown"); // "" for none
        QTest::newRow("selector") << locator::kChooseSport << form::kChooseSport;
        QTest::newRow("heat index to WBGT") << locator::kAirportHICalc << form::kAirportHICalc;
        QTest::newRow("NWS heat index") << locator::kHeatIndex << form::kHeatIndex;
        QTest::newRow("dew point") << locator::kDPtoWBGT << form::kDPtoWBGT;
        QTest::newRow("event safety") << locator::kEventSafety << form::kEventSafety;
        QTest::newRow("empty: the Directory") << QString() << form::kDirectory;
        QTest::newRow("letter case counts") << QStringLiteral("event safety") << QString();
        QTest::newRow("unknown") << QStringLiteral("Somewhere") << QString();
    }

    void backShowsTheScreenOfTheLocator()
    {
        QFETCH(QString, locator);
        QFETCH(QString, shown);
        // Only the viewer open: whatever Back shows is loaded by it.
        test::Click(Selector(QStringLiteral("cmdIntroduction")));
        test::Click(Selector(QStringLiteral("cmdExit")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kReadMeViewer });
        ReadMeViewerScreen::Open({ doc::kAboutWbgt, locator, ViewerLinks::None });

        test::Click(qobject_cast<QPushButton*>(ViewerControl(kBack)));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        if (shown.isEmpty()) {
            QCOMPARE(fixture_->Registry().LoadedNames(), QStringList());
            QCOMPARE(fixture_->ProgramEnds(), 1);
        } else {
            QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { shown });
            QVERIFY(fixture_->IsVisible(shown));
        }
    }

    void aLaterOpenerKeepsTheLocatorItDoesNotSet()
    {
        test::Click(Selector(QStringLiteral("cmdIntroduction")));
        QVERIFY(test::Pick(
            List(QStringLiteral("cboReferences")), QStringLiteral("General Bibliography")));
        fixture_->Settle();
        QCOMPARE(Viewer()->ReturnLocator(), locator::kChooseSport);
        QCOMPARE(test::ShownDocument(Viewer()->Pane()), QStringLiteral("Bibliography"));
    }

    void missingDocumentIsNamedAndThePaneKeepsItsDocument()
    {
        QVERIFY(test::Pick(List(QStringLiteral("cboGuidelines")), QStringLiteral("About WBGT")));
        fixture_->RemoveDocument(doc::kAcsm);
        QVERIFY(test::Pick(
            List(QStringLiteral("cboGuidelines")), QStringLiteral("Am. College of Sports Med")));
        fixture_->Settle();
        const QStringList messages = fixture_->TakeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("ACSMGuidelines.rtf")),
            qPrintable(messages.first()));
        QCOMPARE(test::ShownDocument(Viewer()->Pane()), QStringLiteral("AboutWBGT"));
    }

    void listsTakeNoTypingArrowsBrowseAndEnterOpens()
    {
        DropDownBox* references = List(QStringLiteral("cboReferences"));
        references->setFocus();
        QTest::keyClicks(references->lineEdit(), QStringLiteral("Contact"));
        QTest::keyClick(references->lineEdit(), Qt::Key_Delete);
        QCOMPARE(references->Text(), QStringLiteral("Choose Reference or Contact"));
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));

        // The arrow keys browse: the entry reached shows, and nothing opens until Enter.
        QTest::keyClick(references, Qt::Key_Down);
        QTest::keyClick(references, Qt::Key_Down);
        QTest::keyClick(references, Qt::Key_Up);
        fixture_->Settle();
        QCOMPARE(references->Text(), QStringLiteral("Temperature Definitions"));
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QTest::keyClick(references, Qt::Key_Return);
        fixture_->Settle();
        QCOMPARE(test::ShownDocument(Viewer()->Pane()), QStringLiteral("Temperature Definitions"));

        // The calculator list passes only the numeric keys, none of which picks an entry.
        DropDownBox* calculators = List(QStringLiteral("cboChoose_Calculator"));
        QTest::keyClicks(calculators, QStringLiteral("Ind1"));
        QCOMPARE(calculators->Text(), QStringLiteral("Choose Calculator"));
    }

    void arrowsBrowseTheCalculatorListAndEnterOpens_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("opened"); // the screen Enter opens
        QTest::newRow("down twice")
            << QList<int> { Qt::Key_Down, Qt::Key_Down }
            << QStringLiteral("Dew Point to WBGT Calculator") << QString(form::kDPtoWBGT);
        QTest::newRow("end, then up") << QList<int> { Qt::Key_End, Qt::Key_Up }
                                      << QStringLiteral("Day Plan") << QString(form::kDayPlan);
        QTest::newRow("up stops at the first entry")
            << QList<int> { Qt::Key_Up, Qt::Key_Up } << QStringLiteral("Choose Calculator")
            << QString();
        QTest::newRow("page down stops at the last entry")
            << QList<int> { Qt::Key_PageDown, Qt::Key_PageDown } << QStringLiteral("Readings Log")
            << QString(form::kReadingsLog);
    }

    void arrowsBrowseTheCalculatorListAndEnterOpens()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, shown);
        QFETCH(QString, opened);
        DropDownBox* calculators = List(QStringLiteral("cboChoose_Calculator"));
        calculators->setFocus();
        const QStringList before = fixture_->Registry().LoadedNames();
        for (int key : keys)
            QTest::keyClick(calculators, Qt::Key(key));
        fixture_->Settle();
        QCOMPARE(calculators->Text(), shown);
        QCOMPARE(fixture_->Registry().LoadedNames(), before);

        QTest::keyClick(calculators, Qt::Key_Enter, Qt::KeypadModifier);
        fixture_->Settle();
        if (opened.isEmpty())
            QCOMPARE(fixture_->Registry().LoadedNames(), before);
        else
            QVERIFY(fixture_->IsVisible(opened));
    }

    void aMissingIntroductionLeavesNoViewerAndExitStillEnds()
    {
        fixture_->Registry().Close(form::kDirectory);
        fixture_->RemoveDocument(doc::kIntroduction);
        test::Click(Selector(QStringLiteral("cmdIntroduction")));
        fixture_->Settle();
        const QStringList messages = fixture_->TakeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("Intro to PYR.rtf")),
            qPrintable(messages.first()));
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));

        test::Click(Selector(QStringLiteral("cmdExit")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList());
        QCOMPARE(fixture_->ProgramEnds(), 1);
    }

    void aMissingDocumentKeepsTheCalculatorThatAskedForIt_data()
    {
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("document");
        QTest::newRow("heat index to WBGT")
            << QString(form::kAirportHICalc) << QStringLiteral("cmdReadMe")
            << QString(doc::kAirportHeatIndexToWbgt);
        QTest::newRow("NWS heat index") << QString(form::kHeatIndex) << QStringLiteral("cmdReadme")
                                        << QString(doc::kHeatIndexProblems);
        QTest::newRow("dew point") << QString(form::kDPtoWBGT) << QStringLiteral("cmdShowDPInfo")
                                   << QString(doc::kDewPointInfo);
    }

    void aMissingDocumentKeepsTheCalculatorThatAskedForIt()
    {
        QFETCH(QString, calculator);
        QFETCH(QString, button);
        QFETCH(QString, document);
        fixture_->Registry().Show(calculator);
        fixture_->RemoveDocument(document);
        auto* read = fixture_->Control<QPushButton>(calculator, button);
        QVERIFY2(read != nullptr, qPrintable(button));
        test::Click(read);
        fixture_->Settle();
        QCOMPARE(fixture_->TakeMessages().size(), 1);
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QVERIFY(fixture_->IsVisible(calculator));
    }

    void linkButtonsNeverCoverOneAnother_data()
    {
        QTest::addColumn<QList<int>>("openings"); // ViewerLinks of each opener, in order
        QTest::addColumn<bool>("asDesigned"); // every shown button stands where designed
        const auto links = [](std::initializer_list<ViewerLinks> sets) {
            QList<int> list;
            for (ViewerLinks set : sets)
                list << int(set);
            return list;
        };
        QTest::newRow("NATA alone") << links({ ViewerLinks::Nata }) << true;
        QTest::newRow("contact alone") << links({ ViewerLinks::Contact }) << true;
        QTest::newRow("event safety alone") << links({ ViewerLinks::EventSafety }) << true;
        QTest::newRow("NATA, then event safety")
            << links({ ViewerLinks::Nata, ViewerLinks::EventSafety }) << false;
        QTest::newRow("contact, then event safety")
            << links({ ViewerLinks::Contact, ViewerLinks::EventSafety }) << false;
        QTest::newRow("all three sets")
            << links({ ViewerLinks::Australia, ViewerLinks::Contact, ViewerLinks::EventSafety })
            << false;
    }

    void linkButtonsNeverCoverOneAnother()
    {
        QFETCH(QList<int>, openings);
        QFETCH(bool, asDesigned);
        ReadMeViewerScreen* viewer = nullptr;
        QHash<QString, QRect> designed;
        for (int links : openings) {
            viewer = ReadMeViewerScreen::Open({ doc::kAboutWbgt, {}, ViewerLinks(links) });
            QVERIFY(viewer != nullptr);
            if (designed.isEmpty()) {
                for (QWidget* control : viewer->findChildren<QWidget*>())
                    designed.insert(control->objectName(), control->geometry());
            }
        }
        fixture_->Settle();

        QList<QWidget*> shown;
        for (const QString& name : kLinkControls + QStringList { kBack }) {
            QWidget* control = ViewerControl(name);
            if (control->isVisibleTo(viewer))
                shown << control;
        }
        const QRect window = viewer->rect();
        const QRect pane = viewer->Pane()->geometry();
        bool allAsDesigned = true;
        for (int i = 0; i < shown.size(); ++i) {
            const QRect place = shown[i]->geometry();
            QVERIFY2(window.contains(place), qPrintable(shown[i]->objectName()));
            QVERIFY2(!place.intersects(pane), qPrintable(shown[i]->objectName()));
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!place.intersects(shown[j]->geometry()),
                    qPrintable(shown[i]->objectName() + QStringLiteral(" covers ")
                        + shown[j]->objectName()));
            if (!shown[i]->objectName().startsWith(QStringLiteral("txt")))
                allAsDesigned = allAsDesigned && place == designed.value(shown[i]->objectName());
        }
        QCOMPARE(allAsDesigned, asDesigned);
        QCOMPARE(pane == designed.value(viewer->Pane()->objectName()), asDesigned);
    }

    void backToSelectorClosesItsListButNotTheEventSafetyScreen()
    {
        // Every screen the lists deal with open, so that one Back's list left off would stay
        // open; all but the viewer in use, which refuses (above), and the About screen, which only
        // its own Back closes and which is never open beside the Directory (only the start-up
        // screen opens it, and the start-up screen is gone once the selector is open).
        fixture_->Registry().Show(form::kEventSafety);
        fixture_->ShowEach(test::kListedScreens, { form::kReadMeViewer, form::kAbout });
        test::Click(fixture_->Control<QPushButton>(form::kDirectory, QStringLiteral("cmdBack")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(),
            (QStringList { form::kChooseSport, form::kEventSafety }));
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
    }

    void catalogueHoldsTheFiftyTwoDocuments()
    {
        const QStringList names = CatalogueDocumentNames();
        QCOMPARE(names.size(), 52);
        const QSet<QString> catalogue(names.begin(), names.end());
        for (const QString& name : names)
            QVERIFY2(name.startsWith(QLatin1Char('\\')) && name.endsWith(QStringLiteral(".rtf")),
                qPrintable(name));

        // The shipped documents beside the program are exactly these.
        QDir folder(QCoreApplication::applicationDirPath());
        QSet<QString> shipped;
        for (const QString& file : folder.entryList({ QStringLiteral("*.rtf") }, QDir::Files))
            shipped.insert(QLatin1Char('\\') + file);
        QCOMPARE(shipped, catalogue);

        // Every document the engine can choose is in it.
        for (const Sport sport : { Sport::Football, Sport::Soccer, Sport::Tennis,
                 Sport::DistanceRunning, Sport::Baseball }) {
            for (const WeatherSource source : { WeatherSource::AirportData,
                     WeatherSource::SlingPsychrometer, WeatherSource::MannixDigitalPsychrometer }) {
                for (double wbgt = 50; wbgt <= 110; wbgt += 0.5) {
                    for (const HazardLevel hazard : { 1, 2, 3, 4, 5 }) {
                        for (const std::string& chosen :
                            ChooseGuidance(sport, source, hazard, wbgt, wbgt + 5))
                            QVERIFY2(
                                catalogue.contains(QString::fromStdString(chosen)), chosen.c_str());
                    }
                }
            }
        }
        for (int total = 0; total <= 120; ++total) {
            EventRiskPoints points;
            for (EventRiskFactor factor : kEventRiskFactors)
                points.Set(factor, "0");
            points.Set(EventRiskFactor::WBGT, std::to_string(total));
            if (const auto chosen = ScoreEventRisk(points).document)
                QVERIFY2(catalogue.contains(QString::fromStdString(*chosen)), chosen->c_str());
        }
    }

private:
    QPushButton* Selector(const QString& name) const
    {
        return fixture_->Control<QPushButton>(form::kChooseSport, name);
    }
    DropDownBox* List(const QString& name) const
    {
        return fixture_->Control<DropDownBox>(form::kDirectory, name);
    }
    ReadMeViewerScreen* Viewer() const
    {
        return qobject_cast<ReadMeViewerScreen*>(fixture_->Find(form::kReadMeViewer));
    }
    QWidget* ViewerControl(const QString& name) const
    {
        return fixture_->Control(form::kReadMeViewer, name);
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(ViewerDirectoryTest)
#include "viewer_directory_test.moc"
