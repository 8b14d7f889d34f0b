#pragma once

// frmReadMeViewer, the document viewer: one document full size, and a Back button that returns
// to the screen its ReturnLocator names. It refuses every close request but its own Back's.
// (The web-link buttons are not here yet.)

#include "platform/screen.h"

#include <QString>
#include <optional>

namespace pyrelle {

class RichTextPane;

class ReadMeViewerScreen : public Screen {
    Q_OBJECT

public:
    ReadMeViewerScreen();

    // Opens a document in the viewer, as every opener does: shows the viewer, sets the
    // ReturnLocator when one is given (none keeps the one set earlier), loads the document
    // (a name beginning with "\", in the program's folder) and puts the caret at its start with
    // the focus on Back. A document that cannot be opened leaves the pane as it was and the user
    // is told which one.
    static ReadMeViewerScreen* Open(
        const QString& documentName, const std::optional<QString>& returnLocator);

    // The text of the hidden box txtLocator.
    QString ReturnLocator() const;
    void SetReturnLocator(const QString& locator);

    RichTextPane* Pane() const;
    bool RefusesClose() const { return blnRefuseClose_; }

    void OnLoad() override;
    bool CanClose() override;

private:
    void Back();

    bool blnRefuseClose_ = false;
};

} // namespace pyrelle
