#pragma once

// frmAirportHICalc: the playing-field WBGT from the heat index a nearby airport reports and the
// cloud cover at the field. No sport rating and no guidance: the banner gives the WBGT's row of
// the ACSM 2007 table.

#include "platform/screen.h"

namespace pyrelle {

class AirportHICalcScreen : public Screen {
    Q_OBJECT

public:
    AirportHICalcScreen();
};

} // namespace pyrelle
