#pragma once

// SlingPsychrometer: the field calculator for the dry and wet bulb of a sling psychrometer read
// at the field, with the cloud cover.

#include "screens/field_calculator_screen.h"

namespace pyrelle {

class SlingPsychrometerScreen : public FieldCalculatorScreen {
    Q_OBJECT

public:
    SlingPsychrometerScreen();

protected:
    void Calculate() override;
    void Reset() override;
    void Home() override;

private:
    struct OwnControls {
        QLineEdit* txtDryBulbplusRelHum = nullptr;
        QLineEdit* txtWBGT_C = nullptr;
    };
    OwnControls own_;
};

} // namespace pyrelle
