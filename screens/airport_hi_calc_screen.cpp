#include "screens/airport_hi_calc_screen.h"

#include "models/hazard_banner.h"
#include "models/heat_index_wbgt.h"
#include "platform/controls.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QLineEdit>
#include <utility>

namespace pyrelle {

AirportHICalcScreen::AirportHICalcScreen()
    : Screen(form::kAirportHICalc)
{
    // The lists and the boxes their choices fill.
    struct {
        DropDownBox* cboCloud_Cover = nullptr;
        QLineEdit* txtSky = nullptr;
    } ui;
    CalculatorButtons buttons;

    SetUpWindow(WindowSpec(QStringLiteral("Airport Heat Index to WBGT Calculator"), 9375, 5925)
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 12, true }));

    const QString heatIndexTip = QStringLiteral(
        "This is the Steadman Heat Index used by the US National Weather Service.");
    CalculatorBoxes boxes(*this,
        BuildControls(*this,
            {
                ctl::Rectangle(QStringLiteral("Shape1"), { 240, 1560, 3100, 3615 }),
                ctl::Rectangle(QStringLiteral("Shape2"), { 3960, 1920, 5175, 2775 }),
                ctl::Picture(QStringLiteral("imgEmblem"), { 480, 1680, 2565, 2565 }),
                ctl::Label(QStringLiteral("lblHItoWBGT"),
                    QStringLiteral(
                        "Playing Field WBGT can be estimated by entering the Heat Index "
                        "reported by a nearby airport. ( Please refer to the Directory "
                        "Readme for considerations that apply when extrapolating Airport "
                        "Data to an urban playing field.)"),
                    { 480, 120, 8535, 1335 }),
                ctl::Label(QStringLiteral("Label2"),
                    QStringLiteral("Airport Heat Index in °C* >>>>>"), { 4080, 2250, 3975, 495 })
                    .ToolTip(heatIndexTip),
                ReadingBox(QStringLiteral("txtHeatIndex_C"), { 8040, 2160, 975, 495 },
                    FieldInput::HeatIndexC)
                    .Accessible(QStringLiteral("Airport Heat Index in °C")),
                ctl::Label(
                    QStringLiteral("LblSky"), QStringLiteral("Sky >>"), { 4080, 3075, 975, 375 }),
                // No key filter: typing changes only the list's own text, never the sky box.
                ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
                    { 5040, 3045, 2655, 420 }, SkyConditionNames())
                    .ToolTip(QStringLiteral("See \"References\" for naming conventions."))
                    .Accessible(QStringLiteral("Sky"))
                    .Into(ui.cboCloud_Cover),
                ctl::Label(QStringLiteral("Label3"), QStringLiteral("*"), { 7750, 3000, 255, 255 }),
                ListValueBox(QStringLiteral("txtSky"), { 8040, 3000, 975, 495 }, FieldInput::Sky)
                    .Accessible(QStringLiteral("Sky value"))
                    .Into(ui.txtSky),
                ctl::Label(QStringLiteral("LblWBGT"),
                    QStringLiteral("Playing Field WBGT (±1.1°) in °C"), { 4080, 4080, 3975, 495 })
                    .ToolTip(QStringLiteral(
                        "Wet Bulb Globe Temperature. See \"Guidelines\" for full discussion.")),
                ResultBox(QStringLiteral("txtWBGT_C"), { 8040, 3960, 975, 495 }, FieldResult::WbgtC)
                    .Accessible(QStringLiteral("Playing Field WBGT (±1.1°) in °C")),
                ctl::Button(QStringLiteral("cmdReadMe"), QStringLiteral("Read About HI to WBGT"),
                    { 480, 4320, 2535, 495 })
                    .Font({ QStringLiteral("MS Sans Serif"), 8.25, true })
                    .Into(buttons.readMe),
                ctl::Button(QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"),
                    { 3960, 5040, 1455, 495 })
                    .Into(buttons.calculate),
                ctl::Button(
                    QStringLiteral("cmdReset"), QStringLiteral("Reset"), { 5640, 5040, 975, 495 })
                    .Into(buttons.reset),
                ctl::Button(QStringLiteral("cmdBackFromReadme"),
                    QStringLiteral("Back to Directory"), { 6840, 5040, 2295, 495 })
                    .Into(buttons.back),
                ctl::Label(QStringLiteral("Label1"), QStringLiteral("*Required Field"),
                    { 600, 5640, 1815, 255 })
                    .Font({ QStringLiteral("MS Sans Serif"), 9.75, true }),
                // The WBGT in °F, the working value the °C result is read back from.
                ctl::TextBox(QStringLiteral("txtWBGT")).Hidden().Shows(FieldResult::WbgtF),
            }),
        HeatIndexWbgtRequiredInputs(), { FieldResult::WbgtF, FieldResult::WbgtC });

    auto* cycle = new CalculateCycle(*this, std::move(boxes), [](CalculateCycle& self) {
        self.Run(Calculator::HeatIndexWbgt, CalculateHeatIndexWbgt, AcsmRowBanner {});
    });
    cycle->ChosenFrom(*ui.txtSky, *ui.cboCloud_Cover, ListValue::Sky);
    cycle->FollowTemperatureUnit(false);
    cycle->RunButtons(buttons, doc::kAirportHeatIndexToWbgt, locator::kAirportHICalc);
}

} // namespace pyrelle
