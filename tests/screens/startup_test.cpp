// The start-up screen and the About screen: accept, decline, read the conditions of use, and the
// keys and clicks that close the start-up screen (and so end the program at start).

#include "platform/emblem.h"
#include "platform/twips.h"
#include "screen_fixture.h"
#include "screens/support/form_names.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<ScreenFixture>();
        fixture_->Registry().Show(form::kSplash);
    }
    void cleanup() { fixture_.reset(); }

    void acceptOpensTheSelectorAndClosesTheStartUpScreen()
    {
        test::Click(Button(form::kSplash, QStringLiteral("cmdAccept")));
        fixture_->Settle();
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
        QVERIFY(!fixture_->IsLoaded(form::kSplash));
        QCOMPARE(fixture_->ProgramEnds(), 0);
    }

    void declineEndsTheProgram()
    {
        // Every screen the lists deal with open beside the start-up screen, so that one Decline's
        // list left off would keep the program running; all but the selector, the viewer and the
        // About screen, which refuse to close and are never open beside the start-up screen.
        fixture_->ShowEach(
            test::kListedScreens, { form::kChooseSport, form::kReadMeViewer, form::kAbout });
        test::Click(Button(form::kSplash, QStringLiteral("cmdDecline")));
        fixture_->Settle();
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList());
        QCOMPARE(fixture_->ProgramEnds(), 1);
    }

    void keysOnTheStartUpScreen_data()
    {
        QTest::addColumn<QString>("focused"); // control with the focus, "" for none
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opens"); // the screen the key opens, "" for none
        QTest::addColumn<bool>("ends"); // the program ends

        const QString none;
        QTest::newRow("a letter closes")
            << none << int(Qt::Key_A) << QStringLiteral("a") << none << true;
        QTest::newRow("a digit closes")
            << none << int(Qt::Key_7) << QStringLiteral("7") << none << true;
        QTest::newRow("a letter on Accept closes instead of pressing it")
            << QStringLiteral("cmdAccept") << int(Qt::Key_X) << QStringLiteral("x") << none << true;
        QTest::newRow("a blank with no button focused closes")
            << none << int(Qt::Key_Space) << QStringLiteral(" ") << none << true;
        QTest::newRow("Space on Accept presses it")
            << QStringLiteral("cmdAccept") << int(Qt::Key_Space) << QStringLiteral(" ")
            << QString(form::kChooseSport) << false;
        QTest::newRow("Space on Readme presses it")
            << QStringLiteral("cmdDisclaimer") << int(Qt::Key_Space) << QStringLiteral(" ")
            << QString(form::kAbout) << false;
        QTest::newRow("Space on Decline presses it")
            << QStringLiteral("cmdDecline") << int(Qt::Key_Space) << QStringLiteral(" ") << none
            << true;
        QTest::newRow("Enter on Accept presses it")
            << QStringLiteral("cmdAccept") << int(Qt::Key_Return) << QStringLiteral("\r")
            << QString(form::kChooseSport) << false;
        QTest::newRow("keypad Enter on Readme presses it")
            << QStringLiteral("cmdDisclaimer") << int(Qt::Key_Enter) << QStringLiteral("\r")
            << QString(form::kAbout) << false;
        QTest::newRow("an arrow key types nothing")
            << QStringLiteral("cmdDecline") << int(Qt::Key_Left) << QString() << none << false;
        QTest::newRow("Tab types nothing")
            << QStringLiteral("cmdDisclaimer") << int(Qt::Key_Tab) << QString() << none << false;
    }

    void keysOnTheStartUpScreen()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, opens);
        QFETCH(bool, ends);

        Screen* splash = fixture_->Find(form::kSplash);
        QWidget* target = splash;
        if (focused.isEmpty()) {
            if (QWidget* current = splash->focusWidget())
                current->clearFocus();
        } else {
            target = splash->Control<QWidget>(focused);
            target->setFocus();
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        fixture_->Settle();

        QCOMPARE(fixture_->ProgramEnds(), ends ? 1 : 0);
        if (!opens.isEmpty()) {
            QVERIFY(fixture_->IsLoaded(opens));
            QVERIFY(!fixture_->IsLoaded(form::kSplash));
        } else if (!ends) {
            QVERIFY(fixture_->IsLoaded(form::kSplash));
        }
        if (ends)
            QVERIFY(!fixture_->IsLoaded(form::kChooseSport)); // Accept was not pressed
    }

    void clicksOnTheStartUpScreen_data()
    {
        QTest::addColumn<QString>("where"); // the control clicked on
        QTest::addColumn<int>("leftTwips"); // place of the click within it
        QTest::addColumn<int>("topTwips");
        QTest::addColumn<bool>("closes");

        // Between "Readme" (ends at 2775) and "Accept" (starts at 2925) on the button row.
        QTest::newRow("the panel between two buttons")
            << QStringLiteral("Frame1") << 2850 << 5100 << true;
        QTest::newRow("the panel's middle") << QStringLiteral("Frame1") << 4000 << 4000 << true;
        QTest::newRow("the red border around the panel") << QString() << 150 << 150 << false;
        QTest::newRow("the title label") << QStringLiteral("lblProgramName") << 60 << 60 << false;
        QTest::newRow("the slogan label") << QStringLiteral("lblSlogan") << 60 << 60 << false;
        QTest::newRow("an emblem") << QStringLiteral("imgEmblem1") << 600 << 600 << false;
    }

    void clicksOnTheStartUpScreen()
    {
        QFETCH(QString, where);
        QFETCH(int, leftTwips);
        QFETCH(int, topTwips);
        QFETCH(bool, closes);

        Screen* splash = fixture_->Find(form::kSplash);
        QWidget* target = where.isEmpty() ? splash : splash->Control<QWidget>(where);
        QVERIFY(target != nullptr);
        const QPoint point = TwipsRect(leftTwips, topTwips, 1, 1, target).topLeft();
        QVERIFY(target->rect().contains(point));
        // Mouse events go to the widget under the point, as the window system would send them.
        QWidget* under = target->childAt(point) != nullptr ? target->childAt(point) : target;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(target, point));
        fixture_->Settle();

        QCOMPARE(fixture_->IsLoaded(form::kSplash), !closes);
        QCOMPARE(fixture_->ProgramEnds(), closes ? 1 : 0);
    }

    void readmeShowsTheConditionsOfUseIndentedWithTheFocusOnBack()
    {
        test::Click(Button(form::kSplash, QStringLiteral("cmdDisclaimer")));
        fixture_->Settle();

        QVERIFY(!fixture_->IsLoaded(form::kSplash));
        QVERIFY(fixture_->IsVisible(form::kAbout));
        QCOMPARE(fixture_->ProgramEnds(), 0);
        auto* pane = fixture_->Control<RichTextPane>(form::kAbout, QStringLiteral("txtDisclaimer"));
        QCOMPARE(test::ShownDocument(pane), QStringLiteral("PYR Disclaimer"));
        // Both paragraphs, the first included, 100 twips in on both sides.
        for (int position : { 0, pane->TextLength() - 1 }) {
            QCOMPARE(pane->IndentLeftAt(position), 100);
            QCOMPARE(pane->IndentRightAt(position), 100);
        }
        QCOMPARE(pane->SelStart(), 0);
        QCOMPARE(pane->SelLength(), 0);
        QCOMPARE(fixture_->Find(form::kAbout)->focusWidget(),
            Button(form::kAbout, QStringLiteral("cmdOK")));
        QCOMPARE(fixture_->Messages(), QStringList());
    }

    void aWindowWithoutCloseBoxAndOutOfTheTaskBar()
    {
        test::Click(Button(form::kSplash, QStringLiteral("cmdDisclaimer")));
        const Qt::WindowFlags about = fixture_->Find(form::kAbout)->windowFlags();
        QVERIFY(!(about & Qt::WindowCloseButtonHint));
        QCOMPARE(fixture_->Find(form::kAbout)->windowTitle(), QStringLiteral("About Pyrelle °C"));
        QVERIFY(fixture_->Find(form::kSplash) == nullptr
            || !(fixture_->Find(form::kSplash)->windowFlags() & Qt::WindowTitleHint));
    }

    void missingConditionsOfUseAreReportedByName()
    {
        fixture_->RemoveDocument(QStringLiteral("\\PYR Disclaimer.rtf"));
        test::Click(Button(form::kSplash, QStringLiteral("cmdDisclaimer")));
        fixture_->Settle();

        QCOMPARE(fixture_->Messages(),
            QStringList {
                QStringLiteral("The document \"PYR Disclaimer.rtf\" could not be opened.") });
        QCOMPARE(
            fixture_->Control<RichTextPane>(form::kAbout, QStringLiteral("txtDisclaimer"))->Text(),
            QString());
        QVERIFY(fixture_->IsVisible(form::kAbout));
    }

    // The About screen has no close box; a close request from the window manager (or any other
    // than its own Back) leaves it open, so the program does not end there.
    void aboutRefusesCloseRequests()
    {
        test::Click(Button(form::kSplash, QStringLiteral("cmdDisclaimer")));
        fixture_->Settle();
        Screen* about = fixture_->Find(form::kAbout);
        QVERIFY(!about->close());
        QVERIFY(!fixture_->Registry().Close(form::kAbout));
        fixture_->Settle();
        QCOMPARE(fixture_->Find(form::kAbout), about);
        QVERIFY(about->isVisible());
        QCOMPARE(fixture_->ProgramEnds(), 0);
    }

    void aboutBackReturnsToTheStartUpScreen_data()
    {
        QTest::addColumn<int>("key"); // 0: a click on Back
        QTest::newRow("a click on Back") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void aboutBackReturnsToTheStartUpScreen()
    {
        QFETCH(int, key);
        test::Click(Button(form::kSplash, QStringLiteral("cmdDisclaimer")));
        fixture_->Settle();
        Screen* about = fixture_->Find(form::kAbout);
        // Every screen the lists deal with open, so that one Back's list left off would stay
        // open; all but the start-up screen, which Back shows, and the selector and the viewer,
        // which refuse to close and are never open beside the About screen.
        fixture_->ShowEach(
            test::kListedScreens, { form::kSplash, form::kChooseSport, form::kReadMeViewer });
        if (key == 0)
            test::Click(Button(form::kAbout, QStringLiteral("cmdOK")));
        else
            QTest::keyClick(about->Control<RichTextPane>(QStringLiteral("txtDisclaimer")),
                static_cast<Qt::Key>(key));
        fixture_->Settle();

        QVERIFY(!fixture_->IsLoaded(form::kAbout));
        QVERIFY(fixture_->IsVisible(form::kSplash));
        QCOMPARE(fixture_->Registry().LoadedNames(), QStringList { form::kSplash });
        QCOMPARE(fixture_->ProgramEnds(), 0);
        // The same three choices as at start, and they still work.
        QCOMPARE(Button(form::kSplash, QStringLiteral("cmdAccept"))->text(),
            QStringLiteral("Accept Conditions of Use"));
        test::Click(Button(form::kSplash, QStringLiteral("cmdAccept")));
        fixture_->Settle();
        QVERIFY(fixture_->IsVisible(form::kChooseSport));
    }

    void theStartUpScreenReadsLikeItsDesign()
    {
        Screen* splash = fixture_->Find(form::kSplash);
        QCOMPARE(Button(form::kSplash, QStringLiteral("cmdDisclaimer"))->text(),
            QStringLiteral("Readme: Condtions of Use"));
        QCOMPARE(Button(form::kSplash, QStringLiteral("cmdDecline"))->text(),
            QStringLiteral("Decline Conditions of Use/Exit"));
        QCOMPARE(splash->Control<QLabel>(QStringLiteral("lblProgramName"))->text(),
            QStringLiteral("Pyrelle"));
        QVERIFY(splash->Control<QLabel>(QStringLiteral("lblSlogan"))
                    ->text()
                    .startsWith(QLatin1Char('(')));
        QCOMPARE(splash->findChildren<EmblemPicture*>().size(), 4);
        QCOMPARE(splash->palette().color(QPalette::Window), QColor(192, 0, 0));
        // Every control lies on the panel, and nothing on the panel spills over its edge.
        auto* panel = splash->Control<FramePanel>(QStringLiteral("Frame1"));
        for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(panel->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

private:
    QPushButton* Button(const QString& formName, const QString& name) const
    {
        auto* button = fixture_->Control<QPushButton>(formName, name);
        if (button == nullptr)
            qWarning("no button %s on %s", qPrintable(name), qPrintable(formName));
        return button;
    }

    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
