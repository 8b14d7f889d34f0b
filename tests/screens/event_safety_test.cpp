// The event safety calculator, opened from the Directory and driven as an organiser does: choices
// picked from the lists, Calculate, Reset, the two explanations in the viewer, Back; and the
// screen outliving every other screen's close list.

#include "models/event_risk.h"
#include "models/messages.h"
#include "platform/hazard_banner.h"
#include "screen_fixture.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

namespace {

const QString kMark = QStringLiteral("Readings changed: press Calculate");

bool IsFaded(QWidget* control) { return StalePaintedPart(*control)->graphicsEffect() != nullptr; }

// The point-bearing rows after the temperature, in the screen's order.
const QStringList kLaterRows { QStringLiteral("Duration"), QStringLiteral("Intensity"),
    QStringLiteral("Acclimatization"), QStringLiteral("Ability"), QStringLiteral("Age"),
    QStringLiteral("Drinks"), QStringLiteral("Time"), QStringLiteral("Surface"),
    QStringLiteral("Venue"), QStringLiteral("Medical") };

const QStringList kAllRows = QStringList { QStringLiteral("WBGT"), QStringLiteral("Dry_Bulb") }
    + kLaterRows + QStringList { QStringLiteral("Other") };

// One choice per point-bearing factor: the temperature first (WBGT or air), then kLaterRows.
struct Choices {
    QString temperatureRow; // "WBGT" or "Dry_Bulb"
    QStringList choices;
};

Choices Wbgt(std::initializer_list<const char*> choices)
{
    Choices made { QStringLiteral("WBGT"), {} };
    for (const char* choice : choices)
        made.choices << QString::fromUtf8(choice);
    return made;
}

Choices AirTemperature(std::initializer_list<const char*> choices)
{
    Choices made = Wbgt(choices);
    made.temperatureRow = QStringLiteral("Dry_Bulb");
    return made;
}

// The choices of the 56-point example.
Choices FiftySix()
{
    return Wbgt({ "23 to 27", "60 to 120", "Moderate pace throughout",
        "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", "25 to 35",
        "9 am to 12 noon", "Grass", "Outdoors", "None" });
}

// kAllRows is in the engine's factor order.
EventRiskFactor FactorOf(const QString& row)
{
    return kEventRiskFactors.at(static_cast<std::size_t>(kAllRows.indexOf(row)));
}

// What the engine makes of the choices, independently of the screen.
EventRiskResult EngineResult(const Choices& choices)
{
    EventRiskPoints points;
    const QStringList rows = QStringList { choices.temperatureRow } + kLaterRows;
    for (int i = 0; i < rows.size(); ++i) {
        const EventRiskFactor factor = FactorOf(rows.at(i));
        points.Set(factor, LookUpRiskPoints(factor, choices.choices.at(i).toStdString()).value());
    }
    return ScoreEventRisk(points);
}

// A recommendation document as the fixture pane shows it: its file name without "\" and ".rtf".
QString Shown(const std::string& document)
{
    QString name = QString::fromStdString(document);
    return name.mid(1, name.size() - 5);
}

} // namespace

Q_DECLARE_METATYPE(Choices)

class EventSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = ScreenFixture::AtDirectory();
        OpenFromDirectory();
        QVERIFY(fixture_->IsVisible(form::kEventSafety));
    }
    void cleanup() { fixture_.reset(); }

    void opensFreshWithTheEngineChoices()
    {
        QCOMPARE(fixture_->Find(form::kEventSafety)->windowTitle(),
            QStringLiteral("Event Safety Calculator - Sports Medicine Australia (SA Branch) - "
                           "Non-Desert Version*"));
        VerifyFresh();
        for (const QString& row : kAllRows) {
            QStringList engine;
            for (const RiskChoice& choice : RiskChoices(FactorOf(row)))
                engine << QString::fromUtf8(choice.text.data(), qsizetype(choice.text.size()));
            DropDownBox* list = List(row);
            QStringList shown;
            for (int i = 0; i < list->ItemCount(); ++i)
                shown << list->ItemText(i);
            QCOMPARE(shown, engine);
        }
        QVERIFY(!Calculator()->Control(QStringLiteral("txt_Other")));
    }

    // Every choice of every row writes its own points into its own box, and no other box.
    void everyChoiceShowsItsPoints_data()
    {
        QTest::addColumn<QString>("row");
        for (const QString& row : kAllRows)
            QTest::newRow(qPrintable(row)) << row;
    }

    void everyChoiceShowsItsPoints()
    {
        QFETCH(QString, row);
        const EventRiskFactor factor = FactorOf(row);
        for (const RiskChoice& choice : RiskChoices(factor)) {
            const QString text
                = QString::fromUtf8(choice.text.data(), qsizetype(choice.text.size()));
            QVERIFY2(test::Pick(List(row), text), qPrintable(text));
            for (const QString& other : kAllRows) {
                if (other == QStringLiteral("Other"))
                    continue;
                const QString expected = other == row
                    ? QString::fromUtf8(choice.points.data(), qsizetype(choice.points.size()))
                    : QString();
                QCOMPARE(Box(other), expected);
            }
        }
        if (row == QStringLiteral("Medical"))
            QCOMPARE(Box(row), QStringLiteral("X")); // what the user sees for a condition
        QCOMPARE(Box(QStringLiteral("Total")), QString());
        QCOMPARE(fixture_->TakeMessages(), QStringList());
    }

    void totalsAndDocuments_data()
    {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("document");

        QTest::newRow("every lowest choice: 18")
            << Wbgt({ "<23°C", "<30", "Easy pace throughout", "Used to hot weather conditions",
                   "Elite fitness levels", "18 to 30", "<15", "Before 9 am", "Water",
                   "Indoor air conditioning", "None" })
            << QStringLiteral(" 18") << QStringLiteral("Risk Score 55 and below recommendation");
        QTest::newRow("every highest choice: 98")
            << Wbgt({ ">= 30°C", ">120", "Sustained effort throughout",
                   "Used to cool/cold conditions", "Low fitness levels", "Over 40", ">45",
                   "12 noon to 4 pm", "Asphalt", "Outdoors", "None" })
            << QStringLiteral(" 98") << QStringLiteral("Risk Score  75 recommendation");
        QTest::newRow("56 opens the 56-65 band")
            << FiftySix() << QStringLiteral(" 56")
            << QStringLiteral("Risk Score 56-65 recommendation");
        QTest::newRow("55 stays below it")
            << Wbgt({ "23 to 27", "60 to 120", "Moderate pace throughout",
                   "Used to warm weather conditions", "Moderate fitness levels", "18 to 30",
                   "25 to 35", "9 am to 12 noon", "Water", "Outdoors", "None" })
            << QStringLiteral(" 55") << QStringLiteral("Risk Score 55 and below recommendation");
        QTest::newRow("66 opens the 66-74 band")
            << Wbgt({ "28 to 29", "30 to 60", "Moderate pace throughout",
                   "Used to warm weather conditions", "Moderate fitness levels", "13 to 17",
                   "25 to 35", "12 noon to 4 pm", "Grass", "Outdoors", "None" })
            << QStringLiteral(" 66") << QStringLiteral("Risk Score 66-74 recommendation");
        QTest::newRow("65 stays below it")
            << Wbgt({ "28 to 29", "30 to 60", "Moderate pace throughout",
                   "Used to warm weather conditions", "Moderate fitness levels", "13 to 17",
                   "25 to 35", "12 noon to 4 pm", "Water", "Outdoors", "None" })
            << QStringLiteral(" 65") << QStringLiteral("Risk Score 56-65 recommendation");
        QTest::newRow("75 opens the top band")
            << Wbgt({ ">= 30°C", "60 to 120", "Moderate pace throughout",
                   "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", ">45",
                   "12 noon to 4 pm", "Grass", "Outdoors", "None" })
            << QStringLiteral(" 75") << QStringLiteral("Risk Score  75 recommendation");
        QTest::newRow("74 stays below it")
            << Wbgt({ ">= 30°C", "60 to 120", "Moderate pace throughout",
                   "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", ">45",
                   "12 noon to 4 pm", "Water", "Outdoors", "None" })
            << QStringLiteral(" 74") << QStringLiteral("Risk Score 66-74 recommendation");
        QTest::newRow("air temperature >= 33 counts as WBGT >= 30")
            << AirTemperature({ ">= 33°C", "60 to 120", "Moderate pace throughout",
                   "Used to warm weather conditions", "Moderate fitness levels", "18 to 30", ">45",
                   "12 noon to 4 pm", "Grass", "Outdoors", "None" })
            << QStringLiteral(" 75") << QStringLiteral("Risk Score  75 recommendation");
        QTest::newRow(
            "good fitness scores as moderate, under 13 as over 40, after dark as before 9")
            << Wbgt({ "23 to 27", "60 to 120", "Moderate pace throughout",
                   "Used to warm weather conditions", "Good fitness level", "Under 13", "25 to 35",
                   "After dark", "Grass", "Outdoors", "None" })
            << QStringLiteral(" 59") << QStringLiteral("Risk Score 56-65 recommendation");
        QTest::newRow("air temperature, middle choices")
            << AirTemperature({ "24 to 29", "30 to 60", "Moderate pace, breaks in intensity",
                   "Used to warm weather conditions", "Elite fitness levels", "30 to 40",
                   "15 to 25", "4 pm to sunset", "Boards", "Indoor no air conditioning", "None" })
            << QStringLiteral(" 47") << QStringLiteral("Risk Score 55 and below recommendation");
        QTest::newRow("synthetic surface, 30 to 32")
            << AirTemperature({ "30 to 32", ">120", "Sustained effort with some breaks",
                   "Used to cool/cold conditions", "Low fitness levels", "Over 40", "35 to 45",
                   "12 noon to 4 pm", "Synthetic surface", "Outdoors", "None" })
            << QStringLiteral(" 86") << QStringLiteral("Risk Score  75 recommendation");
    }

    void totalsAndDocuments()
    {
        QFETCH(Choices, choices);
        QFETCH(QString, total);
        QFETCH(QString, document);

        PickAll(choices);
        QVERIFY(test::Pick(
            List(QStringLiteral("Other")), QStringLiteral("Shade available during breaks?")));
        Calculate();
        QCOMPARE(fixture_->TakeMessages(), QStringList());
        QCOMPARE(Box(QStringLiteral("Total")), total);
        QCOMPARE(ShownDocument(), document);

        const EventRiskResult engine = EngineResult(choices);
        QCOMPARE(Box(QStringLiteral("Total")), QString::fromStdString(engine.totalText));
        QCOMPARE(ShownDocument(), Shown(engine.document.value()));
    }

    void calculateStopsAtTheFirstMissingFactor_data()
    {
        QTest::addColumn<QString>("missing"); // the row left unchosen; "temperature": both
        QTest::addColumn<QString>("message");
        QTest::newRow("temperature")
            << QStringLiteral("temperature") << QStringLiteral("Please add Temperature data.");
        const char* const messages[]
            = { "Please add Overall Length of Event data.", "Please add Individual Intensity data.",
                  "Please add Acclimatization data.", "Please add Ability of Individuals data.",
                  "Please add Age data.", "Please add Time Between Drinks data.",
                  "Please add Time of the Event data.", "Please add Surface data.",
                  "Please add Venue data.", "Please add Medical Conditions data." };
        for (int i = 0; i < kLaterRows.size(); ++i)
            QTest::newRow(qPrintable(kLaterRows.at(i)))
                << kLaterRows.at(i) << QString::fromLatin1(messages[i]);
    }

    // Every other factor chosen, one left out: its message, and nothing on screen changes.
    void calculateStopsAtTheFirstMissingFactor()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);

        const Choices choices = FiftySix();
        const QStringList rows = QStringList { choices.temperatureRow } + kLaterRows;
        for (int i = 0; i < rows.size(); ++i) {
            const bool leftOut
                = rows.at(i) == missing || (missing == QStringLiteral("temperature") && i == 0);
            if (!leftOut)
                QVERIFY(test::Pick(List(rows.at(i)), choices.choices.at(i)));
        }
        fixture_->TakeMessages();
        const QStringList before = Snapshot();
        Calculate();
        QCOMPARE(fixture_->TakeMessages(), QStringList { message });
        QCOMPARE(Snapshot(), before);
    }

    void freshCalculateAsksForTheTemperature()
    {
        Calculate();
        QCOMPARE(fixture_->TakeMessages(),
            QStringList { QString::fromUtf8(message::kAddTemperature.data()) });
        VerifyFresh();
    }

    void temperatureRowsDisableEachOther_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<QString>("highest");
        QTest::newRow("WBGT first") << QStringLiteral("WBGT") << QStringLiteral("Dry_Bulb")
                                    << QStringLiteral("<23°C") << QStringLiteral(">= 30°C");
        QTest::newRow("air temperature first")
            << QStringLiteral("Dry_Bulb") << QStringLiteral("WBGT") << QStringLiteral("<24°C")
            << QStringLiteral(">= 33°C");
    }

    void temperatureRowsDisableEachOther()
    {
        QFETCH(QString, first);
        QFETCH(QString, other);
        QFETCH(QString, lowest);
        QFETCH(QString, highest);

        QVERIFY(test::Pick(List(first), lowest));
        QCOMPARE(Box(first), QStringLiteral("2"));
        QVERIFY(!List(other)->isEnabled());
        // A click on the shut list opens nothing.
        QTest::mouseClick(List(other), Qt::LeftButton);
        QVERIFY(!List(other)->view()->isVisible());
        QCOMPARE(Box(other), QString());

        // The chosen list can still be changed.
        QVERIFY(List(first)->isEnabled());
        QVERIFY(test::Pick(List(first), highest));
        QCOMPARE(Box(first), QStringLiteral("20"));

        // Reset opens both again, and then the other may be the one that counts.
        test::Click(Button(QStringLiteral("cmd_Reset")));
        QVERIFY(List(first)->isEnabled() && List(other)->isEnabled());
        QVERIFY(test::Pick(List(other), List(other)->ItemText(3)));
        QCOMPARE(Box(other), QStringLiteral("20"));
        QVERIFY(!List(first)->isEnabled());
    }

    void medicalConditionShowsItsDocumentWithNoTotal_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("earlierTotal");
        const QString high = QStringLiteral("High: Asthma, Diabetes, Pregnancy, *");
        const QString extreme = QStringLiteral("Extreme: Flu,Diarrhea,Drugs,Alcohol, *");
        QTest::newRow("high, first Calculate") << high << false;
        QTest::newRow("extreme, first Calculate") << extreme << false;
        QTest::newRow("high, after a total") << high << true;
        QTest::newRow("extreme, after a total") << extreme << true;
    }

    void medicalConditionShowsItsDocumentWithNoTotal()
    {
        QFETCH(QString, condition);
        QFETCH(bool, earlierTotal);

        PickAll(FiftySix());
        if (earlierTotal) {
            Calculate();
            QCOMPARE(Box(QStringLiteral("Total")), QStringLiteral(" 56"));
            QCOMPARE(ShownDocument(), QStringLiteral("Risk Score 56-65 recommendation"));
        }
        QVERIFY(test::Pick(List(QStringLiteral("Medical")), condition));
        QCOMPARE(Box(QStringLiteral("Medical")), QStringLiteral("X"));
        Calculate();
        QCOMPARE(fixture_->TakeMessages(), QStringList());
        QCOMPARE(ShownDocument(), QStringLiteral("Medical Conditions"));
        // No total of the earlier choices stays beside the medical document.
        QCOMPARE(Box(QStringLiteral("Total")), QString());

        // Back to "None": a total again, and its recommendation.
        QVERIFY(test::Pick(List(QStringLiteral("Medical")), QStringLiteral("None")));
        Calculate();
        QCOMPARE(Box(QStringLiteral("Total")), QStringLiteral(" 56"));
        QCOMPARE(ShownDocument(), QStringLiteral("Risk Score 56-65 recommendation"));
    }

    // As on the other calculators: a total no longer of the choices on screen stays readable,
    // faded and marked, until the next Calculate; the Other row's reminders carry no points.
    void aChangedFactorMarksTheTotalUntilCalculate()
    {
        PickAll(FiftySix());
        Calculate();
        QWidget* total = Calculator()->Control(QStringLiteral("txt_Total"));
        QWidget* pane = Calculator()->Control(QStringLiteral("txtGuidelines"));
        const auto* banner = Calculator()->Control<HazardBanner>(QStringLiteral("hazardBanner"));
        QVERIFY(banner != nullptr);
        QVERIFY(!banner->IsOutOfDate());
        QVERIFY(!IsFaded(total) && !IsFaded(pane));
        QVERIFY2(banner->ShownText().startsWith(QStringLiteral("Total risk points: 56\n")),
            qPrintable(banner->ShownText()));

        QVERIFY(test::Pick(
            List(QStringLiteral("Other")), QStringLiteral("Water freely available at venue?")));
        QVERIFY(!banner->IsOutOfDate());

        QVERIFY(test::Pick(List(QStringLiteral("Surface")), QStringLiteral("Asphalt")));
        QCOMPARE(Box(QStringLiteral("Total")), QStringLiteral(" 56"));
        QVERIFY(banner->IsOutOfDate());
        QVERIFY2(banner->ShownText().startsWith(kMark), qPrintable(banner->ShownText()));
        QVERIFY(IsFaded(total));
        QVERIFY(IsFaded(pane));
        QCOMPARE(total->accessibleDescription(), kMark);

        Calculate();
        QVERIFY(!banner->IsOutOfDate());
        QVERIFY(!IsFaded(total) && !IsFaded(pane));
        QCOMPARE(total->accessibleDescription(), QString());
        QVERIFY(Box(QStringLiteral("Total")) != QStringLiteral(" 56"));

        // After Reset nothing is left to mark.
        test::Click(Button(QStringLiteral("cmd_Reset")));
        QVERIFY(!banner->IsOutOfDate());
        QVERIFY(!IsFaded(total));
    }

    void resetRestoresTheFreshScreen()
    {
        PickAll(AirTemperature({ ">= 33°C", ">120", "Sustained effort throughout",
            "Used to cool/cold conditions", "Low fitness levels", "Over 40", ">45",
            "12 noon to 4 pm", "Asphalt", "Outdoors", "None" }));
        QVERIFY(test::Pick(
            List(QStringLiteral("Other")), QStringLiteral("Water freely available at venue?")));
        Calculate();
        QCOMPARE(Box(QStringLiteral("Total")), QStringLiteral(" 98"));

        test::Click(Button(QStringLiteral("cmd_Reset")));
        VerifyFresh();
        QCOMPARE(fixture_->TakeMessages(), QStringList());

        // The reset screen calculates as a fresh one does.
        Calculate();
        QCOMPARE(fixture_->TakeMessages(),
            QStringList { QStringLiteral("Please add Temperature data.") });
        PickAll(FiftySix());
        Calculate();
        QCOMPARE(Box(QStringLiteral("Total")), QStringLiteral(" 56"));
    }

    void otherRowAndTypingChangeNothing()
    {
        PickAll(FiftySix());
        const QStringList before = Snapshot();
        for (int i = 0; i < List(QStringLiteral("Other"))->ItemCount(); ++i) {
            QVERIFY(test::Pick(
                List(QStringLiteral("Other")), List(QStringLiteral("Other"))->ItemText(i)));
            QCOMPARE(Snapshot().mid(1), before.mid(1)); // all but the Other list itself
        }

        // Typing into any list is swallowed.
        for (const QString& row : kAllRows) {
            DropDownBox* list = List(row);
            const QString shown = list->Text();
            test::Type(list->lineEdit(), QStringLiteral("Grass 8x"));
            QTest::keyClick(list->lineEdit(), Qt::Key_Delete);
            QCOMPARE(list->Text(), shown);
        }
        Calculate();
        QCOMPARE(Box(QStringLiteral("Total")), QStringLiteral(" 56"));
    }

    void missingRecommendationIsNamedAndEmptiesThePane()
    {
        PickAll(FiftySix());
        Calculate();
        QCOMPARE(ShownDocument(), QStringLiteral("Risk Score 56-65 recommendation"));
        fixture_->RemoveDocument(QStringLiteral("\\Medical Conditions.rtf"));
        QVERIFY(test::Pick(List(QStringLiteral("Medical")),
            QStringLiteral("High: Asthma, Diabetes, Pregnancy, *")));
        Calculate();
        const QStringList messages = fixture_->TakeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("Medical Conditions.rtf")),
            qPrintable(messages.first()));
        QCOMPARE(ShownDocument(), QString());
        QCOMPARE(Box(QStringLiteral("Total")), QString());
    }

    void explanationsOpenInTheViewerAndComeBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("document");
        QTest::newRow("*") << QStringLiteral("cmd_asterisk") << QStringLiteral("Asterisk");
        QTest::newRow("View Full SMA Guidelines")
            << QStringLiteral("cmd_SMA_Guidelines")
            << QStringLiteral("Sports Medicine Australia - hot weather guidelines score4");
    }

    void explanationsOpenInTheViewerAndComeBack()
    {
        QFETCH(QString, button);
        QFETCH(QString, document);

        PickAll(FiftySix());
        QVERIFY(test::Pick(
            List(QStringLiteral("Other")), QStringLiteral("Individual body fat of participants?")));
        Calculate();
        const QStringList before = Snapshot();

        test::Click(Button(button));
        fixture_->Settle();
        auto* viewer = qobject_cast<ReadMeViewerScreen*>(fixture_->Find(form::kReadMeViewer));
        QVERIFY(viewer != nullptr && viewer->isVisible());
        QCOMPARE(test::ShownDocument(viewer->Pane()), document);
        QCOMPARE(viewer->ReturnLocator(), locator::kEventSafety);
        QCOMPARE(viewer->Pane()->SelStart(), 0);
        QCOMPARE(viewer->focusWidget(),
            fixture_->Control(form::kReadMeViewer, QStringLiteral("cmdBackfromReadme")));
        const QStringList shownLinks { QStringLiteral("txtWebLinks"), QStringLiteral("cmdCorvane"),
            QStringLiteral("cmdSMA"), QStringLiteral("cmdBOM") };
        for (const char* link : { "txtWebLinks", "cmdCorvane", "cmdSMA", "cmdBOM", "cmd_Send_email",
                 "cmdURL", "cmd_Go_Downloads" }) {
            const QString name = QString::fromLatin1(link);
            QCOMPARE(fixture_->Control(form::kReadMeViewer, name)->isVisibleTo(viewer),
                shownLinks.contains(name));
        }
        // Behind the viewer the screen is open and as it was.
        QVERIFY(fixture_->IsVisible(form::kEventSafety));
        QCOMPARE(Snapshot(), before);

        test::Click(fixture_->Control<QPushButton>(
            form::kReadMeViewer, QStringLiteral("cmdBackfromReadme")));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kReadMeViewer));
        QVERIFY(fixture_->IsVisible(form::kEventSafety));
        QCOMPARE(Snapshot(), before);
        QCOMPARE(fixture_->TakeMessages(), QStringList());
    }

    void survivesEveryOtherCloseList_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("selector's Exit") << QStringLiteral("exit");
        QTest::newRow("Home on a field calculator") << QStringLiteral("home");
        QTest::newRow("Directory's Back to Sport Selector") << QStringLiteral("directory back");
    }

    void survivesEveryOtherCloseList()
    {
        QFETCH(QString, step);

        PickAll(FiftySix());
        Calculate();
        const QStringList before = Snapshot();
        Screen* screen = Calculator();

        if (step == QStringLiteral("exit")) {
            test::Click(
                fixture_->Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdExit")));
        } else if (step == QStringLiteral("home")) {
            fixture_->Registry().Show(form::kAirportData);
            test::Click(
                fixture_->Control<QPushButton>(form::kAirportData, QStringLiteral("cmdHome")));
        } else {
            test::Click(
                fixture_->Control<QPushButton>(form::kDirectory, QStringLiteral("cmdBack")));
        }
        fixture_->Settle();
        QVERIFY(fixture_->IsLoaded(form::kEventSafety));
        QCOMPARE(Calculator(), screen);
        QVERIFY(!fixture_->IsLoaded(form::kDirectory));
        QCOMPARE(Snapshot(), before);
        QCOMPARE(fixture_->ProgramEnds(), 0);

        // Its own Back closes it; after Exit nothing is left, and the program ends.
        test::Click(Button(QStringLiteral("cmd_Back_to_Directory")));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kEventSafety));
        QCOMPARE(fixture_->ProgramEnds(), step == QStringLiteral("exit") ? 1 : 0);
    }

    void directoryShowsTheSameScreenAgain()
    {
        PickAll(FiftySix());
        Calculate();
        const QStringList before = Snapshot();
        Screen* screen = Calculator();
        fixture_->Registry().Show(form::kDirectory);
        OpenFromDirectory();
        QCOMPARE(Calculator(), screen);
        QVERIFY(fixture_->IsVisible(form::kEventSafety));
        QCOMPARE(Snapshot(), before);
    }

    void backClosesTheScreenAndTheNextOpeningIsFresh()
    {
        PickAll(FiftySix());
        Calculate();
        test::Click(Button(QStringLiteral("cmd_Back_to_Directory")));
        fixture_->Settle();
        QVERIFY(!fixture_->IsLoaded(form::kEventSafety));
        QVERIFY(fixture_->IsVisible(form::kDirectory));
        QCOMPARE(fixture_->Registry().LoadedNames(),
            (QStringList { form::kChooseSport, form::kDirectory }));

        OpenFromDirectory();
        QVERIFY(fixture_->IsVisible(form::kEventSafety));
        VerifyFresh();
    }

private:
    Screen* Calculator() const { return fixture_->Find(form::kEventSafety); }
    DropDownBox* List(const QString& row) const
    {
        return fixture_->Control<DropDownBox>(form::kEventSafety, QStringLiteral("cbo_") + row);
    }
    // The points box of a row, or "Total" for the total box.
    QString Box(const QString& row) const
    {
        return fixture_->Text(form::kEventSafety, QStringLiteral("txt_") + row);
    }
    QPushButton* Button(const QString& name) const
    {
        return fixture_->Control<QPushButton>(form::kEventSafety, name);
    }
    QString ShownDocument() const
    {
        return test::ShownDocument(
            fixture_->Control<RichTextPane>(form::kEventSafety, QStringLiteral("txtGuidelines")));
    }

    void OpenFromDirectory()
    {
        auto* calculators = fixture_->Control<DropDownBox>(
            form::kDirectory, QStringLiteral("cboChoose_Calculator"));
        QVERIFY(test::Pick(calculators, QStringLiteral("Event Safety Calculator")));
        fixture_->Settle();
    }

    void PickAll(const Choices& choices)
    {
        const QStringList rows = QStringList { choices.temperatureRow } + kLaterRows;
        QCOMPARE(choices.choices.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(test::Pick(List(rows.at(i)), choices.choices.at(i)),
                qPrintable(choices.choices.at(i)));
    }

    void Calculate() { test::Click(Button(QStringLiteral("cmd_Calculate"))); }

    // Everything the screen shows, one line per control: lists with their entry and whether they
    // open, points boxes, the total and the pane's document. The Other list comes first.
    QStringList Snapshot() const
    {
        QStringList lines;
        QStringList rows = kAllRows;
        rows.move(rows.indexOf(QStringLiteral("Other")), 0);
        for (const QString& row : rows) {
            const DropDownBox* list = List(row);
            lines << QStringLiteral("%1: %2 [%3] %4")
                         .arg(row, list->Text())
                         .arg(list->ListIndex())
                         .arg(list->isEnabled() ? QStringLiteral("open") : QStringLiteral("shut"));
            if (row != QStringLiteral("Other"))
                lines << QStringLiteral("points %1: %2").arg(row, Box(row));
        }
        lines << QStringLiteral("total: ") + Box(QStringLiteral("Total"));
        lines << QStringLiteral("pane: ") + ShownDocument();
        return lines;
    }

    void VerifyFresh() const
    {
        for (const QString& row : kAllRows) {
            QCOMPARE(List(row)->Text(), QString());
            QCOMPARE(List(row)->ListIndex(), -1);
            QVERIFY(List(row)->isEnabled());
            if (row != QStringLiteral("Other"))
                QCOMPARE(Box(row), QString());
        }
        QCOMPARE(Box(QStringLiteral("Total")), QString());
        QCOMPARE(
            fixture_->Control<RichTextPane>(form::kEventSafety, QStringLiteral("txtGuidelines"))
                ->Text(),
            QString());
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(EventSafetyTest)
#include "event_safety_test.moc"
