#pragma once

// frmPYRsplash, the start-up screen: the conditions of use, to accept (the selector opens),
// decline (the program ends) or read (the About screen). A typed character or a click on the
// white panel also closes it, which at start ends the program.

#include "platform/screen.h"

namespace pyrelle {

class SplashScreen : public Screen {
    Q_OBJECT

public:
    SplashScreen();

protected:
    bool PreviewKey(QKeyEvent& event) override;

private:
    void Accept();
    void Decline();
    void ReadConditions();
    void CloseSelf();
};

} // namespace pyrelle
