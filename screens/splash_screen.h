#pragma once

// frmPYRsplash, the start-up screen: the conditions of use, to accept (the selector opens),
// decline (the program ends) or read (the About screen). A typed character or a click on the
// white panel also closes it, which at start ends the program.

#include "platform/screen.h"

class QPushButton;

namespace pyrelle {

class FramePanel;

class SplashScreen : public Screen {
    Q_OBJECT

public:
    SplashScreen();

protected:
    bool PreviewKey(QKeyEvent& event) override;

private:
    struct Controls {
        FramePanel* Frame1 = nullptr; // the white panel
        QPushButton* cmdDisclaimer = nullptr;
        QPushButton* cmdAccept = nullptr;
        QPushButton* cmdDecline = nullptr;
    };

    void Accept();
    void Decline();
    void ReadConditions();
    void CloseSelf();

    Controls ui_;
};

} // namespace pyrelle
