#pragma once

// frmHeatIndex: the US National Weather Service heat index from an airport's dry bulb and
// relative humidity, in °C. It warns that the index holds only above 70 °F but refuses nothing.

#include "platform/screen.h"
#include "screens/support/calculator_boxes.h"

class QLineEdit;
class QPushButton;

namespace pyrelle {

class HazardBanner;

class HeatIndexScreen : public Screen {
    Q_OBJECT

public:
    HeatIndexScreen();

private:
    struct Controls {
        QLineEdit* txtDryBulbTemp_C = nullptr;
        QLineEdit* txtRH = nullptr;
        QLineEdit* txtHeatIndex_C = nullptr;
        QPushButton* cmdReadme = nullptr;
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
