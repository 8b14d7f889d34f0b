#pragma once

// One fixture for every screen test: a registry with all the program's screens, a message box
// that records instead of blocking, a counter in place of the end of the program, a temporary
// document folder holding a small RTF file for each document of the catalogue, and a record of
// the web targets handed to the desktop. Each fixture document reads "<name>" on its first line
// (the name without "\" and ".rtf"), so a test can tell which document a pane shows. A warning
// that a result has no box on its screen fails the test.

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string_view>

namespace pyrelle::test {

class ScreenFixture {
public:
    ScreenFixture();
    ~ScreenFixture();
    // A fixture with the selector shown, as the program is after the conditions are accepted.
    static std::unique_ptr<ScreenFixture> AtSelector();
    // The same with the Directory opened by the selector's "Directory" as well.
    static std::unique_ptr<ScreenFixture> AtDirectory();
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

    // Shows each screen of `formNames` in turn, but those of `except`.
    void ShowEach(const QStringList& formNames, const QStringList& except = {});
    // Opens a field calculator as a user does on the selector: its source option, a sport option,
    // Go To Calculator. The loaded calculator, or null.
    Screen* OpenFieldCalculator(const QString& formName, const QString& sportOption);
    // Picks the calculator from the open Directory's calculator list. The loaded calculator, or
    // null.
    Screen* OpenFromDirectory(const QString& formName);

private:
    ScreenRegistry registry_;
    QTemporaryDir folder_;
    QStringList messages_;
    QStringList webTargets_;
    int programEnds_ = 0;
    std::unique_ptr<ScopedServices> services_;
};

// The screens that the returning buttons' lists of screens deal with, written out here and not
// taken from those lists, so that a test that opens them all before a list is closed also opens a
// screen the list leaves off.
inline const QStringList kListedScreens { form::kSplash, form::kAbout, form::kChooseSport,
    form::kAirportData, form::kSlingPsychrometer, form::kMannix, form::kReadMeViewer,
    form::kDirectory, form::kAirportHICalc, form::kDPtoWBGT, form::kHeatIndex,
    form::kWeatherStation };

// A box or a list and its text: the keys typed or the entry picked, or what it shows.
struct BoxEntry {
    QString box;
    QString text;
};
using Boxes = QList<BoxEntry>;
BoxEntry B(const char* box, const char* text);
// An engine text (a message) as a screen shows it.
QString Q(std::string_view text);

// The selector's source option that opens a field calculator.
QString SourceOption(const QString& formName);
// The Directory's calculator list entry that opens a heat-index or dew-point calculator.
QString DirectoryEntry(const QString& formName);

// ---- What a user does -----------------------------------------------------------------------

// Types `text` into the control, key by key, through its key filters.
void Type(QWidget* control, const QString& text);
// Types each entry of `typed` into its box, then picks each entry of `picked` from its list (a
// failed check if a list lacks its entry).
void Fill(Screen* screen, const Boxes& typed, const Boxes& picked);
// A left click in the middle of the button.
void Click(QAbstractButton* button);
// Opens the list and clicks the entry with this text (as a user picks it). False if the list has
// no such entry.
bool Pick(DropDownBox* list, const QString& entry);

// ---- What a pane shows ----------------------------------------------------------------------

// The first line of the pane's text: the fixture document's name, or "" for an empty pane.
QString ShownDocument(const RichTextPane* pane);

} // namespace pyrelle::test
