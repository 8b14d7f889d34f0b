#pragma once

// What a screen reader meets on every screen, decided here once for all screens rather than row
// by row in the control tables:
//
// - A screen is a window ("frame"), not a bare panel; the program's emblem is decoration and is
//   hidden from the accessibility tree.
// - Every text box and list is related to the visible label that asks for it: the label on its
//   row, to its left ("Relative Humidity in % *" for txtRH). A list with no such label is related
//   to a hidden label holding its question (the text it shows with nothing chosen, "Time (DST)"),
//   so that after a choice it is still announced with its question and not by its value alone.
// - A frame of option buttons without a caption is named by the label above it ("First: Select
//   Sport").
// - A document pane is a read-only document, not an edit box: a screen reader reads it by
//   character, word, line as laid out on screen, or paragraph, and follows its caret.

#include <QString>
#include <QWidget>
#include <functional>

class QAccessibleEvent;

namespace pyrelle {

// Something said to a screen reader without moving the focus, such as a calculator's new level.
// Screen readers speak a text that has no focus only in a few forms: this one is a notification
// that appears, which they speak with its name as it comes. It draws nothing and takes no focus
// or click; it stands in the window for as long as its owner does.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent);
    // Says `text` (lines run together as one announcement); an empty text says nothing.
    void Say(const QString& text);
    // What was said last, "" before anything was.
    QString Said() const { return accessibleName(); }
};

// Installs the accessible interfaces of the program's own control classes. Idempotent; screens
// call it when they are made.
void InstallAccessibleInterfaces();

// Relates the built controls of `screen` to their labels as described above. Run by
// BuildControls once the table is built.
void RelateLabels(QWidget& screen);

// Tells screen readers of `event`, when one is listening; a listener set below hears every event
// sent this way, screen reader or not.
void SendAccessibleEvent(QAccessibleEvent& event);

using AccessibleEventListener = std::function<void(QAccessibleEvent& event)>;
// Replaces the listener (tests: what a screen reader would have been told, on a platform without
// one); an empty listener removes it. Returns the previous listener.
AccessibleEventListener SetAccessibleEventListener(AccessibleEventListener listener);

} // namespace pyrelle
