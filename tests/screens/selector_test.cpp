// The selector: which calculator Go To Calculator opens with which sport, Reset, Introduction,
// Directory, and Exit with the screens that stay open.

#include "screen_fixture.h"
#include "screens/choose_sport_screen.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/form_names.h"

#include <QPushButton>
#include <QTest>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

class SelectorTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = ScreenFixture::AtSelector(); }
    void cleanup() { fixture_.reset(); }

    void goToCalculatorOpensTheFirstSelectedPair_data()
    {
        QTest::addColumn<QString>("source"); // option clicked, "" for none
        QTest::addColumn<QString>("sport");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sportText");

        const QString mannix = QStringLiteral("OptMannixDigital");
        const QString airport = QStringLiteral("OptAirportData");
        const QString sling = QStringLiteral("OptSlingPsychrometer");
        const struct {
            const char* sportOption;
            const char* sportText;
        } sports[] = {
            { "OptFootball", "Football" },
            { "OptSoccer", "Soccer" },
            { "OptTennis", "Tennis" },
            { "OptDistanceRunning", "Distance Running" },
            { "OptBaseball", "Baseball" },
        };
        for (const auto& [sourceOption, formName] :
            { std::pair { mannix, form::kMannix }, std::pair { airport, form::kAirportData },
                std::pair { sling, form::kSlingPsychrometer } }) {
            for (const auto& sport : sports) {
                QTest::addRow("%s + %s", qPrintable(sourceOption), sport.sportOption)
                    << sourceOption << QString::fromLatin1(sport.sportOption) << formName
                    << QString::fromLatin1(sport.sportText);
            }
        }
        const QString football = QStringLiteral("Football");
        QTest::newRow("nothing selected falls back to sling and Football")
            << QString() << QString() << form::kSlingPsychrometer << football;
        QTest::newRow("a sport alone falls back to Football, not Tennis")
            << QString() << QStringLiteral("OptTennis") << form::kSlingPsychrometer << football;
        QTest::newRow("Airport Data alone falls back to sling")
            << airport << QString() << form::kSlingPsychrometer << football;
        QTest::newRow("the digital psychrometer alone falls back to sling")
            << mannix << QString() << form::kSlingPsychrometer << football;
    }

    void goToCalculatorOpensTheFirstSelectedPair()
    {
        QFETCH(QString, source);
        QFETCH(QString, sport);
        QFETCH(QString, shown);
        QFETCH(QString, sportText);

        ClickOption(source);
        ClickOption(sport);
        Click(QStringLiteral("cmdTableOfContents"));
        fixture_->Settle();

        QVERIFY(fixture_->IsVisible(shown));
        QCOMPARE(fixture_->Text(shown, QStringLiteral("txtSportName")), sportText);
        const QStringList calculators { form::kAirportData, form::kSlingPsychrometer,
            form::kMannix };
        for (const QString& other : calculators) {
            if (other != shown)
                QVERIFY2(!fixture_->IsVisible(other), qPrintable(other));
        }
        // Whatever opens, the digital psychrometer is loaded (hidden if not chosen) with its list
        // on the "Cloud Cover" prompt.
        auto* list
            = fixture_->Control<DropDownBox>(form::kMannix, QStringLiteral("cboCloud_Cover"));
        QVERIFY(list != nullptr);
        QCOMPARE(list->ListIndex(), 7);
        QCOMPARE(list->Text(), QStringLiteral("Cloud Cover"));
        // The selector stays open behind, its selection unchanged.
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
        if (!source.isEmpty())
            QVERIFY(Option(source)->Selected());
        if (!sport.isEmpty())
            QVERIFY(Option(sport)->Selected());
        QCOMPARE(fixture_->Messages(), QStringList());
    }

    void goToCalculatorAgainOverwritesOnlyTheSportBox()
    {
        ClickOption(QStringLiteral("OptMannixDigital"));
        ClickOption(QStringLiteral("OptSoccer"));
        Click(QStringLiteral("cmdTableOfContents"));
        Screen* mannix = fixture_->Find(form::kMannix);
        test::Type(mannix->Control<QLineEdit>(QStringLiteral("txtTempDB_C")), QStringLiteral("31"));
        QVERIFY(test::Pick(mannix->Control<DropDownBox>(QStringLiteral("cboCloud_Cover")),
            QStringLiteral("Sunny")));
        QCOMPARE(fixture_->Text(form::kMannix, QStringLiteral("txtSky")), QStringLiteral("2"));

        ClickOption(QStringLiteral("OptBaseball"));
        Click(QStringLiteral("cmdTableOfContents"));
        fixture_->Settle();

        QCOMPARE(fixture_->Find(form::kMannix), mannix); // the same screen, brought forward
        QCOMPARE(fixture_->Text(form::kMannix, QStringLiteral("txtSportName")),
            QStringLiteral("Baseball"));
        QCOMPARE(
            fixture_->Text(form::kMannix, QStringLiteral("txtTempDB_C")), QStringLiteral("31"));
        // The list is back on its prompt; the sky box keeps the earlier choice.
        QCOMPARE(mannix->Control<DropDownBox>(QStringLiteral("cboCloud_Cover"))->Text(),
            QStringLiteral("Cloud Cover"));
        QCOMPARE(fixture_->Text(form::kMannix, QStringLiteral("txtSky")), QStringLiteral("2"));
    }

    void resetClearsBothGroups()
    {
        ClickOption(QStringLiteral("OptDistanceRunning"));
        ClickOption(QStringLiteral("OptSlingPsychrometer"));
        Click(QStringLiteral("Clear"));
        for (const QString& name : AllOptions())
            QVERIFY2(!Option(name)->Selected(), qPrintable(name));
        // With nothing selected, Go To Calculator takes the fallback.
        Click(QStringLiteral("cmdTableOfContents"));
        QCOMPARE(fixture_->Text(form::kSlingPsychrometer, QStringLiteral("txtSportName")),
            QStringLiteral("Football"));
    }

    void theGroupsAreIndependentRadioGroups()
    {
        ClickOption(QStringLiteral("OptTennis"));
        ClickOption(QStringLiteral("OptAirportData"));
        ClickOption(QStringLiteral("OptSoccer"));
        QVERIFY(!Option(QStringLiteral("OptTennis"))->Selected());
        QVERIFY(Option(QStringLiteral("OptSoccer"))->Selected());
        QVERIFY(Option(QStringLiteral("OptAirportData"))->Selected());
    }

    void theFocusOrderFollowsTheDesign()
    {
        const QStringList order { QStringLiteral("OptFootball"), QStringLiteral("OptAirportData"),
            QStringLiteral("OptSoccer"), QStringLiteral("OptTennis"),
            QStringLiteral("OptDistanceRunning"), QStringLiteral("OptBaseball"),
            QStringLiteral("OptSlingPsychrometer"), QStringLiteral("OptMannixDigital"),
            QStringLiteral("cmdTableOfContents"), QStringLiteral("cmdExit"),
            QStringLiteral("Clear"), QStringLiteral("cmdDirectory"),
            QStringLiteral("cmdIntroduction") };
        Screen* selector = fixture_->Find(form::kChooseSport);
        QWidget* current = selector->Control<QWidget>(order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QWidget* next = current->nextInFocusChain();
            while (next != nullptr && next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QCOMPARE(next != nullptr ? next->objectName() : QString(), order.at(i));
            current = next;
        }
    }

    void theCloseBoxIsRefused()
    {
        Screen* selector = fixture_->Find(form::kChooseSport);
        QVERIFY(!selector->close());
        QVERIFY(!fixture_->Registry().Close(form::kChooseSport));
        fixture_->Settle();
        QCOMPARE(fixture_->Find(form::kChooseSport), selector);
        QVERIFY(selector->isVisible());
    }

    void introductionOpensTheViewerThatReturnsHere()
    {
        Click(QStringLiteral("cmdIntroduction"));
        fixture_->Settle();

        auto* viewer = qobject_cast<ReadMeViewerScreen*>(fixture_->Find(form::kReadMeViewer));
        QVERIFY(viewer != nullptr && viewer->isVisible());
        QCOMPARE(viewer->ReturnLocator(), QStringLiteral("ChooseSport"));
        QCOMPARE(test::ShownDocument(viewer->Pane()), QStringLiteral("Intro to PYR"));
        QCOMPARE(viewer->Pane()->SelStart(), 0);
        QCOMPARE(viewer->Pane()->SelLength(), 0);
        // The viewer does not indent its documents.
        QCOMPARE(viewer->Pane()->IndentLeftAt(0), 0);
        QCOMPARE(
            viewer->focusWidget(), viewer->Control<QWidget>(QStringLiteral("cmdBackfromReadme")));
        QVERIFY(fixture_->IsVisible(form::kChooseSport));

        // Its close box is refused; Back returns to the selector and closes the viewer.
        QVERIFY(!viewer->close());
        test::Click(viewer->Control<QPushButton>(QStringLiteral("cmdBackfromReadme")));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
        QCOMPARE(fixture_->ProgramEnds(), 0);
    }

    void directoryOpensAndTheSelectorStays()
    {
        Click(QStringLiteral("cmdDirectory"));
        fixture_->Settle();
        QVERIFY(fixture_->IsVisible(form::kDirectory));
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
    }

    void exitClosesEveryListedScreenAndEndsTheProgram()
    {
        ClickOption(QStringLiteral("OptAirportData"));
        ClickOption(QStringLiteral("OptFootball"));
        Click(QStringLiteral("cmdTableOfContents"));
        Click(QStringLiteral("cmdDirectory"));
        // Every other screen the lists deal with open, so that one Exit's list left off would
        // keep the program running; all but the viewer in use (below) and the About screen, which
        // only its own Back closes and which is never open beside the selector (only the start-up
        // screen opens it, and the start-up screen is gone once the selector is open).
        fixture_->ShowEach(test::kListedScreens, { form::kReadMeViewer, form::kAbout });
        fixture_->Settle();

        Click(QStringLiteral("cmdExit"));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList());
        QCOMPARE(fixture_->ProgramEnds(), 1);
    }

    // The Day Plan and the Readings Log, opened from the Directory, go with the calculators: left
    // open, they would keep the program running after Exit and stand beside the selector after
    // going home.
    void goingHomeOrExitClosesTheDayPlanAndTheReadingsLog_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("stay");
        QTest::addColumn<int>("programEnds");
        QTest::newRow("selector's Exit") << QStringLiteral("exit") << QStringList() << 1;
        QTest::newRow("Home on Airport Data")
            << QStringLiteral("home") << QStringList { form::kChooseSport } << 0;
        QTest::newRow("Directory's Back to Sport Selector")
            << QStringLiteral("directory back") << QStringList { form::kChooseSport } << 0;
    }

    void goingHomeOrExitClosesTheDayPlanAndTheReadingsLog()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, stay);
        QFETCH(int, programEnds);
        Click(QStringLiteral("cmdDirectory"));
        fixture_->ShowEach({ form::kAirportData, form::kDayPlan, form::kReadingsLog });
        fixture_->Settle();
        QVERIFY(fixture_->IsVisible(form::kDayPlan));
        QVERIFY(fixture_->IsVisible(form::kReadingsLog));

        if (step == QStringLiteral("exit"))
            Click(QStringLiteral("cmdExit"));
        else if (step == QStringLiteral("home"))
            test::Click(
                fixture_->Control<QPushButton>(form::kAirportData, QStringLiteral("cmdHome")));
        else
            test::Click(
                fixture_->Control<QPushButton>(form::kDirectory, QStringLiteral("cmdBack")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), stay);
        QCOMPARE(fixture_->ProgramEnds(), programEnds);
    }

    void exitLeavesAViewerInUseOpen()
    {
        Click(QStringLiteral("cmdIntroduction"));
        Click(QStringLiteral("cmdExit"));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kReadMeViewer });
        QCOMPARE(fixture_->ProgramEnds(), 0);

        // Its Back, with the locator "ChooseSport", shows a newly loaded selector.
        test::Click(fixture_->Control<QPushButton>(
            form::kReadMeViewer, QStringLiteral("cmdBackfromReadme")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kChooseSport });
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
        QCOMPARE(fixture_->ProgramEnds(), 0);
    }

    void exitLeavesTheEventSafetyScreenOpenUntilItCloses()
    {
        fixture_->Registry().Show(form::kEventSafety);
        Click(QStringLiteral("cmdExit"));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kEventSafety });
        QCOMPARE(fixture_->ProgramEnds(), 0);

        fixture_->Find(form::kEventSafety)->close(); // its title-bar close box
        fixture_->Settle();
        QCOMPARE(fixture_->ProgramEnds(), 1);
    }

private:
    static QStringList AllOptions()
    {
        return { QStringLiteral("OptFootball"), QStringLiteral("OptSoccer"),
            QStringLiteral("OptTennis"), QStringLiteral("OptDistanceRunning"),
            QStringLiteral("OptBaseball"), QStringLiteral("OptAirportData"),
            QStringLiteral("OptSlingPsychrometer"), QStringLiteral("OptMannixDigital") };
    }

    OptionButton* Option(const QString& name) const
    {
        return fixture_->Control<OptionButton>(form::kChooseSport, name);
    }

    void ClickOption(const QString& name)
    {
        if (!name.isEmpty())
            test::Click(Option(name));
    }

    void Click(const QString& button)
    {
        test::Click(fixture_->Control<QPushButton>(form::kChooseSport, button));
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(SelectorTest)
#include "selector_test.moc"
