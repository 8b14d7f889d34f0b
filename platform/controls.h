#pragma once

// Controls of the screens, built from one table per screen. A screen's constructor reads like its
// control table:
//
//   BuildControls(*this, {
//       ctl::Label(QStringLiteral("lblRH"), QStringLiteral("Relative Humidity in % *"),
//                  {4440, 780, 3375, 375}),
//       ctl::TextBox(QStringLiteral("txtRH"), {8040, 720, 1095, 495})
//           .MaxLength(4).Centred().Background(kInputBlue).NumericKeys(),
//       ctl::Option(QStringLiteral("OptSoccer"), QStringLiteral("Soccer"), {240, 960, 3375, 495})
//           .In(QStringLiteral("Frame1")),
//       ctl::TextBox(QStringLiteral("txtWBGT")).Hidden().Into(ui_.txtWBGT),   // a working value
//   });
//
// Places are left, top, width, height in twips, relative to the screen's inner area or to the
// frame named by In(). A screen reaches its controls through the typed handles that Into() fills
// while the table is built, never by name: a handle of the wrong type, a name used twice or a
// frame that is not in the table stops the screen from being built at all (BuildControls throws).
// Object names are the table's names, so tests and screen readers find a control; each control
// also gets an accessible name (its caption, or the text given with Accessible()).
//
// Every text box shows a text that the program writes from its start, as a box that the user is
// not typing in should; a long result never shows only its tail.
//
// Captions of labels (unless auto-sized), buttons and options wrap onto further lines within
// their box, breaking at blanks; a run of five or more blanks inside a caption is where the
// layout wants the rest on the next line ("First:                     Select Sport").
//
// What each kind becomes:
//   TextBox           TextBox (a QLineEdit)      text(), setText(), setReadOnly(), setVisible()
//   MultiLineTextBox  MultiLineBox               text(), setText(), setReadOnly()
//   Label             CaptionLabel (a QLabel)
//   Button            CommandButton (a QPushButton)  clicked()
//   Option            OptionButton               Selected(), SetSelected()
//   Frame             FramePanel                 holds options; Clicked() on its bare surface
//   Rectangle         FramePanel, border only    a drawn box behind other controls
//   DropDownList      DropDownBox, not editable  ListIndex(), SetListIndex(), Click()
//   DropDownCombo     DropDownBox, editable      the same, plus a text line
//   Picture           EmblemPicture              the program's emblem
//   RichText          RichTextPane               documents (rich_text_pane.h)

#include "platform/screen.h"

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace pyrelle {

enum class ControlKind {
    TextBox,
    MultiLineTextBox,
    Label,
    Button,
    Option,
    Frame,
    Rectangle,
    DropDownList,
    DropDownCombo,
    Picture,
    RichText,
};

// Left, top, width, height in twips.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One row of a control table; set up with the ctl:: shorthands and chained setters.
class ControlSpec {
public:
    ControlSpec(ControlKind kind, const QString& name, const QString& caption, const Place& place);

    ControlSpec& In(const QString& frameName); // placed inside this frame (built earlier)
    ControlSpec& Font(const FontSpec& font); // default: the screen's font
    ControlSpec& Foreground(const QColor& colour);
    ControlSpec& Background(const QColor& colour);
    ControlSpec& ToolTip(const QString& text);
    ControlSpec& Accessible(const QString& name); // for controls without a caption
    ControlSpec& ReadOnly(); // text boxes
    ControlSpec& Hidden();
    ControlSpec& Disabled();
    ControlSpec& MaxLength(int characters); // text boxes
    ControlSpec& Align(Qt::Alignment alignment);
    ControlSpec& Centred(); // Align(Qt::AlignCenter)
    ControlSpec& AutoSize(); // labels: size to the caption, keeping left and top (with
                             // WordWrap: keep the width, fit the height)
    ControlSpec& Border(); // labels: a single-line box around
    ControlSpec& NoBorder(); // frames: no border drawn
    ControlSpec& WordWrap(); // auto-sized labels: wrap (others always wrap)
    ControlSpec& Items(const QStringList& entries); // lists
    ControlSpec& NumericKeys(); // attaches the numeric key filter (key_filters.h)
    ControlSpec& ListKeys(); // attaches the list key filter (key_filters.h)

    // Fills `handle` with the control built from this row. The handle's type must be the kind's
    // widget type or a base of it (QLineEdit for a TextBox, DropDownBox for a list ...).
    template <class T> ControlSpec& Into(T*& handle)
    {
        static_assert(std::is_base_of_v<QWidget, T>, "a control handle points to a widget");
        bind = [&handle](QWidget* control) {
            handle = qobject_cast<T*>(control);
            return handle != nullptr;
        };
        return *this;
    }

    ControlKind kind;
    QString name;
    QString caption; // labels, buttons, options, frames: caption; text boxes, combos: text
    Place place;
    QString frame;
    std::optional<FontSpec> font;
    std::optional<QColor> foreground;
    std::optional<QColor> background;
    QString toolTip;
    QString accessibleName;
    bool readOnly = false;
    bool hidden = false;
    bool disabled = false;
    int maxLength = 0; // 0: no limit
    std::optional<Qt::Alignment> alignment;
    bool autoSize = false;
    bool border = false;
    bool noBorder = false;
    bool wordWrap = false;
    QStringList items;
    bool numericKeys = false;
    bool listKeys = false;
    std::function<bool(QWidget*)> bind; // set by Into()
};

namespace ctl {
    ControlSpec TextBox(const QString& name, const Place& place = {}, const QString& text = {});
    ControlSpec MultiLineTextBox(const QString& name, const Place& place = {});
    ControlSpec Label(const QString& name, const QString& caption, const Place& place);
    ControlSpec Button(const QString& name, const QString& caption, const Place& place);
    ControlSpec Option(const QString& name, const QString& caption, const Place& place);
    ControlSpec Frame(const QString& name, const Place& place, const QString& caption = {});
    ControlSpec Rectangle(const QString& name, const Place& place);
    ControlSpec DropDownList(const QString& name, const Place& place, const QStringList& items);
    // `text` is what the text line shows with no entry selected ("Cloud Cover").
    ControlSpec DropDownCombo(
        const QString& name, const QString& text, const Place& place, const QStringList& items);
    ControlSpec Picture(const QString& name, const Place& place);
    ControlSpec RichText(const QString& name, const Place& place);
} // namespace ctl

// Builds the table's controls on `screen`, in table order (which is also the first focus order),
// and fills their handles. A frame must come before the controls placed in it. A bad table (an
// empty or repeated name, a frame not built before its controls, a handle of the wrong type)
// throws std::logic_error naming the screen and the row: a fault of the program, found the first
// time the screen is made.
void BuildControls(Screen& screen, const std::vector<ControlSpec>& table);

// A text box whose text, when the program writes it, shows from its first character.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    int userInput_ = 0; // inside the box's own event handling: keys, paste, drop, undo
};

// An option button. Selecting one clears the others in its frame; unlike a plain exclusive
// QRadioButton the program can also set the selected one back to not selected, so that a frame
// has none selected.
class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionButton(const QString& caption, QWidget* parent = nullptr);
    bool Selected() const;
    void SetSelected(bool selected);

protected:
    // A click anywhere in the option's box selects it, and its caption wraps within the box.
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

// A button whose caption wraps onto further lines when one line does not fit its box.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label whose caption wraps within its box (text() stays the caption as given). Auto-sized
// labels keep QLabel's single line unless they also wrap.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    CaptionLabel(const QString& caption, bool wrap, QWidget* parent = nullptr);
    bool Wraps() const;
    // The size the wrapped caption needs at `width` pixels of width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool wrap_;
};

// A caption as drawn wrapped: runs of five or more blanks become line breaks.
QString CaptionForWrapping(const QString& caption);

// A drop-down list (fixed entries) or, when editable, a drop-down box with a text line. Its click
// event, Click(), is raised when the user picks an entry (also the one already shown, and by the
// arrow keys) and every time the program sets ListIndex; connect handlers to Click(), not to
// QComboBox's own signals.
class DropDownBox : public QComboBox {
    Q_OBJECT

public:
    explicit DropDownBox(bool editable, QWidget* parent = nullptr);

    // Selected entry, -1 for none.
    int ListIndex() const;
    // Selects entry `index` (-1: none, which empties the text line) and raises Click(). An index
    // outside -1 .. ItemCount()-1 changes nothing and raises nothing.
    void SetListIndex(int index);
    int ItemCount() const;
    // Text of entry `index`; empty outside the list.
    QString ItemText(int index) const;
    // The text line's text (editable), or the selected entry's text (fixed list; "" for none).
    QString Text() const;
    // Editable: sets the text line and leaves no entry selected. Fixed list: selects the entry
    // with exactly this text, or none. Raises no Click().
    void SetText(const QString& text);

    // An editable list's prompt: the text its line shows with no entry chosen ("Cloud Cover").
    // Setting it shows it. ClearChoice() shows nothing chosen again (an editable list its prompt,
    // a fixed list an empty line); neither raises Click().
    void SetPrompt(const QString& prompt);
    void ClearChoice();

    // For a list whose choice opens something: the arrow keys (and Page Up, Page Down, Home, End)
    // only move through the entries, and Enter or a pick from the open list is the choice that
    // raises Click(). Off by default: every entry reached is a choice.
    void SetArrowsBrowse(bool browse);
    bool ArrowsBrowse() const;

signals:
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool finishingEdit_ = false; // the text line's editing is being finished (Enter, focus out)
    bool arrowsBrowse_ = false;
    QString prompt_;
};

// A frame: holds option buttons (their exclusive group) and other controls, with or without
// caption and border. Clicked() is raised by a mouse click on the frame's own surface, not on a
// control standing on it.
class FramePanel : public QGroupBox {
    Q_OBJECT

public:
    explicit FramePanel(const QString& caption, bool border, QWidget* parent = nullptr);
    bool HasBorder() const;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool border_;
    bool pressedOnSurface_ = false;
};

// A multi-line text box with the text box's text()/setText().
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineBox(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
};

} // namespace pyrelle
