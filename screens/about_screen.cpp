#include "screens/about_screen.h"

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/close_lists.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QPushButton>

namespace pyrelle {

AboutScreen::AboutScreen()
    : Screen(form::kAbout)
{
    SetUpWindow(WindowSpec(QStringLiteral("About Pyrelle °C"), 9405, 5955)
                    .NoCloseButton()
                    .NotInTaskBar()
                    .Font({ QStringLiteral("MS Sans Serif"), 8.25, false }));

    const QColor black { 0, 0, 0 };
    BuildControls(*this,
        {
            ctl::Picture(QStringLiteral("imgEmblem"), { 240, 120, 780, 780 }),
            ctl::Label(QStringLiteral("lblTitle"), QStringLiteral("Pyrelle, Version 1.1"),
                { 1200, 240, 0, 0 })
                .Foreground(black)
                .AutoSize(),
            ctl::Label(QStringLiteral("lblDescription"),
                QStringLiteral(
                    "Made by the Pyrelle developers. Estimates only, not medical advice."),
                { 1200, 480, 0, 0 })
                .Foreground(black)
                .AutoSize(),
            ctl::RichText(QStringLiteral("txtDisclaimer"), { 600, 1080, 7935, 4095 })
                .Accessible(QStringLiteral("Conditions of use"))
                .Into(ui_.txtDisclaimer),
            ctl::Button(QStringLiteral("cmdOK"), QStringLiteral("Back"), { 7800, 5400, 1260, 345 })
                .Into(ui_.cmdOK),
        });

    SetDefaultButton(ui_.cmdOK);
    SetCancelButton(ui_.cmdOK);
    connect(ui_.cmdOK, &QPushButton::clicked, this, [this] { Back(); });
    RichTextPane* pane = ui_.txtDisclaimer;
    connect(pane, &RichTextPane::Changed, this, [pane] { ApplyAboutIndentRule(*pane); });
}

void AboutScreen::ShowConditionsOfUse()
{
    ui_.txtDisclaimer->LoadFile(DocumentPath(doc::kDisclaimer));
    ui_.txtDisclaimer->setFocus();
    ui_.cmdOK->setFocus();
}

bool AboutScreen::CanClose()
{
    // The screen has no close box, and its only way out is Back (also Enter and Escape): a close
    // request from the window manager or anybody else is refused.
    return leavingByBack_;
}

void AboutScreen::Back()
{
    screens::Show(form::kSplash);
    leavingByBack_ = true;
    closes::CloseAll(closes::kAboutBack);
    leavingByBack_ = false;
}

} // namespace pyrelle
