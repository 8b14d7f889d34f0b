// What a screen reader finds on each screen: every control a user can reach by keyboard or mouse
// has an accessible name. The walk goes through Qt's accessibility interfaces, the same tree the
// desktop's bridge exports. A name that is only the control's object name ("txtRH", the control
// table's fallback for a control without caption) reads as a code to a listener, so it counts as
// no name unless the control also shows it as its caption (a "Reset" button called Reset).
// (Descriptions need no check here: Qt reads a control's tooltip as its description.)

#include "screen_fixture.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace pyrelle;
using pyrelle::test::ScreenFixture;

namespace {

// Every screen the program registers, in its order of registration.
QStringList ProgramForms()
{
    ScreenRegistry registry;
    RegisterProgramScreens(registry);
    return registry.RegisteredNames();
}

// A control a user can reach: shown and enabled, and either taking keyboard focus itself or a
// button, which the mouse presses. A part that hands its focus to another control (the text line
// of an editable list) is reached as that control.
bool Reachable(QAccessibleInterface& control)
{
    const QAccessible::State state = control.state();
    if (state.invisible || state.disabled)
        return false;
    auto* widget = qobject_cast<QWidget*>(control.object());
    if (widget != nullptr && widget->focusProxy() != nullptr)
        return false;
    return state.focusable || qobject_cast<QAbstractButton*>(widget) != nullptr;
}

QString Describe(QAccessibleInterface& control)
{
    const QObject* object = control.object();
    const QString name = object != nullptr ? object->objectName() : QString();
    const char* type = object != nullptr ? object->metaObject()->className() : "?";
    return QStringLiteral("%1 (%2)").arg(
        name.isEmpty() ? QStringLiteral("<no object name>") : name, QLatin1String(type));
}

// The caption a button shows, as a listener would hear it.
QString ShownCaption(const QObject* object)
{
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    return button != nullptr ? button->text().remove(QLatin1Char('&')).simplified() : QString();
}

bool Named(QAccessibleInterface& control)
{
    const QString name = control.text(QAccessible::Name).trimmed();
    const QObject* object = control.object();
    if (name.isEmpty())
        return false;
    return object == nullptr || name != object->objectName() || name == ShownCaption(object);
}

// Descriptions of the reachable controls without a name, in tree order.
void Walk(QAccessibleInterface& node, QStringList& unnamed)
{
    for (int i = 0; i < node.childCount(); ++i) {
        QAccessibleInterface* child = node.child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        if (Reachable(*child) && !Named(*child))
            unnamed << Describe(*child);
        Walk(*child, unnamed);
    }
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyReachableControlIsNamed_data()
    {
        QTest::addColumn<QString>("formName");
        for (const QString& formName : ProgramForms())
            QTest::newRow(qPrintable(formName)) << formName;
    }

    void everyReachableControlIsNamed()
    {
        QFETCH(QString, formName);
        ScreenFixture fixture;
        Screen* screen = fixture.Registry().Show(formName);
        QVERIFY(screen != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(screen));

        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(screen);
        QVERIFY(root != nullptr);
        QStringList unnamed;
        Walk(*root, unnamed);
        QVERIFY2(unnamed.isEmpty(),
            qPrintable(QStringLiteral("reachable controls without an accessible name: ")
                + unnamed.join(QStringLiteral(", "))));
    }

    // The walk itself finds what it looks for, on controls added to a real screen.
    void theWalkFindsUnnamedControls()
    {
        ScreenFixture fixture;
        Screen* screen = fixture.Registry().Show(form::kChooseSport);
        QVERIFY(screen != nullptr);
        auto* nameless = new QPushButton(screen);
        nameless->setObjectName(QStringLiteral("cmdNameless"));
        auto* named = new QPushButton(QStringLiteral("Named"), screen);
        named->setObjectName(QStringLiteral("cmdNamed"));
        auto* codeNamed = new QLineEdit(screen);
        codeNamed->setObjectName(QStringLiteral("txtCodeNamed"));
        codeNamed->setAccessibleName(QStringLiteral("txtCodeNamed"));
        auto* hidden = new QLineEdit(screen);
        hidden->setObjectName(QStringLiteral("txtHidden"));
        auto* captionNamed = new QPushButton(QStringLiteral("Clear"), screen);
        captionNamed->setObjectName(QStringLiteral("Clear2"));
        captionNamed->setAccessibleName(QStringLiteral("Clear2"));
        auto* captionIsName = new QPushButton(QStringLiteral("Again"), screen);
        captionIsName->setObjectName(QStringLiteral("Again"));
        for (QWidget* control : { static_cast<QWidget*>(nameless), static_cast<QWidget*>(named),
                 static_cast<QWidget*>(codeNamed), static_cast<QWidget*>(captionNamed),
                 static_cast<QWidget*>(captionIsName) })
            control->show();
        hidden->hide();

        QStringList unnamed;
        Walk(*QAccessible::queryAccessibleInterface(screen), unnamed);
        QCOMPARE(unnamed,
            QStringList({ QStringLiteral("cmdNameless (QPushButton)"),
                QStringLiteral("txtCodeNamed (QLineEdit)"),
                QStringLiteral("Clear2 (QPushButton)") }));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
