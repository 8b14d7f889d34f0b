#pragma once

// frmAirportHICalc: the playing-field WBGT from the heat index a nearby airport reports and the
// cloud cover at the field. No hazard rating and no guidance: the WBGT alone.

#include "platform/screen.h"
#include "screens/support/calculator_boxes.h"

class QLineEdit;
class QPushButton;

namespace pyrelle {

class HazardBanner;

class DropDownBox;

class AirportHICalcScreen : public Screen {
    Q_OBJECT

public:
    AirportHICalcScreen();

private:
    struct Controls {
        QLineEdit* txtHeatIndex_C = nullptr;
        DropDownBox* cboCloud_Cover = nullptr;
        QLineEdit* txtSky = nullptr;
        QLineEdit* txtWBGT_C = nullptr;
        QLineEdit* txtWBGT = nullptr;
        QPushButton* cmdReadMe = nullptr;
        QPushButton* cmdCalculate = nullptr;
        QPushButton* cmdReset = nullptr;
        QPushButton* cmdBackFromReadme = nullptr;
    };

    void Calculate();
    void Reset();
    void ReadMe();
    void BackToDirectory();

    Controls ui_;
    CalculatorBoxes boxes_;
    HazardBanner* banner_ = nullptr; // the last Calculate's ACSM 2007 row and warnings
};

} // namespace pyrelle
