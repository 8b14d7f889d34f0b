#include "screens/support/program_screens.h"

#include "platform/screen_registry.h"
#include "screens/about_screen.h"
#include "screens/airport_data_screen.h"
#include "screens/airport_hi_calc_screen.h"
#include "screens/choose_sport_screen.h"
#include "screens/day_plan_screen.h"
#include "screens/dew_point_screen.h"
#include "screens/directory_screen.h"
#include "screens/event_safety_screen.h"
#include "screens/forecast_week_screen.h"
#include "screens/heat_index_screen.h"
#include "screens/mannix_screen.h"
#include "screens/readings_log_screen.h"
#include "screens/readme_viewer_screen.h"
#include "screens/sling_psychrometer_screen.h"
#include "screens/splash_screen.h"
#include "screens/support/form_names.h"
#include "screens/weather_station_screen.h"

namespace pyrelle {

void RegisterProgramScreens(ScreenRegistry& registry)
{
    registry.RegisterScreen(form::kSplash, [] { return new SplashScreen; });
    registry.RegisterScreen(form::kAbout, [] { return new AboutScreen; });
    registry.RegisterScreen(form::kChooseSport, [] { return new ChooseSportScreen; });
    registry.RegisterScreen(form::kAirportData, [] { return new AirportDataScreen; });
    registry.RegisterScreen(form::kSlingPsychrometer, [] { return new SlingPsychrometerScreen; });
    registry.RegisterScreen(form::kMannix, [] { return new MannixScreen; });
    registry.RegisterScreen(form::kReadMeViewer, [] { return new ReadMeViewerScreen; });
    registry.RegisterScreen(form::kDirectory, [] { return new DirectoryScreen; });
    registry.RegisterScreen(form::kAirportHICalc, [] { return new AirportHICalcScreen; });
    registry.RegisterScreen(form::kDPtoWBGT, [] { return new DewPointScreen; });
    registry.RegisterScreen(form::kHeatIndex, [] { return new HeatIndexScreen; });
    registry.RegisterScreen(form::kEventSafety, [] { return new EventSafetyScreen; });
    registry.RegisterScreen(form::kWeatherStation, [] { return new WeatherStationScreen; });
    registry.RegisterScreen(form::kDayPlan, [] { return new DayPlanScreen; });
    registry.RegisterScreen(form::kForecastWeek, [] { return new ForecastWeekScreen; });
    registry.RegisterScreen(form::kReadingsLog, [] { return new ReadingsLogScreen; });
}

} // namespace pyrelle
