// Loading, showing, closing and refusing screens, and when the program ends.

#include "platform/controls.h"
#include "platform/screen_registry.h"
#include "tests/platform/platform_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace pyrelle;

namespace {

// A screen with one box holding its design-time value, a switch that makes it refuse to close,
// and a button whose handler closes its own screen and then goes on.
class DemoScreen : public Screen {
    Q_OBJECT

public:
    explicit DemoScreen(const QString& name)
        : Screen(name)
    {
        SetUpWindow(WindowSpec(name, 3000, 2000));
        BuildControls(*this,
            {
                ctl::TextBox(
                    QStringLiteral("txtValue"), { 120, 120, 1500, 375 }, QStringLiteral("design")),
                ctl::Button(QStringLiteral("cmdSelfClose"), QStringLiteral("Close"),
                    { 120, 600, 1200, 375 }),
                ctl::Button(
                    QStringLiteral("cmdOK"), QStringLiteral("OK"), { 1440, 600, 1200, 375 }),
            });
        connect(Control<QPushButton>(QStringLiteral("cmdSelfClose")), &QPushButton::clicked, this,
            &DemoScreen::CloseSelf);
        connect(Control<QPushButton>(QStringLiteral("cmdOK")), &QPushButton::clicked, this,
            [this] { okPresses++; });
    }

    void OnLoad() override { loads++; }
    bool CanClose() override
    {
        closeRequests++;
        return !refuseClose;
    }

    QString Value() const { return Control<QLineEdit>(QStringLiteral("txtValue"))->text(); }
    void SetValue(const QString& text)
    {
        Control<QLineEdit>(QStringLiteral("txtValue"))->setText(text);
    }

    void CloseSelf()
    {
        screens::Close(FormName());
        // Still here, still ours to use: the handler runs on to its end.
        stepsAfterClose.append(Value());
        stillLoadedAfterClose = screens::IsLoaded(FormName());
    }

    int loads = 0;
    int closeRequests = 0;
    int okPresses = 0;
    bool refuseClose = false;
    bool stillLoadedAfterClose = true;
    QStringList stepsAfterClose;
};

// The registry of one test, with the end of the program counted instead of quitting.
struct Harness {
    test::PlatformFixture fixture;
    ScreenRegistry registry;
    int ends = 0;

    Harness()
    {
        for (const char* name : { "Demo", "Other", "Third" }) {
            const QString formName = QString::fromLatin1(name);
            registry.RegisterScreen(formName, [formName] { return new DemoScreen(formName); });
        }
        registry.SetEndOfProgram([this] { ends++; });
    }

    DemoScreen* Demo(const QString& name = QStringLiteral("Demo"))
    {
        return qobject_cast<DemoScreen*>(registry.Loaded(name));
    }

    // Lets closed screens go and the end-of-program check run, as the event loop would.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void firstUseLoadsHiddenAndOnce()
    {
        Harness h;
        QVERIFY(!h.registry.IsLoaded(QStringLiteral("Demo")));
        DemoScreen* demo = h.Demo();
        QVERIFY(demo != nullptr);
        QVERIFY(!demo->isVisible());
        QCOMPARE(demo->loads, 1);
        QCOMPARE(h.Demo(), demo);
        QCOMPARE(screens::Loaded<DemoScreen>(QStringLiteral("Demo")), demo);
        QCOMPARE(demo->loads, 1);
        QCOMPARE(h.registry.LoadedNames(), QStringList { QStringLiteral("Demo") });
    }

    void showOfVisibleScreenOnlyBringsItForward()
    {
        Harness h;
        Screen* shown = screens::Show(QStringLiteral("Demo"));
        QVERIFY(shown != nullptr && shown->isVisible());
        h.Demo()->SetValue(QStringLiteral("typed"));
        screens::Show(QStringLiteral("Other"));
        QCOMPARE(screens::Show(QStringLiteral("Demo")), shown);
        QCOMPARE(h.Demo()->Value(), QStringLiteral("typed"));
        QCOMPARE(h.Demo()->loads, 1);
    }

    void closeDestroysAndNextShowStartsFromDesignValues()
    {
        Harness h;
        screens::Show(QStringLiteral("Demo"));
        screens::Show(QStringLiteral("Other")); // keeps the program running
        QPointer<DemoScreen> first = h.Demo();
        first->SetValue(QStringLiteral("typed"));

        QVERIFY(screens::Close(QStringLiteral("Demo")));
        QVERIFY(!h.registry.IsLoaded(QStringLiteral("Demo")));
        QVERIFY(!first->isVisible());
        Harness::Settle();
        QVERIFY(first.isNull());

        DemoScreen* second = qobject_cast<DemoScreen*>(screens::Show(QStringLiteral("Demo")));
        QCOMPARE(second->Value(), QStringLiteral("design"));
        QCOMPARE(second->loads, 1);
        QCOMPARE(h.ends, 0);
    }

    void refusedCloseKeepsScreenAsItWas()
    {
        Harness h;
        screens::Show(QStringLiteral("Demo"));
        DemoScreen* demo = h.Demo();
        demo->SetValue(QStringLiteral("kept"));
        demo->refuseClose = true;

        QVERIFY(!screens::Close(QStringLiteral("Demo")));
        screens::CloseEach({ QStringLiteral("Other"), QStringLiteral("Demo") });
        QVERIFY(!demo->close()); // the title-bar close box
        Harness::Settle();

        QCOMPARE(h.Demo(), demo);
        QVERIFY(demo->isVisible());
        QCOMPARE(demo->Value(), QStringLiteral("kept"));
        QCOMPARE(demo->closeRequests, 3);
        QCOMPARE(h.ends, 0);
    }

    void closeBoxGoesThroughCloseHandling()
    {
        Harness h;
        screens::Show(QStringLiteral("Demo"));
        screens::Show(QStringLiteral("Other"));
        QPointer<DemoScreen> demo = h.Demo();
        demo->close();
        QCOMPARE(demo->closeRequests, 1);
        QVERIFY(!h.registry.IsLoaded(QStringLiteral("Demo")));
        Harness::Settle();
        QVERIFY(demo.isNull());
    }

    void closingScreenNotLoadedDoesNothing()
    {
        Harness h;
        QVERIFY(screens::Close(QStringLiteral("Demo")));
        QVERIFY(!h.registry.IsLoaded(QStringLiteral("Demo")));
        Harness::Settle();
        QCOMPARE(h.ends, 0);
    }

    void hiddenLoadedScreenKeepsProgramRunning()
    {
        Harness h;
        h.Demo(); // loaded, never shown
        screens::Show(QStringLiteral("Other"));
        screens::Close(QStringLiteral("Other"));
        Harness::Settle();
        QCOMPARE(h.ends, 0);

        screens::Close(QStringLiteral("Demo"));
        QCOMPARE(h.ends, 0); // decided when the running handler is done
        Harness::Settle();
        QCOMPARE(h.ends, 1);
    }

    void programEndsOnceWhenLastScreenCloses()
    {
        Harness h;
        screens::Show(QStringLiteral("Demo"));
        screens::Show(QStringLiteral("Other"));
        screens::CloseEach({ QStringLiteral("Demo"), QStringLiteral("Other"),
            QStringLiteral("Third"), QStringLiteral("Demo") });
        Harness::Settle();
        Harness::Settle();
        QCOMPARE(h.ends, 1);
    }

    void handlerThatClosesLastScreenAndShowsAnotherKeepsProgram()
    {
        Harness h;
        screens::Show(QStringLiteral("Demo"));
        screens::Close(QStringLiteral("Demo"));
        screens::Show(QStringLiteral("Other"));
        Harness::Settle();
        QCOMPARE(h.ends, 0);
    }

    void selfCloseRunsToTheEndOfItsHandler()
    {
        Harness h;
        screens::Show(QStringLiteral("Other"));
        screens::Show(QStringLiteral("Demo"));
        QPointer<DemoScreen> demo = h.Demo();
        demo->SetValue(QStringLiteral("typed"));

        QTest::mouseClick(
            demo->Control<QPushButton>(QStringLiteral("cmdSelfClose")), Qt::LeftButton);

        QVERIFY(!demo.isNull()); // not yet destroyed: the click is still being handled
        QCOMPARE(demo->stepsAfterClose, QStringList { QStringLiteral("typed") });
        QVERIFY(!demo->stillLoadedAfterClose); // but already forgotten
        DemoScreen* fresh = h.Demo();
        QVERIFY(fresh != demo.data());
        QCOMPARE(fresh->Value(), QStringLiteral("design"));
        Harness::Settle();
        QVERIFY(demo.isNull());
        QCOMPARE(h.Demo(), fresh);
    }

    void registeredNamesInRegistrationOrder()
    {
        Harness h;
        const QStringList before = h.registry.RegisteredNames();
        h.registry.RegisterScreen(
            QStringLiteral("Zeta"), [] { return new Screen(QStringLiteral("Zeta")); });
        h.registry.RegisterScreen(
            QStringLiteral("Alpha"), [] { return new Screen(QStringLiteral("Alpha")); });
        h.registry.RegisterScreen(
            QStringLiteral("Zeta"), [] { return new Screen(QStringLiteral("Zeta")); });
        const QStringList added { QStringLiteral("Zeta"), QStringLiteral("Alpha") };
        QCOMPARE(h.registry.RegisteredNames(), before + added);
    }

    void unknownScreenIsReportedNotMade()
    {
        Harness h;
        QTest::ignoreMessage(QtWarningMsg, "pyrelle: no screen is registered as \"Nowhere\"");
        QVERIFY(screens::Show(QStringLiteral("Nowhere")) == nullptr);
        QVERIFY(h.registry.LoadedNames().isEmpty());
    }

    void registryGoneTakesItsScreens()
    {
        QPointer<DemoScreen> demo;
        {
            Harness h;
            screens::Show(QStringLiteral("Demo"));
            demo = h.Demo();
        }
        QVERIFY(demo.isNull());
        QVERIFY(ScreenRegistry::Current() == nullptr);
    }

    void enterAndEscapePressDefaultAndCancelButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("okPresses");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Enter in a text box presses the default button")
            << int(Qt::Key_Return) << QStringLiteral("txtValue") << 1 << false;
        QTest::newRow("keypad Enter too")
            << int(Qt::Key_Enter) << QStringLiteral("txtValue") << 1 << false;
        QTest::newRow("Enter on a focused button presses that button")
            << int(Qt::Key_Return) << QStringLiteral("cmdSelfClose") << 0 << true;
        QTest::newRow("Escape presses the cancel button")
            << int(Qt::Key_Escape) << QStringLiteral("txtValue") << 1 << false;
    }

    void enterAndEscapePressDefaultAndCancelButtons()
    {
        QFETCH(int, key);
        QFETCH(QString, focused);
        QFETCH(int, okPresses);
        QFETCH(bool, closed);
        Harness h;
        screens::Show(QStringLiteral("Other"));
        DemoScreen* demo = qobject_cast<DemoScreen*>(screens::Show(QStringLiteral("Demo")));
        auto* ok = demo->Control<QPushButton>(QStringLiteral("cmdOK"));
        demo->SetDefaultButton(ok);
        demo->SetCancelButton(ok);
        QWidget* target = demo->Control(focused);
        target->setFocus();

        QTest::keyClick(target, Qt::Key(key));

        QCOMPARE(demo->okPresses, okPresses);
        QCOMPARE(!h.registry.IsLoaded(QStringLiteral("Demo")), closed);
    }

    void keyPreviewSeesKeysBeforeControls()
    {
        class PreviewScreen : public DemoScreen {
        public:
            PreviewScreen()
                : DemoScreen(QStringLiteral("Preview"))
            {
                SetKeyPreview(true);
            }
            QString previewed;

        protected:
            bool PreviewKey(QKeyEvent& event) override
            {
                previewed += event.text();
                return event.text() == QStringLiteral("x");
            }
        };
        test::PlatformFixture fixture;
        PreviewScreen screen;
        screen.show();
        auto* box = screen.Control<QLineEdit>(QStringLiteral("txtValue"));
        box->clear();
        box->setFocus();

        QTest::keyClicks(box, QStringLiteral("axb"));

        QCOMPARE(screen.previewed, QStringLiteral("axb")); // each key once
        QCOMPARE(box->text(), QStringLiteral("ab")); // "x" discarded before the box saw it
    }
};

PYRELLE_QTEST_MAIN(RegistryTest)
#include "registry_test.moc"
