#include "screens/heat_index_screen.h"

#include "models/hazard_banner.h"
#include "models/nws_heat_index.h"
#include "platform/controls.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QLineEdit>
#include <utility>

namespace pyrelle {

HeatIndexScreen::HeatIndexScreen()
    : Screen(form::kHeatIndex)
{
    CalculatorButtons buttons;

    SetUpWindow(WindowSpec(QStringLiteral("Heat Index Calculator"), 9375, 5925)
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 12, true }));

    CalculatorBoxes boxes(*this,
        BuildControls(*this,
            {
                ctl::Rectangle(QStringLiteral("Shape1"), { 240, 1320, 3015, 3735 }),
                ctl::Rectangle(QStringLiteral("Shape2"), { 3600, 1680, 5535, 3135 }),
                ctl::Picture(QStringLiteral("imgEmblem"), { 465, 1560, 2565, 2565 }),
                ctl::Label(QStringLiteral("LblHICalc_1"),
                    QStringLiteral("The NWS Heat Index is only valid for Dry Bulb temperatures "
                                   ">70°F, and works best at DB > 80°F."),
                    { 600, 240, 8175, 735 }),
                ctl::Label(QStringLiteral("LblHICalc_2"),
                    QStringLiteral("Airport Dry Bulb Temp in °C *"), { 3960, 2040, 3495, 495 })
                    .ToolTip(QStringLiteral(
                        "\"Dry Bulb Temperature\" is the \"Temperature\" reported in newscasts.")),
                ReadingBox(QStringLiteral("txtDryBulbTemp_C"), { 7800, 1920, 975, 495 },
                    FieldInput::DryBulbC)
                    .Accessible(QStringLiteral("Airport Dry Bulb Temp in °C")),
                ctl::Label(QStringLiteral("LblHeatIndex_2"),
                    QStringLiteral("Airport Relative Humidity in % *"), { 3960, 3000, 3855, 495 }),
                ReadingBox(
                    QStringLiteral("txtRH"), { 7800, 2880, 975, 495 }, FieldInput::RelHumidity)
                    .Accessible(QStringLiteral("Airport Relative Humidity in %")),
                ctl::Label(QStringLiteral("LblHeatIndex_3"),
                    QStringLiteral("Airport Heat Index in °C "), { 3960, 4200, 3015, 375 })
                    .ToolTip(QStringLiteral("This is the Steadman Heat Index used by the US "
                                            "National Weather Service.")),
                ResultBox(QStringLiteral("txtHeatIndex_C"), { 7800, 4080, 975, 495 },
                    FieldResult::HeatIndexC)
                    .Accessible(QStringLiteral("Airport Heat Index in °C")),
                ctl::Button(QStringLiteral("cmdReadme"),
                    QStringLiteral("Click Here to Read About Heat Index"), { 480, 4200, 2535, 615 })
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, true })
                    .Into(buttons.readMe),
                ctl::Button(QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"),
                    { 3600, 5040, 1695, 615 })
                    .Into(buttons.calculate),
                ctl::Button(
                    QStringLiteral("cmdReset"), QStringLiteral("Reset"), { 5400, 5040, 1095, 615 })
                    .Into(buttons.reset),
                ctl::Button(QStringLiteral("cmdBackFromReadme"),
                    QStringLiteral("Back to Directory"), { 6600, 5040, 2535, 615 })
                    .Into(buttons.back),
                ctl::Label(QStringLiteral("Label1"), QStringLiteral("*Required Field"),
                    { 360, 5520, 1695, 255 })
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, true }),
            }),
        NwsHeatIndexRequiredInputs(), { FieldResult::HeatIndexC });

    auto* cycle = new CalculateCycle(*this, std::move(boxes), [](CalculateCycle& self) {
        self.Run(Calculator::NwsHeatIndex, CalculateNwsHeatIndex,
            [](const NwsHeatIndexResult&, const FieldReading& reading) {
                return NwsHeatIndexBanner(reading);
            });
    });
    cycle->FollowTemperatureUnit(false);
    cycle->RunButtons(buttons, doc::kHeatIndexProblems, locator::kHeatIndex);
}

} // namespace pyrelle
