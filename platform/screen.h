#pragma once

// A screen is one top-level window of the program, known by its form name ("ChooseSport"). It is
// made by ScreenRegistry the first time anybody needs it, lives until it is closed, and is made
// afresh (from its design-time values) the next time. A screen subclass builds its controls in
// its constructor from a control table (controls.h) and connects its handlers there.

#include <QColor>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>

class QPushButton;
class QKeyEvent;

namespace pyrelle {

// A font as the screens give it: family, size in points (13.5, 8.25 ...), bold or not.
struct FontSpec {
    QString family;
    qreal pointSize = 0;
    bool bold = false;
};
// The QFont for `spec`; a family missing on this desktop falls back through the substitutes that
// InstallFontSubstitutes() sets up.
QFont MakeFont(const FontSpec& spec);

// How a screen's window looks, built with chained setters:
//   WindowSpec(QStringLiteral("Pyrelle"), 9375, 5925).Sizable().MinimizeButton().Font({...})
// The size is that of the window's inner area, in twips.
class WindowSpec {
public:
    enum class Border {
        FixedDialog, // not resizable
        Sizable,
    };

    WindowSpec(const QString& caption, int widthTwips, int heightTwips);

    WindowSpec& FixedDialog(); // the default
    WindowSpec& Sizable();
    WindowSpec& MinimizeButton(); // off by default
    WindowSpec& MaximizeButton(); // off by default
    WindowSpec& NoCloseButton(); // title bar without the close box
    WindowSpec& NoTitleBar(); // no caption, no title-bar buttons, border only
    WindowSpec& NotInTaskBar();
    WindowSpec& Font(const FontSpec& font); // default font of the screen's controls
    WindowSpec& Background(const QColor& colour);

    QString caption;
    int widthTwips;
    int heightTwips;
    Border border = Border::FixedDialog;
    bool minimizeButton = false;
    bool maximizeButton = false;
    bool closeButton = true;
    bool titleBar = true;
    bool inTaskBar = true;
    std::optional<FontSpec> font;
    std::optional<QColor> background;
};

class Screen : public QWidget {
    Q_OBJECT

public:
    // `formName` is the screen's name in the registry and its object name.
    explicit Screen(const QString& formName);
    ~Screen() override;

    QString FormName() const;

    // Applies caption, size, border, buttons, font and colour; the window is centred on the
    // screen when first shown. Call once, in the constructor, before building controls.
    void SetUpWindow(const WindowSpec& spec);

    // Run by the registry right after the screen is made and recorded as loaded, before the
    // caller that asked for it sees it: the screen's load handling. Default: nothing.
    virtual void OnLoad();

    // The screen's close handling, run by ScreenRegistry::Close and by the title-bar close box.
    // Return false to refuse: the screen stays loaded and unchanged. Default: true.
    virtual bool CanClose();

    // Enter presses the default button, Escape the cancel button (either may be the same
    // button), when the focused control does not use the key itself. A focused button is pressed
    // by Enter in place of the default button. Null clears.
    void SetDefaultButton(QPushButton* button);
    void SetCancelButton(QPushButton* button);
    QPushButton* DefaultButton() const;
    QPushButton* CancelButton() const;

    // With key preview on, every key press meant for this screen or any of its controls goes
    // first to PreviewKey; if that returns true the key is discarded and no control sees it.
    void SetKeyPreview(bool on);
    bool KeyPreview() const;

    // The control called `name` (its object name), or null if there is none of that type: for
    // tests and tools that find controls as a user or a screen reader does. Screens use the
    // typed handles of their control tables (controls.h).
    template <class T = QWidget> T* Control(const QString& name) const
    {
        return findChild<T*>(name);
    }

    // Puts the controls in this keyboard focus order.
    static void SetTabOrder(std::initializer_list<QWidget*> controls);

protected:
    // Key preview hook; see SetKeyPreview. Default: keeps every key.
    virtual bool PreviewKey(QKeyEvent& event);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool centred_ = false;
    bool keyPreview_ = false;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace pyrelle
