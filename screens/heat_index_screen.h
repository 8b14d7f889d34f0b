#pragma once

// frmHeatIndex: the US National Weather Service heat index from an airport's dry bulb and
// relative humidity, in °C. It warns that the index holds only above 70 °F but refuses nothing.

#include "platform/screen.h"

namespace pyrelle {

class HeatIndexScreen : public Screen {
    Q_OBJECT

public:
    HeatIndexScreen();
};

} // namespace pyrelle
