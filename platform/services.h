#pragma once

// What the screens need of the desktop beyond their own windows: the message box, the shell's
// "open" action, and the folder the program and its documents live in. Each goes through a
// replaceable sink so a test can read what a screen showed or opened without a window blocking.

#include <QString>
#include <functional>

class QApplication;
class QObject;

namespace pyrelle {

// The program's title: caption of every message box.
QString ProgramTitle();

// One-time set-up of the application object, called by main before any screen is made: the
// program ends only through ScreenRegistry (Qt's last-window rule is switched off), the program
// icon, the Fusion style (so the screens' colours show on every desktop) and stand-in fonts for
// the screens' Windows font names.
void SetUpApplication(QApplication& app);

// Maps the Windows font names the screens use ("MS Sans Serif", "Arial", "Comic Sans MS",
// "Verdana") to close sans-serif faces when the named font is missing. Idempotent.
void InstallFontSubstitutes();

// --- Message box ---------------------------------------------------------------------------

// A modal box with `text`, ProgramTitle() as caption and one OK button; returns when OK is
// pressed. With a sink set, hands `text` to the sink instead and returns at once.
void ShowMessage(const QString& text);

using MessageSink = std::function<void(const QString& text)>;
// Replaces where ShowMessage goes; an empty sink restores the real box. Returns the previous sink.
MessageSink SetMessageSink(MessageSink sink);

// Deletes `object` from the event loop, but not while a message is showing: a box's own event
// loop would delete it under the handler that is waiting for the box (a screen closed through
// the accessibility interface while its message is open), so it waits until the last box is
// closed.
void DeleteWhenNoMessageShows(QObject* object);

// --- Desktop shell ---------------------------------------------------------------------------

// Hands a web address or a "mailto:" link to the desktop's "open" action (the browser or the mail
// program). The result is ignored and a failure shows nothing. With a sink set, hands the target
// to the sink instead.
void OpenWebTarget(const QString& target);

using WebTargetSink = std::function<void(const QString& target)>;
// Replaces where OpenWebTarget goes; an empty sink restores the shell. Returns the previous sink.
WebTargetSink SetWebTargetSink(WebTargetSink sink);

// --- Program folder and documents ------------------------------------------------------------

// The folder the program's documents are read from, without a trailing separator, in the
// platform's native form: DocumentFolderFor() of the executable's folder. SetAppFolder overrides
// it (tests: a temporary document folder).
QString AppFolder();
// Overrides AppFolder(); an empty `folder` restores the folder DocumentFolderFor() chooses.
void SetAppFolder(const QString& folder);

// Where a program whose executable lies in `executableFolder` finds its documents: installed, in
// the data folder `installedFolder` names relative to the executable's ("../share/pyrelle" from
// "bin"), when that folder exists; otherwise beside the executable, where a build copies them.
// `installedFolder` defaults to the installation's own layout. Returns a clean absolute path.
QString DocumentFolderFor(const QString& executableFolder, const QString& installedFolder);
QString DocumentFolderFor(const QString& executableFolder);

// The full path of a document: the program's document names begin with "\" ("\FootballHigh.rtf");
// the leading backslash (or slash) is dropped and the rest joined to AppFolder() with the
// platform's own separator.
QString DocumentPath(const QString& name);

// Restores the previous message sink, web-target sink and folder when it goes out of scope; the
// tests' one way of recording instead of showing.
class ScopedServices {
public:
    ScopedServices(MessageSink messages, WebTargetSink webTargets, const QString& appFolder);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    MessageSink previousMessages_;
    WebTargetSink previousWebTargets_;
    QString previousFolder_;
};

} // namespace pyrelle
