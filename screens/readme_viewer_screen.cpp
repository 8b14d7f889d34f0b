#include "screens/readme_viewer_screen.h"

#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "screens/support/form_names.h"
#include "screens/support/web_targets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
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

    for (QPushButton* link : { ui_.cmdCorvane, ui_.cmdSMA, ui_.cmd_Send_email, ui_.cmdBOM,
             ui_.cmdURL, ui_.cmd_Go_Downloads })
        linkDesign_.emplace_back(link, link->geometry());
    paneDesign_ = ui_.txtAirportHazards->geometry();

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
    const bool wasOpen = screens::IsLoaded(form::kReadMeViewer);
    auto* viewer = qobject_cast<ReadMeViewerScreen*>(screens::Show(form::kReadMeViewer));
    if (viewer == nullptr)
        return nullptr;
    if (opening.returnLocator)
        viewer->ui_.txtLocator->setText(*opening.returnLocator);
    const rtf::ReadStatus status = viewer->Pane()->LoadFile(DocumentPath(opening.document));
    // A screen reader names the pane by the document it shows, not as "a document".
    viewer->Pane()->setAccessibleName(viewer->Pane()->Title());
    if (!wasOpen && (status == rtf::ReadStatus::NotRtf || status == rtf::ReadStatus::Unreadable)) {
        // The user has been told which document; an empty viewer that refuses to close would
        // only stand in the way (and keep Exit from ending the program).
        viewer->refuseClose_ = false;
        screens::Close(form::kReadMeViewer);
        return nullptr;
    }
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
    ArrangeLinks();
}

void ReadMeViewerScreen::ArrangeLinks()
{
    // Each opener's buttons stand where the design puts them. Revealed by two openers, buttons of
    // the two sets would cover one another ("Go to Web LInk" over "Bureau of Meteorology"): the
    // shown ones then go in rows, left to right in their design order, the first row where the
    // design has them and each further row above it; the pane gives up the height of the rows.
    std::vector<std::pair<QPushButton*, QRect>> shown;
    for (const auto& link : linkDesign_) {
        if (link.first->isVisibleTo(this))
            shown.push_back(link);
    }
    bool overlap = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            overlap = overlap || shown[i].second.intersects(shown[j].second);
    }
    if (!overlap) {
        for (const auto& link : shown)
            link.first->setGeometry(link.second);
        ui_.txtAirportHazards->setGeometry(paneDesign_);
        return;
    }

    const int gap = TwipsToWholePixels(60, LogicalDpiX(this));
    const int firstRowLeft = linkDesign_.front().second.left();
    const int rowRight = ui_.cmdBackfromReadme->geometry().left() - gap;
    const int height = shown.front().second.height();
    int left = firstRowLeft;
    int top = shown.front().second.top();
    for (const auto& link : shown) {
        const int width = link.second.width();
        if (left != firstRowLeft && left != paneDesign_.left() && left + width > rowRight) {
            left = paneDesign_.left();
            top -= height + gap;
        }
        link.first->setGeometry(left, top, width, height);
        left += width + gap;
    }
    QRect pane = paneDesign_;
    pane.setBottom(std::min(pane.bottom(), top - gap));
    ui_.txtAirportHazards->setGeometry(pane);
}

QString ReadMeViewerScreen::ReturnLocator() const { return ui_.txtLocator->text(); }

QString ReadMeViewerScreen::WebLinkKey() const { return ui_.txtURL->text(); }

void ReadMeViewerScreen::OnLoad() { refuseClose_ = true; }

bool ReadMeViewerScreen::CanClose() { return !refuseClose_; }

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
    refuseClose_ = false;
    const QString locator = ReturnLocator();
    for (const ReturnTarget& target : kReturnTargets) {
        if (locator == target.locator) {
            screens::Show(target.formName);
            break;
        }
    }
    screens::Close(form::kReadMeViewer);
}

} // namespace pyrelle
