#pragma once

// The lists of screens that the returning buttons close, each written once and shared by every
// button that uses it. A list closes its screens in order; a screen that is not open is skipped,
// and one that refuses (the selector and the document viewer while they are in use) stays open.
// No list names the event safety screen: once open, it stays until its own Back. The Day Plan and
// the Readings Log close with the calculators when the user goes home or leaves the program.

#include "screens/support/form_names.h"

#include <QStringList>

namespace pyrelle::closes {

// The selector's Exit; the selector itself last.
inline const QStringList kExit { form::kMannix, form::kSlingPsychrometer, form::kAirportData,
    form::kAirportHICalc, form::kDirectory, form::kDPtoWBGT, form::kWeatherStation,
    form::kHeatIndex, form::kAbout, form::kSplash, form::kReadMeViewer, form::kDayPlan,
    form::kReadingsLog, form::kChooseSport };

// The start-up screen's Decline.
inline const QStringList kDecline { form::kSplash, form::kMannix, form::kSlingPsychrometer,
    form::kAirportData, form::kChooseSport, form::kAirportHICalc, form::kDirectory, form::kDPtoWBGT,
    form::kWeatherStation, form::kHeatIndex, form::kAbout, form::kReadMeViewer };

// The About screen's Back.
inline const QStringList kAboutBack { form::kAbout, form::kMannix, form::kSlingPsychrometer,
    form::kAirportData, form::kChooseSport, form::kAirportHICalc, form::kDirectory, form::kDPtoWBGT,
    form::kWeatherStation, form::kHeatIndex, form::kReadMeViewer };

// Home on the field calculators, after the calculator itself (CloseSelfThen).
inline const QStringList kHome { form::kMannix, form::kSlingPsychrometer, form::kAirportData,
    form::kAirportHICalc, form::kDirectory, form::kDPtoWBGT, form::kWeatherStation,
    form::kHeatIndex, form::kAbout, form::kSplash, form::kReadMeViewer, form::kDayPlan,
    form::kReadingsLog };

// The Directory's "Back to Sport Selector".
inline const QStringList kBackToSelector { form::kDirectory, form::kMannix,
    form::kSlingPsychrometer, form::kAirportData, form::kAirportHICalc, form::kDPtoWBGT,
    form::kWeatherStation, form::kHeatIndex, form::kAbout, form::kSplash, form::kReadMeViewer,
    form::kDayPlan, form::kReadingsLog };

// "Back to Directory" on the heat-index and dew-point calculators, after the calculator itself
// (CloseSelfThen). It names the selector, which refuses.
inline const QStringList kBackToDirectory { form::kMannix, form::kSlingPsychrometer,
    form::kAirportData, form::kChooseSport, form::kAirportHICalc, form::kDPtoWBGT,
    form::kWeatherStation, form::kHeatIndex, form::kAbout, form::kSplash, form::kReadMeViewer };

// Closes each screen of `list` in turn.
void CloseAll(const QStringList& list);
// Closes `self` first, then the others of `list` in their order.
void CloseSelfThen(const QString& self, const QStringList& list);

} // namespace pyrelle::closes
