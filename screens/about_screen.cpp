#include "screens/about_screen.h"

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/form_names.h"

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
                .Accessible(QStringLiteral("Conditions of use")),
            ctl::Button(QStringLiteral("cmdOK"), QStringLiteral("Back"), { 7800, 5400, 1260, 345 }),
        });

    auto* back = Control<QPushButton>(QStringLiteral("cmdOK"));
    SetDefaultButton(back);
    SetCancelButton(back);
    if (back != nullptr)
        connect(back, &QPushButton::clicked, this, [this] { Back(); });
    if (RichTextPane* pane = Pane())
        connect(pane, &RichTextPane::Changed, this, [pane] { ApplyAboutIndentRule(*pane); });
}

RichTextPane* AboutScreen::Pane() const
{
    return Control<RichTextPane>(QStringLiteral("txtDisclaimer"));
}

void AboutScreen::ShowConditionsOfUse()
{
    RichTextPane* pane = Pane();
    if (pane == nullptr)
        return;
    pane->LoadFile(DocumentPath(QStringLiteral("\\PYR Disclaimer.rtf")));
    pane->setFocus();
    if (auto* back = Control<QPushButton>(QStringLiteral("cmdOK")))
        back->setFocus();
}

void AboutScreen::Back()
{
    Screens::Show(form::kSplash);
    static const QStringList kBackCloses { form::kAbout, form::kMannix, form::kSlingPsychrometer,
        form::kAirportData, form::kChooseSport, form::kAirportHICalc, form::kDirectory,
        form::kDPtoWBGT, form::kHeatIndex, form::kReadMeViewer };
    Screens::CloseEach(kBackCloses);
}

} // namespace pyrelle
