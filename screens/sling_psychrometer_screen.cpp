#include "screens/sling_psychrometer_screen.h"

#include "platform/controls.h"
#include "screens/support/form_names.h"

namespace pyrelle {

SlingPsychrometerScreen::SlingPsychrometerScreen()
    : FieldCalculatorScreen(form::kSlingPsychrometer, WeatherSource::SlingPsychrometer)
{
    SetUpWindow(WindowSpec(QStringLiteral("Sling Psychrometer"), 9375, 5925)
                    .Sizable()
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 13.5, true }));

    BindBoxes(BuildControls(*this,
        {
            ctl::TextBox(QStringLiteral("txtSportName"), { 240, 360, 3735, 495 })
                .ReadOnly()
                .Accessible(QStringLiteral("Sport"))
                .Into(ui_.txtSportName),
            ctl::RichText(QStringLiteral("txtGuidelines"), { 225, 840, 3765, 4695 })
                .Accessible(QStringLiteral("Guidelines"))
                .Into(ui_.txtGuidelines),
            ctl::Label(QStringLiteral("lblDryBulb"), QStringLiteral("Dry Bulb Temp in °C *"),
                { 4680, 420, 3255, 375 })
                .ToolTip(QStringLiteral(
                    "This is the ordinary air temperature reported by the weatherman.")),
            ReadingBox(QStringLiteral("txtTempDB_C"), { 8160, 360, 975, 495 }, FieldInput::DryBulbC)
                .Accessible(QStringLiteral("Dry Bulb Temp in °C"))
                .Into(ui_.txtTempDB_C),
            ctl::Label(QStringLiteral("lblTempWB"), QStringLiteral("Wet Bulb Temp in °C *"),
                { 4680, 1080, 3255, 495 })
                .ToolTip(
                    QStringLiteral("See Directory > References > Temperatures for definition.")),
            ReadingBox(
                QStringLiteral("txtTempWB_C"), { 8160, 1080, 975, 495 }, FieldInput::WetBulbC)
                .Accessible(QStringLiteral("Wet Bulb Temp in °C"))
                .Into(ui_.txtTempWB_C),
            ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
                { 4680, 1807, 2895, 480 }, SkyConditionNames())
                .ToolTip(QStringLiteral("See \"References\" for naming conventions."))
                .ListKeys()
                .Into(ui_.cboCloud_Cover),
            ctl::Label(QStringLiteral("Label2"), QStringLiteral("*"), { 7680, 1800, 255, 255 }),
            ListValueBox(QStringLiteral("txtSky"), { 8160, 1800, 975, 495 }, FieldInput::Sky)
                .Accessible(QStringLiteral("Sky value"))
                .Into(ui_.txtSky),
            ctl::Label(QStringLiteral("lblRH"), QStringLiteral("Relative Humidity in %"),
                { 4680, 2940, 3135, 375 }),
            ResultBox(QStringLiteral("txtRH"), { 8160, 2880, 975, 495 }, FieldResult::RelHumidity)
                .Accessible(QStringLiteral("Relative Humidity in %"))
                .Into(ui_.txtRH),
            ctl::Label(QStringLiteral("lblDBplusRH"), QStringLiteral("Dry Bulb + Rel. Humidity"),
                { 4680, 3660, 3495, 375 })
                .ToolTip(QStringLiteral("Some heat stress systems use this value.")),
            ResultBox(QStringLiteral("txtDryBulbplusRelHum"), { 8160, 3600, 975, 495 },
                FieldResult::DryBulbPlusRh)
                .Accessible(QStringLiteral("Dry Bulb + Rel. Humidity"))
                .Into(own_.txtDryBulbplusRelHum),
            ctl::Label(QStringLiteral("lblWBGT"), QStringLiteral("WBGT (± 1.1°) in °C"),
                { 4680, 4320, 2895, 495 })
                .ToolTip(QStringLiteral(
                    "Wet Bulb Globe Temperature - see \"Guidelines\" for full discussion.")),
            // A result, read-only like every other: a typed-over WBGT would stand beside guidance
            // for another.
            ctl::TextBox(QStringLiteral("txtWBGT_C"), { 8160, 4320, 975, 495 })
                .ReadOnly()
                .Centred()
                .Background(kResultPink)
                .Accessible(QStringLiteral("WBGT in °C"))
                .Into(own_.txtWBGT_C)
                .Shows(FieldResult::WbgtC),
            ctl::Button(QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"),
                { 4680, 5160, 1575, 495 })
                .Into(ui_.cmdCalculate),
            ctl::Button(
                QStringLiteral("cmdReset"), QStringLiteral("Reset"), { 6480, 5160, 1215, 495 })
                .Into(ui_.cmdReset),
            ctl::Button(
                QStringLiteral("cmdHome"), QStringLiteral("Home"), { 7920, 5160, 1215, 495 })
                .Into(ui_.cmdHome),
            ctl::Label(QStringLiteral("Label1"), QStringLiteral("*Required Field"),
                { 240, 5640, 2295, 255 })
                .Font({ QStringLiteral("MS Sans Serif"), 9.75, true }),
            // Stands inside the pane's area and does nothing.
            ctl::TextBox(QStringLiteral("txtTestSelectGuideline"), { 2040, 2760, 495, 420 })
                .ReadOnly()
                .Font({ QStringLiteral("MS Sans Serif"), 12, true })
                .Accessible(QStringLiteral("Guideline mark"))
                .Into(ui_.txtTestSelectGuideline),
            // Working values of a Calculate: the °F values and the three hazard ratings.
            ctl::TextBox(QStringLiteral("txtTempDB")).Hidden().Shows(FieldResult::DryBulbF),
            ctl::TextBox(QStringLiteral("txtTempWB")).Hidden().Shows(FieldResult::WetBulbF),
            ctl::TextBox(QStringLiteral("txtWBGT")).Hidden().Shows(FieldResult::WbgtF),
            ctl::TextBox(QStringLiteral("txtWBGTRisk")).Hidden().Shows(FieldResult::WbgtRisk),
            ctl::TextBox(QStringLiteral("txtWBHazard")).Hidden().Shows(FieldResult::WbHazard),
            ctl::TextBox(QStringLiteral("txtMaxHazard")).Hidden().Shows(FieldResult::MaxHazard),
        }));

    ConnectCommonHandlers();
}

void SlingPsychrometerScreen::Calculate()
{
    const std::optional<FieldCalculation> calculation = CheckAndCalculate();
    if (!calculation)
        return;
    WriteResults(*calculation);
    LoadGuidance(calculation->guidance);
    FocusAfterCalculate();
}

void SlingPsychrometerScreen::Reset()
{
    // The sport box and the hidden °F boxes stay as they are; the list shows nothing chosen.
    EmptyBoxes({ ui_.txtTempDB_C, ui_.txtTempWB_C, ui_.txtRH, ui_.txtSky, own_.txtDryBulbplusRelHum,
        own_.txtWBGT_C, ui_.txtGuidelines });
    ShowListsUnchosen();
}

void SlingPsychrometerScreen::Home() { GoHome(SelectorShown::BeforeClearing); }

} // namespace pyrelle
