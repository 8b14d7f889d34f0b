#include "platform/screen_registry.h"

#include "platform/services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

namespace pyrelle {

namespace {
    ScreenRegistry* g_current = nullptr;
} // namespace

ScreenRegistry::ScreenRegistry()
    : endOfProgram_([] { QCoreApplication::quit(); })
    , previous_(g_current)
{
    g_current = this;
    // Only this registry decides when the program ends: a loaded but hidden screen keeps it
    // running, which Qt's last-visible-window rule would not.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::setQuitOnLastWindowClosed(false);
}

ScreenRegistry::~ScreenRegistry()
{
    // Take the lists first: a screen's destructor must not find itself still listed.
    const QList<Screen*> loaded = std::exchange(loaded_, {});
    const QList<QPointer<Screen>> dying = std::exchange(dying_, {});
    for (Screen* screen : loaded)
        delete screen;
    for (const QPointer<Screen>& screen : dying)
        delete screen.data();
    if (g_current == this)
        g_current = previous_;
}

ScreenRegistry* ScreenRegistry::Current() { return g_current; }

void ScreenRegistry::RegisterScreen(const QString& formName, Factory factory)
{
    if (!factories_.contains(formName))
        registered_ << formName;
    factories_.insert(formName, std::move(factory));
}

QStringList ScreenRegistry::RegisteredNames() const { return registered_; }

bool ScreenRegistry::IsRegistered(const QString& formName) const
{
    return factories_.contains(formName);
}

void ScreenRegistry::SetEndOfProgram(EndOfProgram endOfProgram)
{
    endOfProgram_ = std::move(endOfProgram);
}

Screen* ScreenRegistry::Find(const QString& formName) const
{
    for (Screen* screen : loaded_) {
        if (screen->FormName() == formName)
            return screen;
    }
    return nullptr;
}

bool ScreenRegistry::IsLoaded(const QString& formName) const { return Find(formName) != nullptr; }

QStringList ScreenRegistry::LoadedNames() const
{
    QStringList names;
    for (const Screen* screen : loaded_)
        names.append(screen->FormName());
    return names;
}

Screen* ScreenRegistry::Loaded(const QString& formName)
{
    if (Screen* screen = Find(formName))
        return screen;
    const auto factory = factories_.constFind(formName);
    if (factory == factories_.constEnd() || !*factory) {
        qWarning("pyrelle: no screen is registered as \"%s\"", qUtf8Printable(formName));
        return nullptr;
    }
    Screen* screen = (*factory)();
    if (screen == nullptr) {
        qWarning("pyrelle: the factory of \"%s\" made no screen", qUtf8Printable(formName));
        return nullptr;
    }
    if (screen->FormName() != formName) {
        qWarning("pyrelle: the factory of \"%s\" made \"%s\"; it is known by the name asked for",
            qUtf8Printable(formName), qUtf8Printable(screen->FormName()));
        screen->setObjectName(formName);
    }
    // Recorded before its load handling runs, so that handling may already reach it by name.
    loaded_.append(screen);
    screen->OnLoad();
    return Find(formName);
}

Screen* ScreenRegistry::Show(const QString& formName)
{
    Screen* screen = Loaded(formName);
    if (screen == nullptr)
        return nullptr;
    if (screen->isMinimized())
        screen->showNormal();
    else
        screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

bool ScreenRegistry::Close(const QString& formName)
{
    Screen* screen = Find(formName);
    if (screen == nullptr)
        return true;
    if (!screen->CanClose())
        return false;
    // The close handling may itself have closed the screen (or loaded a new one by that name).
    if (Find(formName) != screen)
        return true;
    ForgetAndDestroy(screen);
    return true;
}

void ScreenRegistry::CloseEach(const QStringList& formNames)
{
    for (const QString& name : formNames)
        Close(name);
}

void ScreenRegistry::ForgetAndDestroy(Screen* screen)
{
    loaded_.removeOne(screen);
    screen->hide();
    // The handler that asked for the close may be running inside this very screen; it runs on to
    // its end and the screen goes afterwards. Any later use by name makes a new one.
    dying_.removeAll(QPointer<Screen>());
    dying_.append(screen);
    DeleteWhenNoMessageShows(screen);
    if (loaded_.isEmpty())
        CheckEndOfProgram();
}

void ScreenRegistry::ForgetDestroyed(Screen* screen)
{
    dying_.removeAll(QPointer<Screen>());
    if (loaded_.removeOne(screen) && loaded_.isEmpty())
        CheckEndOfProgram();
}

void ScreenRegistry::CheckEndOfProgram()
{
    if (endCheckPending_)
        return;
    endCheckPending_ = true;
    // Decided once the running handler is done: a handler may close its last screen and then
    // show another one, and the program goes on.
    QTimer::singleShot(0, &context_, [this] {
        endCheckPending_ = false;
        if (loaded_.isEmpty() && endOfProgram_)
            endOfProgram_();
    });
}

namespace screens {

    namespace {
        ScreenRegistry& Registry()
        {
            ScreenRegistry* registry = ScreenRegistry::Current();
            if (registry == nullptr)
                qFatal("pyrelle: screens are used before a ScreenRegistry exists");
            return *registry;
        }
    } // namespace

    Screen* Loaded(const QString& formName) { return Registry().Loaded(formName); }
    Screen* Find(const QString& formName) { return Registry().Find(formName); }
    bool IsLoaded(const QString& formName) { return Registry().IsLoaded(formName); }
    Screen* Show(const QString& formName) { return Registry().Show(formName); }
    bool Close(const QString& formName) { return Registry().Close(formName); }
    void CloseEach(const QStringList& formNames) { Registry().CloseEach(formNames); }

} // namespace Screens

} // namespace pyrelle
