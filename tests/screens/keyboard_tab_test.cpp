// A keyboard-only user on every screen: Tab from the first control goes round every shown button
// and comes back to where it started, and Shift+Tab goes round the other way. No control holds
// Tab for itself (a grid moving from cell to cell), and no stop lies where nobody can see it
// (beneath another control).

#include "platform/readings_log.h"
#include "screen_fixture.h"
#include "screens/readings_log_screen.h"
#include "screens/support/program_screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

namespace {

QStringList ProgramForms()
{
    ScreenRegistry registry;
    RegisterProgramScreens(registry);
    return registry.RegisteredNames();
}

QString Describe(const QWidget* widget)
{
    if (widget == nullptr)
        return QStringLiteral("<none>");
    return QStringLiteral("%1 (%2)").arg(
        widget->objectName().isEmpty() ? QStringLiteral("<no object name>") : widget->objectName(),
        QLatin1String(widget->metaObject()->className()));
}

// The widget that has the focus in `screen`: the window's own record, which Qt keeps whether or
// not the offscreen window counts as active.
QWidget* Focused(Screen& screen) { return screen.focusWidget(); }

// One press of Tab (or Shift+Tab) where the focus is, as a keyboard does.
QWidget* Press(Screen& screen, bool backwards)
{
    QWidget* from = Focused(screen);
    if (from == nullptr)
        return nullptr;
    QTest::keyClick(from, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return Focused(screen);
}

// A stop beneath a sibling that covers it whole: a Tab stop nobody can see.
const QWidget* CoveredBy(const QWidget& stop)
{
    const QWidget* parent = stop.parentWidget();
    if (parent == nullptr)
        return nullptr;
    const QObjectList siblings = parent->children(); // bottom to top
    for (qsizetype i = siblings.indexOf(&stop) + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        if (above != nullptr && !above->isWindow() && above->isVisible()
            && above->geometry().contains(stop.geometry()))
            return above;
    }
    return nullptr;
}

// Whether `stop` is the one control of `screen` that Tab can reach.
bool OnlyTabStop(Screen& screen, const QWidget& stop)
{
    for (const QWidget* other : screen.findChildren<QWidget*>()) {
        if (other != &stop && other->window() == &screen && other->isVisible() && other->isEnabled()
            && (other->focusPolicy() & Qt::TabFocus) != 0 && other->focusProxy() == nullptr)
            return false;
    }
    return true;
}

// The letter after a single "&" in a caption, lower case; none when there is no mnemonic.
QChar Mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i; // "&&" is a shown ampersand
    }
    return {};
}

ReadingEntry AnEntry()
{
    ReadingEntry entry;
    entry.time = QDateTime(QDate(2026, 7, 5), QTime(10, 0));
    entry.venue = QStringLiteral("Oval");
    entry.screen = QStringLiteral("Sling Psychrometer to WBGT");
    entry.model = QStringLiteral("sling");
    entry.sport = QStringLiteral("Soccer");
    entry.inputs = { { QStringLiteral("dry-bulb"), QStringLiteral("30") } };
    entry.wbgt = QStringLiteral("27.5");
    entry.results = { { QStringLiteral("wbgt-c"), entry.wbgt } };
    entry.level = QStringLiteral("Level 3 of 5: High");
    return entry;
}

// What a round of Tab presses met, and whether it came back to its start.
struct Round {
    QList<QWidget*> stops;
    bool cameBack = false;
};

Round GoRound(Screen& screen, bool backwards)
{
    // More presses than any screen has controls: a round that has not come back by then never
    // will.
    constexpr int kMostPresses = 200;
    Round round;
    QWidget* start = Focused(screen);
    round.stops << start;
    int stay = 0;
    for (int press = 0; press < kMostPresses; ++press) {
        QWidget* now = Press(screen, backwards);
        if (now == start && round.stops.size() > 1) {
            round.cameBack = true;
            break;
        }
        if (now == start && OnlyTabStop(screen, *start)) {
            round.cameBack = true;
            break;
        }
        // A date box moves through its day, month and year before Tab leaves it: it may keep
        // the focus for a few presses, not for ever.
        constexpr int kMostPartsOfOneControl = 5;
        if (now != nullptr && now == round.stops.back() && ++stay < kMostPartsOfOneControl)
            continue;
        if (now == nullptr || round.stops.contains(now)) // lost, or going round without it
            break;
        stay = 0;
        round.stops << now;
    }
    return round;
}

// A button inside a control that Tab reaches (a table's corner button) is reached with it.
bool IsPartOfAStop(const QWidget& button, const QList<QWidget*>& stops)
{
    for (const QWidget* up = button.parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget())
        if (stops.contains(up))
            return true;
    return false;
}

// The shown, enabled buttons of `screen` not among `stops`. An option button counts as reached
// when any button of its group is: Tab goes to a group once, the arrow keys within it.
QStringList ButtonsMissed(Screen& screen, const QList<QWidget*>& stops)
{
    QSet<const QWidget*> reachedGroups;
    for (const QWidget* stop : stops)
        if (qobject_cast<const QRadioButton*>(stop) != nullptr)
            reachedGroups.insert(stop->parentWidget());
    QStringList missed;
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || button->window() != &screen
            || stops.contains(button) || IsPartOfAStop(*button, stops))
            continue;
        if (qobject_cast<QRadioButton*>(button) != nullptr && button->autoExclusive()
            && reachedGroups.contains(button->parentWidget()))
            continue;
        missed << Describe(button);
    }
    return missed;
}

QStringList Described(const QList<QWidget*>& stops)
{
    QStringList names;
    for (const QWidget* stop : stops)
        names << Describe(stop);
    return names;
}

} // namespace

class KeyboardTabTest : public QObject {
    Q_OBJECT

private slots:
    void tabGoesRoundEveryScreen_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<bool>("backwards");
        for (const QString& formName : ProgramForms()) {
            QTest::newRow(qPrintable(formName + QStringLiteral(", Tab"))) << formName << false;
            QTest::newRow(qPrintable(formName + QStringLiteral(", Shift+Tab"))) << formName << true;
        }
    }

    void tabGoesRoundEveryScreen()
    {
        QFETCH(QString, formName);
        QFETCH(bool, backwards);
        ScreenFixture fixture;
        // A log with an entry: the log's table has a row to hold Tab in, and with the entry
        // chosen its note and delete buttons are there to reach.
        QTemporaryDir folder;
        ReadingsLog log(
            folder.filePath(QStringLiteral("log")), folder.filePath(QStringLiteral("log.ini")));
        QVERIFY(log.Record(AnEntry()));
        Screen* screen = fixture.Registry().Show(formName);
        QVERIFY(screen != nullptr);
        if (auto* logScreen = qobject_cast<ReadingsLogScreen*>(screen))
            logScreen->SelectRow(0);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        screen->activateWindow();
        // The first control: where the screen puts the focus, or the first Tab stop.
        if (Focused(*screen) == nullptr) {
            for (QWidget* next = screen->nextInFocusChain(); next != screen;
                 next = next->nextInFocusChain()) {
                if (next->isVisible() && next->isEnabled()
                    && (next->focusPolicy() & Qt::TabFocus) != 0) {
                    next->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
        QVERIFY2(Focused(*screen) != nullptr, "no control takes the focus");

        const Round round = GoRound(*screen, backwards);
        const QString met = Described(round.stops).join(QStringLiteral(", "));
        QVERIFY2(
            round.cameBack, qPrintable(QStringLiteral("the focus never came back; it met ") + met));
        const QStringList missed = ButtonsMissed(*screen, round.stops);
        QVERIFY2(missed.isEmpty(),
            qPrintable(QStringLiteral("buttons never reached: ") + missed.join(QStringLiteral(", "))
                + QStringLiteral("; the round met ") + met));
        for (const QWidget* stop : round.stops) {
            QVERIFY2(stop->isVisible(), qPrintable(Describe(stop) + QStringLiteral(" is hidden")));
            const QWidget* cover = CoveredBy(*stop);
            QVERIFY2(cover == nullptr,
                qPrintable(Describe(stop) + QStringLiteral(" lies beneath ") + Describe(cover)));
        }
    }

    // Alt and a letter reach every button and filter of the Readings Log, and no letter stands
    // for two controls (Qt would then only move between them, pressing neither).
    void theReadingsLogsControlsHaveAMnemonicEach()
    {
        ScreenFixture fixture;
        Screen* screen = fixture.Registry().Show(form::kReadingsLog);
        QVERIFY(screen != nullptr);
        QMap<QChar, QStringList> owners;
        QStringList without;
        for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
            if (button->isHidden() || button->text().isEmpty())
                continue;
            const QChar letter = Mnemonic(button->text());
            if (letter.isNull())
                without << Describe(button);
            else
                owners[letter] << Describe(button);
        }
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->buddy() == nullptr)
                continue;
            const QChar letter = Mnemonic(label->text());
            if (letter.isNull())
                without << Describe(label->buddy());
            else
                owners[letter] << Describe(label->buddy());
        }
        QVERIFY2(without.isEmpty(),
            qPrintable(QStringLiteral("no mnemonic: ") + without.join(QStringLiteral(", "))));
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1,
                qPrintable(QStringLiteral("Alt+%1 stands for ").arg(it.key())
                    + it.value().join(QStringLiteral(" and "))));
    }

    // The round finds a trap and a stop hidden beneath another control, on a real screen.
    void theRoundFindsATrapAndAHiddenStop()
    {
        ScreenFixture fixture;
        Screen* screen = fixture.Registry().Show(form::kChooseSport);
        QVERIFY(screen != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(screen));

        auto* beneath = new QPushButton(QStringLiteral("Beneath"), screen);
        beneath->setGeometry(10, 10, 20, 20);
        auto* above = new QWidget(screen);
        above->setGeometry(0, 0, 60, 60);
        beneath->show();
        above->show();
        QCOMPARE(CoveredBy(*beneath), above);

        // A control that keeps Tab for itself.
        class Trap : public QPushButton {
        public:
            using QPushButton::QPushButton;

        protected:
            bool focusNextPrevChild(bool) override { return false; }
            void keyPressEvent(QKeyEvent*) override { }
        };
        auto* trap = new Trap(QStringLiteral("Trap"), screen);
        trap->show();
        trap->setFocus();
        const Round round = GoRound(*screen, false);
        QVERIFY(!round.cameBack);
    }
};

QTEST_MAIN(KeyboardTabTest)
#include "keyboard_tab_test.moc"
