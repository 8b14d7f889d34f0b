#include "screens/readme_viewer_screen.h"

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/form_names.h"
#include "screens/support/web_targets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <initializer_list>

namespace pyrelle {

namespace {
    // Which screen Back shows for each ReturnLocator, compared exactly; any other text shows none.
    struct ReturnTarget {
        const QString& locator;
        const QString& formName;
    };
    const QString kNoLocator;
    const std::array<ReturnTarget, 6> kReturnTargets { {
        { locator::kAirportHICalc, form::kAirportHICalc },
        { locator::kDPtoWBGT, form::kDPtoWBGT },
        { locator::kHeatIndex, form::kHeatIndex },
        { locator::kChooseSport, form::kChooseSport },
        { kNoLocator, form::kDirectory },
        { locator::kEventSafety, form::kEventSafety },
    } };

    const QString kNataKey = QStringLiteral("NATA");
    const QString kAustraliaKey = QStringLiteral("Australia");
} // namespace

ReadMeViewerScreen::ReadMeViewerScreen()
    : Screen(form::kReadMeViewer)
{
    SetUpWindow(WindowSpec(QStringLiteral("Readme Viewer"), 9375, 5925)
                    .Sizable()
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 12, true }));

    const FontSpec linkFont { QStringLiteral("Verdana"), 9.75, true };
    BuildControls(*this,
        {
            ctl::RichText(QStringLiteral("txtAirportHazards"), { 240, 240, 8895, 5055 })
                .Accessible(QStringLiteral("Document"))
                .Into(ui_.txtAirportHazards),
            ctl::Button(QStringLiteral("cmdBackfromReadme"), QStringLiteral("Back"),
                { 7920, 5400, 1215, 420 })
                .Into(ui_.cmdBackfromReadme),
            ctl::Label(QStringLiteral("txtWebLinks"), QStringLiteral("Web Links:"),
                { 240, 5430, 1335, 375 })
                .Hidden()
                .Into(ui_.txtWebLinks),
            ctl::Button(
                QStringLiteral("cmdCorvane"), QStringLiteral("Corvane"), { 1800, 5400, 1215, 420 })
                .Font(linkFont)
                .Hidden()
                .Into(ui_.cmdCorvane),
            ctl::Button(
                QStringLiteral("cmdSMA"), QStringLiteral("SMA (SA)"), { 3045, 5400, 1335, 420 })
                .Font(linkFont)
                .Hidden()
                .Into(ui_.cmdSMA),
            ctl::Button(QStringLiteral("cmd_Send_email"), QStringLiteral("Send Us E-mail"),
                { 3240, 5400, 2175, 420 })
                .Font(linkFont)
                .Hidden()
                .Into(ui_.cmd_Send_email),
            ctl::Button(QStringLiteral("cmdBOM"), QStringLiteral("Bureau of Meteorology"),
                { 4520, 5400, 3255, 420 })
                .Font(linkFont)
                .Hidden()
                .Into(ui_.cmdBOM),
            ctl::Button(QStringLiteral("cmdURL"), QStringLiteral("Go to Web LInk"),
                { 4920, 5400, 2775, 420 })
                .Hidden()
                .Into(ui_.cmdURL),
            ctl::Button(QStringLiteral("cmd_Go_Downloads"), QStringLiteral("To Download Site"),
                { 5640, 5400, 2055, 420 })
                .Font(linkFont)
                .Hidden()
                .Into(ui_.cmd_Go_Downloads),
            ctl::TextBox(QStringLiteral("txtLocator"), { 0, 3600, 0, 0 })
                .Hidden()
                .Into(ui_.txtLocator),
            ctl::TextBox(QStringLiteral("txtURL"), { 0, 4560, 0, 0 }).Hidden().Into(ui_.txtURL),
        });

    connect(ui_.cmdBackfromReadme, &QPushButton::clicked, this, [this] { Back(); });
    connect(ui_.cmdURL, &QPushButton::clicked, this, [this] { GoToWebLink(); });
    const auto linkTo = [this](QPushButton* button, WebTarget target) {
        connect(
            button, &QPushButton::clicked, this, [target] { OpenWebTarget(WebAddress(target)); });
    };
    linkTo(ui_.cmdCorvane, WebTarget::MakerHome);
    linkTo(ui_.cmd_Go_Downloads, WebTarget::MakerDownloads);
    linkTo(ui_.cmd_Send_email, WebTarget::MakerEmail);
    linkTo(ui_.cmdSMA, WebTarget::SmaSouthAustralia);
    linkTo(ui_.cmdBOM, WebTarget::BureauOfMeteorology);
}

ReadMeViewerScreen* ReadMeViewerScreen::Open(const DocumentOpening& opening)
{
    auto* viewer = qobject_cast<ReadMeViewerScreen*>(Screens::Show(form::kReadMeViewer));
    if (viewer == nullptr)
        return nullptr;
    if (opening.returnLocator)
        viewer->ui_.txtLocator->setText(*opening.returnLocator);
    viewer->Pane()->LoadFile(DocumentPath(opening.document));
    // The Directory's openers reveal their buttons before the caret goes to the start, the event
    // safety screen's after it.
    const bool revealLast = opening.links == ViewerLinks::EventSafety;
    if (!revealLast)
        viewer->RevealLinks(opening.links);
    PutCaretAtStart(*viewer->Pane(), viewer->ui_.cmdBackfromReadme);
    if (revealLast)
        viewer->RevealLinks(opening.links);
    return viewer;
}

void ReadMeViewerScreen::RevealLinks(ViewerLinks links)
{
    // Buttons once revealed, and the key once set, stay until the viewer closes.
    switch (links) {
    case ViewerLinks::None:
        break;
    case ViewerLinks::Nata:
        ui_.cmdURL->setVisible(true);
        ui_.txtURL->setText(kNataKey);
        break;
    case ViewerLinks::Australia:
        ui_.cmdURL->setVisible(true);
        ui_.txtURL->setText(kAustraliaKey);
        break;
    case ViewerLinks::Contact:
        for (QWidget* control : std::initializer_list<QWidget*> {
                 ui_.txtWebLinks, ui_.cmdCorvane, ui_.cmd_Send_email, ui_.cmd_Go_Downloads })
            control->setVisible(true);
        break;
    case ViewerLinks::EventSafety:
        for (QWidget* control : std::initializer_list<QWidget*> {
                 ui_.txtWebLinks, ui_.cmdCorvane, ui_.cmdSMA, ui_.cmdBOM })
            control->setVisible(true);
        break;
    }
}

QString ReadMeViewerScreen::ReturnLocator() const { return ui_.txtLocator->text(); }

QString ReadMeViewerScreen::WebLinkKey() const { return ui_.txtURL->text(); }

void ReadMeViewerScreen::OnLoad() { blnRefuseClose_ = true; }

bool ReadMeViewerScreen::CanClose() { return !blnRefuseClose_; }

void ReadMeViewerScreen::GoToWebLink()
{
    const QString key = WebLinkKey();
    if (key == kAustraliaKey)
        OpenWebTarget(WebAddress(WebTarget::BureauOfMeteorology));
    else if (key == kNataKey)
        OpenWebTarget(WebAddress(WebTarget::NataArticle));
}

void ReadMeViewerScreen::Back()
{
    blnRefuseClose_ = false;
    const QString locator = ReturnLocator();
    for (const ReturnTarget& target : kReturnTargets) {
        if (locator == target.locator) {
            Screens::Show(target.formName);
            break;
        }
    }
    Screens::Close(form::kReadMeViewer);
}

} // namespace pyrelle
