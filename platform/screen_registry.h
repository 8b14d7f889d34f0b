#pragma once

// Every screen exists at most once, by its form name. ScreenRegistry makes a screen on first use
// (from the factory registered under its name), shows it, closes it and forgets it, and ends the
// program when no screen is loaded any more (a loaded hidden screen keeps the program running).
//
// main() owns the one registry; while it lives, the static Screens:: functions act on it, so a
// screen reaches another by name: Screens::Show(QStringLiteral("ChooseSport")), or typed,
// Screens::Loaded<AirportDataScreen>(QStringLiteral("AirportData"))->... Tests make their own
// registry in each test; it becomes the current one for its lifetime.

#include "platform/screen.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace pyrelle {

class ScreenRegistry {
public:
    using Factory = std::function<Screen*()>;
    using EndOfProgram = std::function<void()>;

    // Becomes the current registry. The end of the program defaults to QCoreApplication::quit().
    ScreenRegistry();
    // Destroys every screen still loaded (without close handling) and stops being current.
    ~ScreenRegistry();
    ScreenRegistry(const ScreenRegistry&) = delete;
    ScreenRegistry& operator=(const ScreenRegistry&) = delete;

    // The registry alive now, or null.
    static ScreenRegistry* Current();

    // Registers (or replaces) the factory that makes the screen `formName`. The factory returns
    // a new, unshown Screen whose FormName() is `formName`.
    void RegisterScreen(const QString& formName, Factory factory);
    bool IsRegistered(const QString& formName) const;
    // Every registered form name, in the order of registration.
    QStringList RegisteredNames() const;

    // Replaces what happens when the last loaded screen goes (tests: a counter).
    void SetEndOfProgram(EndOfProgram endOfProgram);

    // The loaded screen `formName`, loading it hidden (running its OnLoad) if needed. Null, with a
    // warning, for a name nobody registered.
    Screen* Loaded(const QString& formName);
    // The loaded screen or null; never loads.
    Screen* Find(const QString& formName) const;
    bool IsLoaded(const QString& formName) const;
    // Form names of the loaded screens, in the order they were loaded.
    QStringList LoadedNames() const;

    // Loads the screen if needed, makes it visible and brings it to the front. A visible screen is
    // only brought forward, unchanged. Returns the screen (null for an unknown name).
    Screen* Show(const QString& formName);

    // Runs the screen's close handling; unless it refuses, hides the screen, forgets it at once
    // (the next Show or Loaded makes a new one) and destroys it once the running handler is done.
    // Closing a screen that is not loaded does nothing. Returns false only when refused.
    bool Close(const QString& formName);
    // Closes each named screen in turn, as Close does; refusals are skipped.
    void CloseEach(const QStringList& formNames);

private:
    friend class Screen;
    void ForgetAndDestroy(Screen* screen);
    // A screen deleted other than through Close (its destructor tells the registry).
    void ForgetDestroyed(Screen* screen);
    void CheckEndOfProgram();

    QHash<QString, Factory> factories_;
    QStringList registered_; // in registration order
    QList<Screen*> loaded_; // in load order
    QList<QPointer<Screen>> dying_; // closed, waiting for deleteLater
    EndOfProgram endOfProgram_;
    bool endCheckPending_ = false;
    ScreenRegistry* previous_ = nullptr;
    QObject context_; // owns the pending end-of-program check; it dies with the registry
};

// The current registry's operations, for screens to call on each other.
namespace screens {
    Screen* Loaded(const QString& formName);
    Screen* Find(const QString& formName);
    bool IsLoaded(const QString& formName);
    Screen* Show(const QString& formName);
    bool Close(const QString& formName);
    void CloseEach(const QStringList& formNames);

    // Typed access: the loaded screen as T (loading it hidden if needed), or null.
    template <class T> T* Loaded(const QString& formName)
    {
        return qobject_cast<T*>(Loaded(formName));
    }
} // namespace Screens

} // namespace pyrelle
