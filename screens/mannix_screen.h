#pragma once

// Mannix: the field calculator for the readings of a Mannix Instruments SAM 990DW digital
// psychrometer (dry bulb, wet bulb, relative humidity) with the cloud cover.

#include "screens/field_calculator_screen.h"

#include <QStringList>
#include <vector>

namespace pyrelle {

class ControlSpec;

class MannixScreen : public FieldCalculatorScreen {
    Q_OBJECT

public:
    MannixScreen();

    // Selects the list's "Cloud Cover" prompt, as the selector does before every Go To
    // Calculator.
    void SelectCloudCoverPrompt();

protected:
    void Calculate() override;
    void Reset() override;
    void Home() override;

private:
    std::vector<ControlSpec> ReadingControls(const QStringList& cloudCovers);
    std::vector<ControlSpec> ResultControls();

    struct OwnControls {
        QLineEdit* txtAdjRH = nullptr;
        QLineEdit* txtAdjDBplusRH_C = nullptr;
        QLineEdit* txtWBGT_C = nullptr;
        QLineEdit* txtWBGTRisk = nullptr;
        QLineEdit* txtWbHazard = nullptr;
        QLineEdit* txtMaxHazard = nullptr;
    };
    OwnControls own_;
    int promptIndex_ = 0; // "Cloud Cover", after the seven cloud covers
};

} // namespace pyrelle
