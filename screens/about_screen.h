#pragma once

// frmPyrAbout: the conditions of use in an indented document pane, and Back to the start-up
// screen (also by Enter and Escape). Only the start-up screen opens it.

#include "platform/screen.h"

class QPushButton;

namespace pyrelle {

class RichTextPane;

class AboutScreen : public Screen {
    Q_OBJECT

public:
    AboutScreen();

    // Loads the conditions-of-use document into the pane (which indents it), then gives the
    // focus to the pane and on to Back.
    void ShowConditionsOfUse();

    RichTextPane* Pane() const { return ui_.txtDisclaimer; }

    bool CanClose() override;

private:
    struct Controls {
        RichTextPane* txtDisclaimer = nullptr;
        QPushButton* cmdOK = nullptr; // "Back"
    };

    void Back();

    Controls ui_;
    bool leavingByBack_ = false;
};

} // namespace pyrelle
