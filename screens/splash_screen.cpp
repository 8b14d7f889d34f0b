#include "screens/splash_screen.h"

#include "platform/controls.h"
#include "platform/key_filters.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/about_screen.h"
#include "screens/support/close_lists.h"
#include "screens/support/form_names.h"

#include <QKeyEvent>
#include <QPushButton>

namespace pyrelle {

namespace {
    const QColor kDarkRed { 192, 0, 0 };
    const QColor kWhite { 255, 255, 255 };
    const QString kPanel = QStringLiteral("Frame1");
} // namespace

SplashScreen::SplashScreen()
    : Screen(form::kSplash)
{
    SetUpWindow(WindowSpec(QString(), 9405, 6240)
                    .NoTitleBar()
                    .NotInTaskBar()
                    .Background(kDarkRed)
                    .Font({ QStringLiteral("MS Sans Serif"), 8.25, false }));

    BuildControls(*this,
        {
            ctl::Frame(kPanel, { 360, 255, 8655, 5715 })
                .NoBorder()
                .Background(kWhite)
                .Into(ui_.Frame1),
            ctl::Picture(QStringLiteral("imgEmblem1"), { 120, 120, 1350, 1350 }).In(kPanel),
            ctl::Picture(QStringLiteral("imgEmblem2"), { 7200, 120, 1350, 1350 }).In(kPanel),
            ctl::Picture(QStringLiteral("imgEmblem3"), { 120, 3255, 1350, 1350 }).In(kPanel),
            ctl::Picture(QStringLiteral("imgEmblem4"), { 7200, 3240, 1350, 1350 }).In(kPanel),
            ctl::Label(
                QStringLiteral("lblProgramName"), QStringLiteral("Pyrelle"), { 1920, 1560, 0, 0 })
                .In(kPanel)
                .Font({ QStringLiteral("Arial"), 26.25, true })
                .Background(kWhite)
                .AutoSize(),
            ctl::Label(QStringLiteral("lblSlogan"),
                QStringLiteral("(Know the heat before you play)"), { 1680, 2520, 0, 0 })
                .In(kPanel)
                .Font({ QStringLiteral("Comic Sans MS"), 14.25, true })
                .Background(kWhite)
                .AutoSize(),
            ctl::Button(QStringLiteral("cmdDisclaimer"), QStringLiteral("Readme: Condtions of Use"),
                { 720, 4920, 2055, 495 })
                .In(kPanel)
                .Background(kWhite)
                .Into(ui_.cmdDisclaimer),
            ctl::Button(QStringLiteral("cmdAccept"), QStringLiteral("Accept Conditions of Use"),
                { 2925, 4920, 2415, 495 })
                .In(kPanel)
                .Background(kWhite)
                .Into(ui_.cmdAccept),
            ctl::Button(QStringLiteral("cmdDecline"),
                QStringLiteral("Decline Conditions of Use/Exit"), { 5520, 4920, 2490, 495 })
                .In(kPanel)
                .Background(kWhite)
                .Into(ui_.cmdDecline),
        });

    // Every key reaches the screen before its controls: a typed character closes it.
    SetKeyPreview(true);

    connect(ui_.cmdAccept, &QPushButton::clicked, this, [this] { Accept(); });
    connect(ui_.cmdDecline, &QPushButton::clicked, this, [this] { Decline(); });
    connect(ui_.cmdDisclaimer, &QPushButton::clicked, this, [this] { ReadConditions(); });
    // Only the panel's own surface counts, not the buttons, labels and pictures on it.
    connect(ui_.Frame1, &FramePanel::Clicked, this, [this] { CloseSelf(); });
}

bool SplashScreen::PreviewKey(QKeyEvent& event)
{
    // Space and Enter press the focused button, as a keyboard or screen reader user expects;
    // every other character closes the screen.
    const bool pressesFocusedButton = qobject_cast<QPushButton*>(focusWidget()) != nullptr
        && (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return
            || event.key() == Qt::Key_Enter);
    if (pressesFocusedButton || !TypesCharacter(event))
        return false;
    CloseSelf();
    return true;
}

void SplashScreen::CloseSelf() { screens::Close(form::kSplash); }

void SplashScreen::Accept()
{
    screens::Show(form::kChooseSport);
    CloseSelf();
}

void SplashScreen::Decline() { closes::CloseAll(closes::kDecline); }

void SplashScreen::ReadConditions()
{
    if (auto* about = qobject_cast<AboutScreen*>(screens::Show(form::kAbout)))
        about->ShowConditionsOfUse();
    CloseSelf();
}

} // namespace pyrelle
