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
    QLineEdit* ResultBox(FieldResult result) const override;

private:
    struct OwnControls {
        QLineEdit* txtTempDB = nullptr;
        QLineEdit* txtTempWB = nullptr;
        QLineEdit* txtWBGT = nullptr;
        QLineEdit* txtWBGTRisk = nullptr;
        QLineEdit* txtWBHazard = nullptr;
        QLineEdit* txtMaxHazard = nullptr;
        QLineEdit* txtDryBulbplusRelHum = nullptr;
        QLineEdit* txtWBGT_C = nullptr;
    };
    OwnControls own_;
};

} // namespace pyrelle
