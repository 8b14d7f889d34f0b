#pragma once

// Mannix: the field calculator for the readings of a Mannix Instruments SAM 990DW digital
// psychrometer (dry bulb, wet bulb, relative humidity) with the cloud cover.

#include "screens/field_calculator_screen.h"

namespace pyrelle {

class MannixScreen : public FieldCalculatorScreen {
    Q_OBJECT

public:
    MannixScreen();

protected:
    void Calculate() override;
    void Reset() override;
    void Home() override;
};

} // namespace pyrelle
