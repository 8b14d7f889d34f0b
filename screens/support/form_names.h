#pragma once

// The form names by which the screens reach one another through the registry
// (platform/screen_registry.h). Every close list and every Show names its screens with these.

#include "models/hazard.h"

#include <QString>

namespace pyrelle::form {

inline const QString kSplash = QStringLiteral("frmPYRsplash");
inline const QString kAbout = QStringLiteral("frmPyrAbout");
inline const QString kChooseSport = QStringLiteral("ChooseSport");
inline const QString kAirportData = QStringLiteral("AirportData");
inline const QString kSlingPsychrometer = QStringLiteral("SlingPsychrometer");
inline const QString kMannix = QStringLiteral("Mannix");
inline const QString kReadMeViewer = QStringLiteral("frmReadMeViewer");
inline const QString kDirectory = QStringLiteral("frmDirectory1");
inline const QString kAirportHICalc = QStringLiteral("frmAirportHICalc");
inline const QString kDPtoWBGT = QStringLiteral("frmDPtoWBGT");
inline const QString kHeatIndex = QStringLiteral("frmHeatIndex");
inline const QString kEventSafety = QStringLiteral("frm_Event_Safety_Calc");
inline const QString kWeatherStation = QStringLiteral("frmWeatherStation");
inline const QString kDayPlan = QStringLiteral("frmDayPlan");
inline const QString kForecastWeek = QStringLiteral("frmForecastWeek");
inline const QString kReadingsLog = QStringLiteral("frmReadingsLog");

// The field calculator screen that serves a weather source.
inline const QString& CalculatorOf(WeatherSource source)
{
    switch (source) {
    case WeatherSource::AirportData:
        return kAirportData;
    case WeatherSource::SlingPsychrometer:
        return kSlingPsychrometer;
    case WeatherSource::MannixDigitalPsychrometer:
        break;
    }
    return kMannix;
}

} // namespace pyrelle::form
