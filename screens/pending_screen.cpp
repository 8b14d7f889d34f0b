#include "screens/pending_screen.h"

#include "platform/controls.h"

namespace pyrelle {

PendingScreen::PendingScreen(const QString& formName, const QString& caption)
    : Screen(formName)
{
    SetUpWindow(
        WindowSpec(caption, 6000, 1800).Font({ QStringLiteral("MS Sans Serif"), 12, true }));
    BuildControls(*this,
        {
            ctl::Label(QStringLiteral("lblNotAvailable"),
                QStringLiteral("This screen is not available in this version."),
                { 240, 240, 5520, 1320 })
                .WordWrap()
                .Align(Qt::AlignCenter),
        });
}

} // namespace pyrelle
