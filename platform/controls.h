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
//       ctl::TextBox(QStringLiteral("txtWBGT")).Hidden().Shows(FieldResult::WbgtF), // a working
//       value
//   });
//
// Places are left, top, width, height in twips, relative to the screen's inner area or to the
// frame named by In(). A screen reaches its controls through the typed handles that Into() fills
// while the table is built, never by name: a handle of the wrong type does not compile, and a name
// used twice or a frame that is not in the table stops the screen from being built at all
// (BuildControls throws). A calculator's boxes say what they read or show (Reads(), Shows());
// BuildControls hands those bindings back.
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

#include "models/readings.h"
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
#include <utility>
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

// The boxes of a table that read an input or show a result of a calculation, in table order.
struct BoxBindings {
    std::vector<std::pair<FieldInput, QLineEdit*>> reads;
    std::vector<std::pair<FieldResult, QLineEdit*>> shows;

    // The box that reads `input` / shows `result`, or null.
    QLineEdit* Reading(FieldInput input) const;
    QLineEdit* Showing(FieldResult result) const;
};

class TextBox;
class MultiLineBox;
class CaptionLabel;
class CommandButton;
class OptionButton;
class FramePanel;
class DropDownBox;
class EmblemPicture;
class RichTextPane;

// One row of a control table, whatever its kind: what every kind shares and what the kinds'
// own options set. Rows are made with the ctl:: shorthands, each of which gives a row type of its
// own kind (TextBoxSpec, LabelSpec ...): only the options that apply to that kind can be chained,
// so a length on a button or read-only on a list does not compile.
class ControlSpec {
public:
    ControlSpec(ControlKind kind, const QString& name, const QString& caption, const Place& place);

    // What the row says, option by option.
    struct Options {
        ControlKind kind = ControlKind::TextBox;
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
        std::optional<FieldInput> reads;
        std::optional<FieldResult> shows;
        std::function<bool(QWidget*)> bind; // set by Into()
    };

    const Options& Read() const { return options_; }

protected:
    Options options_;
};

// The options every kind of control takes, returning the kind's own spec type so that the
// chain goes on with that kind's options. `Widget` is the widget the kind becomes.
template <class Self, class Widget> class ControlRow : public ControlSpec {
public:
    using ControlSpec::ControlSpec;

    Self& In(const QString& frameName) // placed inside this frame (built earlier)
    {
        options_.frame = frameName;
        return Me();
    }
    Self& Font(const FontSpec& font) // default: the screen's font
    {
        options_.font = font;
        return Me();
    }
    Self& Foreground(const QColor& colour)
    {
        options_.foreground = colour;
        return Me();
    }
    Self& Background(const QColor& colour)
    {
        options_.background = colour;
        return Me();
    }
    Self& ToolTip(const QString& text)
    {
        options_.toolTip = text;
        return Me();
    }
    Self& Accessible(const QString& name) // for controls without a caption
    {
        options_.accessibleName = name;
        return Me();
    }
    Self& Hidden()
    {
        options_.hidden = true;
        return Me();
    }
    Self& Disabled()
    {
        options_.disabled = true;
        return Me();
    }

    // Fills `handle` with the control built from this row. Only a handle of the kind's widget
    // type or one of its bases compiles (QLineEdit for a text box, DropDownBox for a list ...).
    template <class T, std::enable_if_t<std::is_base_of_v<T, Widget>, int> = 0>
    Self& Into(T*& handle)
    {
        options_.bind = [&handle](QWidget* control) {
            handle = qobject_cast<T*>(control);
            return handle != nullptr;
        };
        return Me();
    }

protected:
    Self& Me() { return static_cast<Self&>(*this); }
};

class TextBoxSpec : public ControlRow<TextBoxSpec, TextBox> {
public:
    using ControlRow::ControlRow;
    TextBoxSpec& ReadOnly();
    TextBoxSpec& MaxLength(int characters);
    TextBoxSpec& Align(Qt::Alignment alignment);
    TextBoxSpec& Centred(); // Align(Qt::AlignCenter)
    TextBoxSpec& NumericKeys(); // attaches the numeric key filter (key_filters.h)
    // The box holds this input of a calculation: its text is what the calculation reads.
    TextBoxSpec& Reads(FieldInput input);
    // The box shows this result of a calculation.
    TextBoxSpec& Shows(FieldResult result);
};

class MultiLineTextBoxSpec : public ControlRow<MultiLineTextBoxSpec, MultiLineBox> {
public:
    using ControlRow::ControlRow;
    MultiLineTextBoxSpec& ReadOnly();
};

class LabelSpec : public ControlRow<LabelSpec, CaptionLabel> {
public:
    using ControlRow::ControlRow;
    LabelSpec& Align(Qt::Alignment alignment);
    LabelSpec& Centred(); // Align(Qt::AlignCenter)
    // Sizes to the caption, keeping left and top (with WordWrap: keeps the width, fits the height).
    LabelSpec& AutoSize();
    LabelSpec& Border(); // a single-line box around
    LabelSpec& WordWrap(); // auto-sized labels: wrap (others always wrap)
};

class ButtonSpec : public ControlRow<ButtonSpec, CommandButton> {
public:
    using ControlRow::ControlRow;
};

class OptionSpec : public ControlRow<OptionSpec, OptionButton> {
public:
    using ControlRow::ControlRow;
};

class FrameSpec : public ControlRow<FrameSpec, FramePanel> {
public:
    using ControlRow::ControlRow;
    FrameSpec& NoBorder(); // no border drawn
};

class RectangleSpec : public ControlRow<RectangleSpec, FramePanel> {
public:
    using ControlRow::ControlRow;
};

class DropDownSpec : public ControlRow<DropDownSpec, DropDownBox> {
public:
    using ControlRow::ControlRow;
    DropDownSpec& Items(const QStringList& entries);
    DropDownSpec& ListKeys(); // attaches the list key filter (key_filters.h)
    DropDownSpec& NumericKeys(); // attaches the numeric key filter (key_filters.h)
};

class PictureSpec : public ControlRow<PictureSpec, EmblemPicture> {
public:
    using ControlRow::ControlRow;
};

class RichTextSpec : public ControlRow<RichTextSpec, RichTextPane> {
public:
    using ControlRow::ControlRow;
};

namespace ctl {
    TextBoxSpec TextBox(const QString& name, const Place& place = {}, const QString& text = {});
    MultiLineTextBoxSpec MultiLineTextBox(const QString& name, const Place& place = {});
    LabelSpec Label(const QString& name, const QString& caption, const Place& place);
    ButtonSpec Button(const QString& name, const QString& caption, const Place& place);
    OptionSpec Option(const QString& name, const QString& caption, const Place& place);
    FrameSpec Frame(const QString& name, const Place& place, const QString& caption = {});
    RectangleSpec Rectangle(const QString& name, const Place& place);
    DropDownSpec DropDownList(const QString& name, const Place& place, const QStringList& items);
    // `text` is what the text line shows with no entry selected ("Cloud Cover").
    DropDownSpec DropDownCombo(
        const QString& name, const QString& text, const Place& place, const QStringList& items);
    PictureSpec Picture(const QString& name, const Place& place);
    RichTextSpec RichText(const QString& name, const Place& place);
} // namespace ctl

// Builds the table's controls on `screen`, in table order (which is also the first focus order),
// and fills their handles. A frame must come before the controls placed in it. A bad table (an
// empty or repeated name, a frame not built before its controls, an input read or a result shown
// by two boxes) throws std::logic_error naming the screen and the row: a fault of the program,
// found the first time the screen is made. Returns the boxes bound with Reads() and Shows().
BoxBindings BuildControls(Screen& screen, const std::vector<ControlSpec>& table);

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
    QString Text() const;
    void SetText(const QString& text);
};

} // namespace pyrelle
