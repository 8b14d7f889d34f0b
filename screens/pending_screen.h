#pragma once

// A stand-in for a screen that this version does not have yet: it can be shown and closed by
// name like any other, so that the close lists and the buttons that open it work, and it says
// that the screen is not available.

#include "platform/screen.h"

namespace pyrelle {

class PendingScreen : public Screen {
    Q_OBJECT

public:
    PendingScreen(const QString& formName, const QString& caption);
};

} // namespace pyrelle
