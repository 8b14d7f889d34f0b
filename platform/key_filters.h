#pragma once

// The screens' two key filters, as event filters attached to a control (both the combo box and
// its text line, for a drop-down box).
//
// Numeric key filter: of the keys that type a character, only Backspace, "-", "." and the digits
// pass; every other one is discarded. Keys that type no character (arrows, Page Up/Down, Home,
// End, Tab, Enter, Escape, Delete) and shortcut combinations (Ctrl+C ...) keep their usual effect.
// Text pasted or dropped into a filtered text box is cut down to the same characters, so the box
// only ever holds them.
//
// List key filter: every key that types a character is discarded, so only picking an entry
// changes the list; navigation keys keep their usual effect (the arrows still move through a
// list, Tab still leaves it). An editable list's text line is also made read-only, so no other
// way of editing (Delete, paste, drop) changes it either.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace pyrelle {

// True if the key press types a character into a text control: it carries printable text (or
// Backspace) and no Ctrl, Alt or Meta modifier.
bool TypesCharacter(const QKeyEvent& event);

// True for the characters the numeric key filter lets through: the digits, "-", "." and Backspace.
bool IsNumericKeyCharacter(QChar character);

// Attach to `control`; for a QComboBox also to its text line, and for a QLineEdit (or an
// editable combo's text line) the pasted-text cut-down too. The filter objects are children of
// the control.
void AttachNumericKeyFilter(QWidget* control);
void AttachListKeyFilter(QWidget* control);

class NumericKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class ListKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pyrelle
