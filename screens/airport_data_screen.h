#pragma once

// AirportData: the field calculator for the weather reported by a nearby airport (dry bulb,
// relative humidity, hour and cloud cover).

#include "screens/field_calculator_screen.h"

#include <vector>

namespace pyrelle {

class ControlSpec;

class AirportDataScreen : public FieldCalculatorScreen {
    Q_OBJECT

public:
    AirportDataScreen();

protected:
    void Calculate() override;
    void Reset() override;
    void Home() override;

private:
    std::vector<ControlSpec> ReadingControls();
    std::vector<ControlSpec> ResultControls();

    // The Day Plan, with this screen's sport and its reading at its hour.
    void PlanTheDay();

    struct OwnControls {
        QLineEdit* txtAdjWB_C = nullptr;
        QLineEdit* txtAdjDB_C = nullptr;
        QLineEdit* txtWBGT_C = nullptr;
        QLineEdit* txtWBGTRisk = nullptr;
        QLineEdit* txtWBHazard = nullptr;
        QLineEdit* txtMaxHazard = nullptr;
        QPushButton* cmdPlanDay = nullptr;
    };
    OwnControls own_;
};

} // namespace pyrelle
