#include "platform/screen.h"

#include "platform/accessibility.h"

#include "platform/screen_registry.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace pyrelle {

QFont MakeFont(const FontSpec& spec)
{
    static const bool kSubstitutesReady = [] {
        InstallFontSubstitutes();
        return true;
    }();
    Q_UNUSED(kSubstitutesReady);
    QFont font(spec.family);
    // If neither the family nor a substitute is installed, any sans-serif face is closer to the
    // screens' fonts than the default serif one.
    font.setStyleHint(QFont::SansSerif);
    if (spec.pointSize > 0)
        font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    return font;
}

WindowSpec::WindowSpec(const QString& caption, int widthTwips, int heightTwips)
    : caption(caption)
    , widthTwips(widthTwips)
    , heightTwips(heightTwips)
{
}

WindowSpec& WindowSpec::FixedDialog()
{
    border = Border::FixedDialog;
    return *this;
}

WindowSpec& WindowSpec::Sizable()
{
    border = Border::Sizable;
    return *this;
}

WindowSpec& WindowSpec::MinimizeButton()
{
    minimizeButton = true;
    return *this;
}

WindowSpec& WindowSpec::MaximizeButton()
{
    maximizeButton = true;
    return *this;
}

WindowSpec& WindowSpec::NoCloseButton()
{
    closeButton = false;
    return *this;
}

WindowSpec& WindowSpec::NoTitleBar()
{
    titleBar = false;
    return *this;
}

WindowSpec& WindowSpec::NotInTaskBar()
{
    inTaskBar = false;
    return *this;
}

WindowSpec& WindowSpec::Font(const FontSpec& spec)
{
    font = spec;
    return *this;
}

WindowSpec& WindowSpec::Background(const QColor& colour)
{
    background = colour;
    return *this;
}

Screen::Screen(const QString& formName)
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(formName);
    setWindowTitle(formName);
    InstallAccessibleInterfaces();
    // The font of every control that names none, unless the screen sets its own.
    setFont(MakeFont({ QStringLiteral("MS Sans Serif"), 8.25, false }));
}

Screen::~Screen()
{
    if (ScreenRegistry* registry = ScreenRegistry::Current())
        registry->ForgetDestroyed(this);
    if (keyPreview_ && qApp != nullptr)
        qApp->removeEventFilter(this);
}

QString Screen::FormName() const { return objectName(); }

void Screen::SetUpWindow(const WindowSpec& spec)
{
    // A tool window stays out of the task bar on the desktops we run on.
    Qt::WindowFlags flags = spec.inTaskBar ? Qt::Window : Qt::Tool;
    flags |= Qt::CustomizeWindowHint;
    if (spec.titleBar) {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (spec.closeButton)
            flags |= Qt::WindowCloseButtonHint;
        if (spec.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (spec.maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (spec.border == WindowSpec::Border::FixedDialog)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
    setWindowTitle(spec.caption);
    // A window without a caption (the start-up screen) is announced as the program.
    setAccessibleName(spec.caption.isEmpty() ? ProgramTitle() : spec.caption);

    const QSize size = TwipsRect(0, 0, spec.widthTwips, spec.heightTwips, this).size();
    if (spec.border == WindowSpec::Border::FixedDialog)
        setFixedSize(size);
    else
        resize(size);

    if (spec.font)
        setFont(MakeFont(*spec.font));
    if (spec.background) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, *spec.background);
        setPalette(palette);
        setAutoFillBackground(true);
    }
}

void Screen::OnLoad() { }

bool Screen::CanClose() { return true; }

void Screen::SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

void Screen::SetCancelButton(QPushButton* button) { cancelButton_ = button; }

QPushButton* Screen::DefaultButton() const { return defaultButton_; }

QPushButton* Screen::CancelButton() const { return cancelButton_; }

void Screen::SetKeyPreview(bool on)
{
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    // Keys go to the focused control first and reach the window only if it leaves them, so the
    // preview has to watch them on their way in, at the application.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Screen::KeyPreview() const { return keyPreview_; }

void Screen::SetTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

bool Screen::PreviewKey(QKeyEvent&) { return false; }

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (keyPreview_
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // A key a control leaves unused travels on to its parents and passes this filter again;
        // only its first stop, the focused control (or the window itself), is previewed.
        QWidget* firstStop = focusWidget() != nullptr ? focusWidget() : this;
        if (watched == firstStop && isVisible()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Nothing to decide yet; the key press follows.
                return false;
            }
            if (PreviewKey(*key)) {
                key->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    const auto canPress = [this](QPushButton* button) {
        return button != nullptr && button->isVisibleTo(this) && button->isEnabled();
    };
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button is the one Enter presses; otherwise the screen's default button.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = canPress(focused) ? focused : defaultButton_;
        if (canPress(target)) {
            target->click();
            return;
        }
        break;
    }
    case Qt::Key_Escape:
        if (canPress(cancelButton_)) {
            cancelButton_->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void Screen::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        if (const QScreen* where
            = screen() != nullptr ? screen() : QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), size());
            frame.moveCenter(where->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void Screen::closeEvent(QCloseEvent* event)
{
    // The title-bar close box goes through the same close handling as every other close: the
    // registry asks CanClose and, unless refused, forgets and destroys the screen.
    event->ignore();
    ScreenRegistry* registry = ScreenRegistry::Current();
    if (registry != nullptr && registry->Find(FormName()) == this) {
        registry->Close(FormName());
        return;
    }
    // A screen nobody registered (or one already closed) just goes away if it agrees.
    if (CanClose())
        event->accept();
}

} // namespace pyrelle
