#pragma once

// The engine's banner content on a HazardBanner: its lines, and its colour as a band with a text
// colour that reads on it.

#include "models/hazard_banner.h"
#include "platform/hazard_banner.h"

namespace pyrelle {

void ShowBannerContent(HazardBanner& banner, const HazardBannerContent& content);

} // namespace pyrelle
