#pragma once

// One fixture for every screen test: a registry with all the program's screens, a message box
// that records instead of blocking, a counter in place of the end of the program, and a
// temporary document folder holding a small RTF file for each document of the catalogue, and a
// record of the web targets handed to the desktop. Each
// fixture document reads "<name>" on its first line (the name without "\" and ".rtf"), so a
// test can tell which document a pane shows.

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace pyrelle::test {

class ScreenFixture {
public:
    ScreenFixture();
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    ScreenRegistry& Registry() { return registry_; }

    // Messages shown so far, oldest first; TakeMessages also forgets them.
    const QStringList& Messages() const { return messages_; }
    QStringList TakeMessages();
    // Targets handed to the desktop's "open" action so far; TakeWebTargets also forgets them.
    QStringList TakeWebTargets();
    // How often the program would have ended.
    int ProgramEnds() const { return programEnds_; }

    // Lets the deferred work of the last handler finish: closed screens are destroyed and the
    // end-of-program check runs.
    void Settle();

    // Document "\<file>" of the fixture folder: (re)written, or removed so that opening it fails.
    void WriteDocument(const QString& documentName);
    void RemoveDocument(const QString& documentName);

    // The loaded screen, or null.
    Screen* Find(const QString& formName) const { return registry_.Find(formName); }
    bool IsLoaded(const QString& formName) const { return registry_.IsLoaded(formName); }
    bool IsVisible(const QString& formName) const;

    // A control of a loaded screen; a failed QVERIFY in the caller if either is missing.
    template <class T = QWidget> T* Control(const QString& formName, const QString& name) const
    {
        Screen* screen = Find(formName);
        return screen != nullptr ? screen->Control<T>(name) : nullptr;
    }
    QString Text(const QString& formName, const QString& box) const;

private:
    ScreenRegistry registry_;
    QTemporaryDir folder_;
    QStringList messages_;
    QStringList webTargets_;
    int programEnds_ = 0;
    std::unique_ptr<ScopedServices> services_;
};

// ---- What a user does -----------------------------------------------------------------------

// Types `text` into the control, key by key, through its key filters.
void Type(QWidget* control, const QString& text);
// A left click in the middle of the button.
void Click(QAbstractButton* button);
// Opens the list and clicks the entry with this text (as a user picks it). False if the list has
// no such entry.
bool Pick(DropDownBox* list, const QString& entry);

// ---- What a pane shows ----------------------------------------------------------------------

// The first line of the pane's text: the fixture document's name, or "" for an empty pane.
QString ShownDocument(const RichTextPane* pane);

} // namespace pyrelle::test
