#pragma once

// frmReadMeViewer, the document viewer: one document full size, a Back button that returns to the
// screen its ReturnLocator names, and link buttons that some openers reveal to hand a web page or
// an e-mail link to the desktop. It refuses every close request but its own Back's.
//
// Every opener goes through Open(), which does the opening steps once:
//   show the viewer → ReturnLocator (if the opener has one) → load the document
//   → reveal the opener's link buttons and web-link key (Directory openers: here)
//   → caret to the start, focus on Back
//   → reveal the opener's link buttons (event safety openers: here)

#include "platform/screen.h"

#include <QRect>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pyrelle {

class RichTextPane;

// The ReturnLocator values: which screen the viewer's Back shows. Compared exactly; the empty
// text (no opener sets one) shows the Directory, any other text shows nothing.
namespace locator {
    inline const QString kChooseSport = QStringLiteral("ChooseSport");
    inline const QString kAirportHICalc = QStringLiteral("AirportHICalc");
    inline const QString kHeatIndex = QStringLiteral("HeatIndex");
    inline const QString kDPtoWBGT = QStringLiteral("DPtoWBGT");
    inline const QString kEventSafety = QStringLiteral("Event Safety");
} // namespace locator

// The link buttons an opener reveals.
enum class ViewerLinks {
    None,
    Nata, // "Go to Web LInk" with the web-link key "NATA"
    Australia, // "Go to Web LInk" with the web-link key "Australia"
    Contact, // "Web Links:", "Corvane", "Send Us E-mail", "To Download Site"
    EventSafety, // "Web Links:", "Corvane", "SMA (SA)", "Bureau of Meteorology"
};

struct DocumentOpening {
    QString document; // "\Name.rtf", in the program's folder
    std::optional<QString> returnLocator; // none keeps the locator set earlier
    ViewerLinks links = ViewerLinks::None;
};

class ReadMeViewerScreen : public Screen {
    Q_OBJECT

public:
    ReadMeViewerScreen();

    // Opens a document in the viewer, as every opener does (the steps above). A document that
    // cannot be opened leaves the pane as it was and the user is told which one; a viewer opened
    // for it alone closes again, so no empty window stays behind, and Open returns null.
    static ReadMeViewerScreen* Open(const DocumentOpening& opening);

    // The hidden boxes txtLocator and txtURL.
    QString ReturnLocator() const;
    QString WebLinkKey() const;
    RichTextPane* Pane() const { return ui_.txtAirportHazards; }
    bool RefusesClose() const { return refuseClose_; }

    void OnLoad() override;
    bool CanClose() override;

private:
    struct Controls {
        RichTextPane* txtAirportHazards = nullptr;
        QPushButton* cmdBackfromReadme = nullptr;
        QLabel* txtWebLinks = nullptr;
        QPushButton* cmdCorvane = nullptr;
        QPushButton* cmdSMA = nullptr;
        QPushButton* cmd_Send_email = nullptr;
        QPushButton* cmdBOM = nullptr;
        QPushButton* cmdURL = nullptr;
        QPushButton* cmd_Go_Downloads = nullptr;
        QLineEdit* txtLocator = nullptr;
        QLineEdit* txtURL = nullptr;
    };

    void RevealLinks(ViewerLinks links);
    // Keeps the shown link buttons clear of one another (see the definition).
    void ArrangeLinks();
    void Back();
    void GoToWebLink();

    Controls ui_;
    // The link buttons with their places as designed, in pixels, left to right.
    std::vector<std::pair<QPushButton*, QRect>> linkDesign_;
    QRect paneDesign_;
    bool refuseClose_ = false;
};

} // namespace pyrelle
