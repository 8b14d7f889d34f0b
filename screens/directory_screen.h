#pragma once

// frmDirectory1, the Directory: three lists (the further calculators, the guidelines, the
// references) that open their screens and documents, and "Back to Sport Selector". It stays open
// behind what it opens, so that the viewer's Back (with no ReturnLocator) and the calculators'
// "Back to Directory" return to it with its lists as they were.

#include "platform/screen.h"

class QPushButton;

namespace pyrelle {

class DropDownBox;

class DirectoryScreen : public Screen {
    Q_OBJECT

public:
    DirectoryScreen();

    // The selector's "Directory": the calculator list's first entry, "Choose Calculator",
    // selected (its click handling runs and does nothing), and the focus on "Back to Sport
    // Selector".
    void ShowFromSelector();

private:
    struct Controls {
        DropDownBox* cboChoose_Calculator = nullptr;
        DropDownBox* cboGuidelines = nullptr;
        DropDownBox* cboReferences = nullptr;
        QPushButton* cmdBack = nullptr;
    };

    void ChooseCalculator();
    void ChooseGuideline();
    void ChooseReference();
    void BackToSelector();

    Controls ui_;
};

} // namespace pyrelle
