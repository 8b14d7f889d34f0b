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

// A change to any box of `reads` marks the banner out of date.
void MarkBannerOnChange(HazardBanner& banner, const BoxBindings& bindings);

} // namespace pyrelle
