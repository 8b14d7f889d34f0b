#pragma once

// The Weather Station calculator: the physical WBGT from a station's or a forecast's air
// temperature, humidity, wind and sunshine at a place and time, with the sport's hazard banner and
// guidance by the field calculators' rules (the WBGT risk from the WBGT, the wet-bulb hazard from
// the psychrometric wet bulb).

#include "platform/screen.h"

#include <string_view>

class QLineEdit;
class QPushButton;

namespace pyrelle {

class CalculateCycle;
class DropDownBox;
class RichTextPane;

class WeatherStationScreen : public Screen {
    Q_OBJECT

public:
    WeatherStationScreen();

private:
    void Calculate();
    // Everything emptied, then the defaults written again: the clock and its offset now, the
    // wind measured at 10 m, open country.
    void Reset();
    void WriteDefaults();
    // The refusal's message, then focus in `box`, where the reading is mended.
    void Refuse(std::string_view message, QWidget* box);

    struct {
        QLineEdit* txtTime = nullptr;
        QLineEdit* txtUtcOffset = nullptr;
        QLineEdit* txtLatitude = nullptr;
        QLineEdit* txtLongitude = nullptr;
        QLineEdit* txtTempDB_C = nullptr;
        QLineEdit* txtRH = nullptr;
        QLineEdit* txtWind = nullptr;
        QLineEdit* txtWindHeight = nullptr;
        QLineEdit* txtSolar = nullptr;
        QLineEdit* txtPressure = nullptr;
        QLineEdit* txtElevation = nullptr;
        DropDownBox* cboSurroundings = nullptr;
        DropDownBox* cboSport = nullptr;
        QLineEdit* txtGlobe_C = nullptr;
        QLineEdit* txtNWB_C = nullptr;
        QLineEdit* txtPWB_C = nullptr;
        QLineEdit* txtZenith = nullptr;
        QLineEdit* txtWind2m = nullptr;
        RichTextPane* txtGuidelines = nullptr;
        QPushButton* cmdCalculate = nullptr;
        QPushButton* cmdReset = nullptr;
        QPushButton* cmdBack = nullptr;
    } ui_;
    CalculateCycle* cycle_ = nullptr;
};

} // namespace pyrelle
