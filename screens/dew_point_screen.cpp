#include "screens/dew_point_screen.h"

#include "models/dew_point.h"
#include "models/hazard_banner.h"
#include "platform/controls.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QLineEdit>
#include <utility>

namespace pyrelle {

DewPointScreen::DewPointScreen()
    : Screen(form::kDPtoWBGT)
{
    // The lists and the boxes their choices fill.
    struct {
        DropDownBox* cboTime = nullptr;
        QLineEdit* txtTime = nullptr;
        DropDownBox* cboCloud_Cover = nullptr;
        QLineEdit* txtSky = nullptr;
    } ui;
    CalculatorButtons buttons;

    SetUpWindow(WindowSpec(QStringLiteral("Dew Point to WBGT Calculator"), 9375, 5925)
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 12, true }));

    const FontSpec smallFont { QStringLiteral("MS Sans Serif"), 9.75, true };
    CalculatorBoxes boxes(*this,
        BuildControls(*this,
            {
                ctl::Rectangle(QStringLiteral("Shape2"), { 3120, 240, 6135, 4935 }),
                ctl::Rectangle(QStringLiteral("Shape1"), { 120, 720, 2820, 3855 }),
                ctl::Picture(QStringLiteral("imgEmblem"), { 240, 960, 2565, 2565 }),
                ctl::Label(QStringLiteral("Label1"),
                    QStringLiteral("Airport Temperature in °C * >>>>>>>>"),
                    { 3240, 600, 4575, 495 }),
                ReadingBox(
                    QStringLiteral("txtTempDB_C"), { 8160, 480, 975, 495 }, FieldInput::DryBulbC)
                    .Accessible(QStringLiteral("Airport Temperature in °C")),
                ctl::Label(QStringLiteral("lblDP"),
                    QStringLiteral("Airport Dew Point Temperature in °C *"),
                    { 3240, 1320, 4575, 495 }),
                ReadingBox(
                    QStringLiteral("txtDP_C"), { 8160, 1200, 975, 495 }, FieldInput::DewPointC)
                    .Accessible(QStringLiteral("Airport Dew Point Temperature in °C")),
                ctl::Label(QStringLiteral("LblTime"), QStringLiteral("Time >>>>>>"),
                    { 3240, 2160, 1695, 375 }),
                // The lists take typing, which changes only their own text: their boxes are filled
                // by choosing an entry.
                ctl::DropDownCombo(QStringLiteral("cboTime"),
                    QStringLiteral("Daylight Saving Time"), { 4920, 2100, 2895, 420 },
                    TimeOfDayNames())
                    .Accessible(QStringLiteral("Time"))
                    .Into(ui.cboTime),
                ctl::Label(QStringLiteral("Label2"), QStringLiteral("*"), { 7845, 2040, 255, 255 }),
                ListValueBox(QStringLiteral("txtTime"), { 8160, 2040, 975, 495 }, FieldInput::Time)
                    .Accessible(QStringLiteral("Time value"))
                    .Into(ui.txtTime),
                ctl::Label(QStringLiteral("LblSky"), QStringLiteral("Sky Conditions"),
                    { 3240, 2955, 1935, 495 })
                    .ToolTip(QStringLiteral(
                        "Look in Directory > References for Sky Conditions criteria.")),
                ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
                    { 5160, 2930, 2655, 420 }, SkyConditionNames())
                    .ToolTip(QStringLiteral("See \"References\" for naming conventions."))
                    .Accessible(QStringLiteral("Sky Conditions"))
                    .Into(ui.cboCloud_Cover),
                ctl::Label(QStringLiteral("Label3"), QStringLiteral("*"), { 7845, 2880, 255, 255 }),
                ListValueBox(QStringLiteral("txtSky"), { 8160, 2880, 975, 495 }, FieldInput::Sky)
                    .Accessible(QStringLiteral("Sky value"))
                    .Into(ui.txtSky),
                ctl::Label(QStringLiteral("LblWB"),
                    QStringLiteral("Wet Bulb Temperature (±0.4°) in °C"), { 3720, 3780, 4215, 375 })
                    .ToolTip(QStringLiteral(
                        "Wet Bulb Temp is calculated from Dry Bulb and Dew Point Temps.")),
                ResultBox(
                    QStringLiteral("txtWB_C"), { 8160, 3720, 975, 495 }, FieldResult::WetBulbC)
                    .Accessible(QStringLiteral("Wet Bulb Temperature (±0.4°) in °C")),
                ctl::Label(QStringLiteral("LblWBGT"),
                    QStringLiteral("Playing Field WBGT (±1.1°) in °C"), { 4050, 4500, 3975, 375 })
                    .ToolTip(QStringLiteral(
                        "Wet Bulb Globe Temperature. See \"Guidelines\" for discussion.")),
                ResultBox(QStringLiteral("txtWBGT_C"), { 8160, 4440, 975, 495 }, FieldResult::WbgtC)
                    .Accessible(QStringLiteral("Playing Field WBGT (±1.1°) in °C")),
                ctl::Button(QStringLiteral("cmdShowDPInfo"),
                    QStringLiteral("Click Here to Read About Dew Point Temp"),
                    { 240, 3600, 2580, 615 })
                    .Font(smallFont)
                    .Into(buttons.readMe),
                ctl::Label(QStringLiteral("Label4"), QStringLiteral("*Required Field"),
                    { 360, 5640, 1815, 255 })
                    .Font(smallFont),
                ctl::Button(QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"),
                    { 3120, 5400, 2055, 375 })
                    .Into(buttons.calculate),
                ctl::Button(
                    QStringLiteral("cmdReset"), QStringLiteral("Reset"), { 5280, 5400, 1335, 375 })
                    .Into(buttons.reset),
                ctl::Button(QStringLiteral("cmdBackfromReadme"),
                    QStringLiteral("Back to Directory"), { 6720, 5400, 2535, 375 })
                    .Into(buttons.back),
            }),
        DewPointWbgtRequiredInputs(), { FieldResult::WetBulbC, FieldResult::WbgtC });

    auto* cycle = new CalculateCycle(*this, std::move(boxes), [](CalculateCycle& self) {
        self.Run(Calculator::DewPointWbgt, CalculateDewPointWbgt, AcsmRowBanner {});
    });
    cycle->ChosenFrom(*ui.txtTime, *ui.cboTime, ListValue::Time);
    cycle->ChosenFrom(*ui.txtSky, *ui.cboCloud_Cover, ListValue::Sky);
    cycle->FollowTemperatureUnit(false);
    cycle->RunButtons(buttons, doc::kDewPointInfo, locator::kDPtoWBGT);
}

} // namespace pyrelle
