#pragma once

// The engine's banner content on a HazardBanner: its lines, and its colour as a band with a text
// colour that reads on it.

#include "models/hazard_banner.h"
#include "platform/controls.h"
#include "platform/hazard_banner.h"

namespace pyrelle {

void ShowBannerContent(HazardBanner& banner, const HazardBannerContent& content);

// A banner across the bottom of `screen`, beneath its controls; the window grows to hold it.
HazardBanner* AddBannerBeneath(QWidget& screen);

} // namespace pyrelle
