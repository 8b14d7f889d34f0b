#pragma once

// frmDPtoWBGT: the wet bulb and the playing-field WBGT from an airport's air temperature and dew
// point, with the hour and the cloud cover at the field. No hazard rating and no guidance.

#include "platform/screen.h"
#include "screens/support/calculator_boxes.h"

class QLineEdit;
class QPushButton;

namespace pyrelle {

class HazardBanner;

class DropDownBox;

class DewPointScreen : public Screen {
    Q_OBJECT

public:
    DewPointScreen();

private:
    struct Controls {
        QLineEdit* txtTempDB_C = nullptr;
        QLineEdit* txtDP_C = nullptr;
        DropDownBox* cboTime = nullptr;
        QLineEdit* txtTime = nullptr;
        DropDownBox* cboCloud_Cover = nullptr;
        QLineEdit* txtSky = nullptr;
        QLineEdit* txtWB_C = nullptr;
        QLineEdit* txtWBGT_C = nullptr;
        QPushButton* cmdShowDPInfo = nullptr;
        QPushButton* cmdCalculate = nullptr;
        QPushButton* cmdReset = nullptr;
        QPushButton* cmdBackfromReadme = nullptr;
    };

    void Calculate();
    void Reset();
    void ShowDewPointInfo();
    void BackToDirectory();

    Controls ui_;
    CalculatorBoxes boxes_;
    HazardBanner* banner_ = nullptr; // the last Calculate's ACSM 2007 row and warnings
};

} // namespace pyrelle
