#include "screens/readme_viewer_screen.h"

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/form_names.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace pyrelle {

namespace {
    // Which screen Back shows for each ReturnLocator, compared exactly; any other text shows none.
    struct ReturnTarget {
        const char16_t* locator;
        const QString& formName;
    };
    const std::array<ReturnTarget, 6>& ReturnTargets()
    {
        static const std::array<ReturnTarget, 6> targets { {
            { u"AirportHICalc", form::kAirportHICalc },
            { u"DPtoWBGT", form::kDPtoWBGT },
            { u"HeatIndex", form::kHeatIndex },
            { u"ChooseSport", form::kChooseSport },
            { u"", form::kDirectory },
            { u"Event Safety", form::kEventSafety },
        } };
        return targets;
    }
} // namespace

ReadMeViewerScreen::ReadMeViewerScreen()
    : Screen(form::kReadMeViewer)
{
    SetUpWindow(WindowSpec(QStringLiteral("Readme Viewer"), 9375, 5925)
                    .Sizable()
                    .Font({ QStringLiteral("MS Sans Serif"), 12, true }));

    BuildControls(*this,
        {
            ctl::RichText(QStringLiteral("txtAirportHazards"), { 240, 240, 8895, 5055 })
                .Accessible(QStringLiteral("Document")),
            ctl::Button(QStringLiteral("cmdBackfromReadme"), QStringLiteral("Back"),
                { 7920, 5400, 1215, 420 }),
            ctl::TextBox(QStringLiteral("txtLocator"), { 0, 3600, 0, 0 }).Hidden(),
        });

    if (auto* back = Control<QPushButton>(QStringLiteral("cmdBackfromReadme")))
        connect(back, &QPushButton::clicked, this, [this] { Back(); });
}

ReadMeViewerScreen* ReadMeViewerScreen::Open(
    const QString& documentName, const std::optional<QString>& returnLocator)
{
    auto* viewer = qobject_cast<ReadMeViewerScreen*>(Screens::Show(form::kReadMeViewer));
    if (viewer == nullptr)
        return nullptr;
    if (returnLocator)
        viewer->SetReturnLocator(*returnLocator);
    if (RichTextPane* pane = viewer->Pane()) {
        pane->LoadFile(DocumentPath(documentName));
        PutCaretAtStart(*pane, viewer->Control<QPushButton>(QStringLiteral("cmdBackfromReadme")));
    }
    return viewer;
}

QString ReadMeViewerScreen::ReturnLocator() const
{
    const auto* box = Control<QLineEdit>(QStringLiteral("txtLocator"));
    return box != nullptr ? box->text() : QString();
}

void ReadMeViewerScreen::SetReturnLocator(const QString& locator)
{
    if (auto* box = Control<QLineEdit>(QStringLiteral("txtLocator")))
        box->setText(locator);
}

RichTextPane* ReadMeViewerScreen::Pane() const
{
    return Control<RichTextPane>(QStringLiteral("txtAirportHazards"));
}

void ReadMeViewerScreen::OnLoad() { blnRefuseClose_ = true; }

bool ReadMeViewerScreen::CanClose() { return !blnRefuseClose_; }

void ReadMeViewerScreen::Back()
{
    blnRefuseClose_ = false;
    const QString locator = ReturnLocator();
    for (const ReturnTarget& target : ReturnTargets()) {
        if (locator == QString::fromUtf16(target.locator)) {
            Screens::Show(target.formName);
            break;
        }
    }
    Screens::Close(form::kReadMeViewer);
}

} // namespace pyrelle
