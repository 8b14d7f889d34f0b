#pragma once

// frmDPtoWBGT: the wet bulb and the playing-field WBGT from an airport's air temperature and dew
// point, with the hour and the cloud cover at the field. No sport rating and no guidance: the
// banner gives the WBGT's row of the ACSM 2007 table.

#include "platform/screen.h"

namespace pyrelle {

class DewPointScreen : public Screen {
    Q_OBJECT

public:
    DewPointScreen();
};

} // namespace pyrelle
