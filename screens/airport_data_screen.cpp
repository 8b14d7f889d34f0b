#include "screens/airport_data_screen.h"

#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/screen_registry.h"
#include "screens/day_plan_screen.h"
#include "screens/support/form_names.h"

#include <utility>

namespace pyrelle {

AirportDataScreen::AirportDataScreen()
    : FieldCalculatorScreen(form::kAirportData, WeatherSource::AirportData)
{
    SetUpWindow(WindowSpec(QStringLiteral("Airport Data"), 9375, 5925)
                    .Sizable()
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 13.5, true }));

    std::vector<ControlSpec> table = ReadingControls();
    for (ControlSpec& row : ResultControls())
        table.push_back(std::move(row));
    BindBoxes(BuildControls(*this, table));

    ConnectCommonHandlers();
    connect(own_.cmdPlanDay, &QPushButton::clicked, this, [this] { PlanTheDay(); });
}

// The sport box, the pane, the readings with their lists and the way to the day's plan, in the
// order the user meets them.
std::vector<ControlSpec> AirportDataScreen::ReadingControls()
{
    return {
        ctl::TextBox(QStringLiteral("txtSportName"), { 240, 360, 3735, 495 })
            .ReadOnly()
            .Accessible(QStringLiteral("Sport"))
            .Into(ui_.txtSportName),
        ctl::RichText(QStringLiteral("txtGuidelines"), { 240, 840, 3735, 4695 })
            .Accessible(QStringLiteral("Guidelines"))
            .Into(ui_.txtGuidelines),
        ctl::Label(QStringLiteral("lblTempDB"), QStringLiteral("Dry Bulb Temp in °C *"),
            { 4440, 180, 3135, 375 })
            .ToolTip(
                QStringLiteral("This is the ordinary \"Temperature\" reported by the airport.")),
        ReadingBox(QStringLiteral("txtTempDB_C"), { 8040, 120, 1095, 495 }, FieldInput::DryBulbC)
            .Accessible(QStringLiteral("Dry Bulb Temp in °C"))
            .Into(ui_.txtTempDB_C),
        ctl::Label(QStringLiteral("lblRH"), QStringLiteral("Relative Humidity in % *"),
            { 4440, 780, 3375, 375 }),
        ReadingBox(QStringLiteral("txtRH"), { 8040, 720, 1095, 495 }, FieldInput::RelHumidity)
            .MaxLength(4)
            .Accessible(QStringLiteral("Relative Humidity in %"))
            .Into(ui_.txtRH),
        ctl::DropDownCombo(QStringLiteral("cboTime"), QStringLiteral("Time (DST)"),
            { 4440, 1320, 2895, 480 }, TimeOfDayNames())
            .ToolTip(QStringLiteral("DST = Daylight Saving Time."))
            .ListKeys()
            .Into(ui_.cboTime),
        ctl::Label(QStringLiteral("lblAsterix1"), QStringLiteral("*"), { 7440, 1320, 255, 255 }),
        ListValueBox(QStringLiteral("txtTime"), { 8040, 1320, 1095, 495 }, FieldInput::Time)
            .Accessible(QStringLiteral("Time value"))
            .Into(ui_.txtTime),
        ctl::DropDownCombo(QStringLiteral("cboCloud_Cover"), QStringLiteral("Cloud Cover"),
            { 4440, 1920, 2895, 480 }, SkyConditionNames())
            .ToolTip(QStringLiteral("See \"References\" for naming conventions."))
            .ListKeys()
            .Into(ui_.cboCloud_Cover),
        ctl::Label(QStringLiteral("lblAsterix2"), QStringLiteral("*"), { 7440, 1920, 255, 255 }),
        ListValueBox(QStringLiteral("txtSky"), { 8040, 1920, 1095, 495 }, FieldInput::Sky)
            .Accessible(QStringLiteral("Sky value"))
            .Into(ui_.txtSky),
        ctl::Button(QStringLiteral("cmdPlanDay"), QStringLiteral("Plan the Day…"),
            { 4440, 2445, 4695, 330 })
            .Font({ QStringLiteral("MS Sans Serif"), 8.25, true })
            .Into(own_.cmdPlanDay),
    };
}

// The results, the buttons and the working boxes of a Calculate.
std::vector<ControlSpec> AirportDataScreen::ResultControls()
{
    const QString adjustedTip = QStringLiteral(
        "\"Adjusted\" = Changed slightly to account for playing field heat island effect.");
    return {
        ctl::Label(QStringLiteral("lblTempWB"), QStringLiteral("Wet Bulb Temp (±0.4) °C"),
            { 4440, 2820, 3495, 375 })
            .ToolTip(QStringLiteral(
                "Wet Bulb Temp is calculated from Dry Bulb Temp and Relative Humidity")),
        ResultBox(QStringLiteral("txtTempWB_C"), { 8040, 2760, 1095, 495 }, FieldResult::WetBulbC)
            .Accessible(QStringLiteral("Wet Bulb Temp °C"))
            .Into(ui_.txtTempWB_C),
        ctl::Label(QStringLiteral("lblAdjWB"), QStringLiteral("Adj. WB Temp (±0.7) °C"),
            { 4440, 3420, 3375, 375 })
            .ToolTip(adjustedTip + QLatin1Char(' ')),
        ResultBox(QStringLiteral("txtAdjWB_C"), { 8040, 3360, 1095, 495 }, FieldResult::AdjWetBulbC)
            .Accessible(QStringLiteral("Adj. WB Temp °C"))
            .Into(own_.txtAdjWB_C),
        ctl::Label(QStringLiteral("lblAdjDb"), QStringLiteral("Adj. DB Temp (±0.9) °C"),
            { 4440, 4020, 3375, 375 })
            .ToolTip(adjustedTip),
        ResultBox(QStringLiteral("txtAdjDB_C"), { 8040, 3960, 1095, 495 }, FieldResult::AdjDryBulbC)
            .Accessible(QStringLiteral("Adj. DB Temp °C"))
            .Into(own_.txtAdjDB_C),
        ctl::Label(QStringLiteral("lblWBGT"), QStringLiteral("WBGT (± 1.1°) in °C"),
            { 4440, 4620, 2895, 375 })
            .ToolTip(QStringLiteral(
                "Wet Bulb Globe Temperature - See \"Guidelines\" for a full discussion.")),
        ResultBox(QStringLiteral("txtWBGT_C"), { 8040, 4560, 1095, 495 }, FieldResult::WbgtC)
            .Accessible(QStringLiteral("WBGT in °C"))
            .Into(own_.txtWBGT_C),
        ctl::Button(
            QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"), { 4440, 5280, 2055, 495 })
            .Into(ui_.cmdCalculate),
        ctl::Button(QStringLiteral("cmdReset"), QStringLiteral("Reset"), { 6660, 5280, 1095, 495 })
            .Into(ui_.cmdReset),
        ctl::Button(QStringLiteral("cmdHome"), QStringLiteral("Home"), { 7920, 5280, 1215, 495 })
            .Into(ui_.cmdHome),
        ctl::Label(QStringLiteral("txtRequiredField"), QStringLiteral("* Required Field"),
            { 360, 5640, 3015, 255 })
            .Font({ QStringLiteral("MS Sans Serif"), 8.25, true }),
        // Stands inside the pane's area and does nothing; Calculate empties it and locks it.
        ctl::TextBox(QStringLiteral("txtTestSelectGuideline"), { 1920, 2520, 495, 495 })
            .Accessible(QStringLiteral("Guideline mark"))
            .Into(ui_.txtTestSelectGuideline),
        // Working values of a Calculate: the °F results and the three hazard ratings.
        ctl::TextBox(QStringLiteral("txtTempWB")).Hidden().Shows(FieldResult::WetBulbF),
        ctl::TextBox(QStringLiteral("txtAdjWB")).Hidden().Shows(FieldResult::AdjWetBulbF),
        ctl::TextBox(QStringLiteral("txtAdjDB")).Hidden().Shows(FieldResult::AdjDryBulbF),
        ctl::TextBox(QStringLiteral("txtWBGT")).Hidden().Shows(FieldResult::WbgtF),
        ctl::TextBox(QStringLiteral("txtWBGTRisk"))
            .Hidden()
            .Into(own_.txtWBGTRisk)
            .Shows(FieldResult::WbgtRisk),
        ctl::TextBox(QStringLiteral("txtWBHazard"))
            .Hidden()
            .Into(own_.txtWBHazard)
            .Shows(FieldResult::WbHazard),
        ctl::TextBox(QStringLiteral("txtMaxHazard"))
            .Hidden()
            .Into(own_.txtMaxHazard)
            .Shows(FieldResult::MaxHazard),
    };
}

void AirportDataScreen::PlanTheDay()
{
    const int hour = ui_.cboTime->ListIndex();
    auto* plan = qobject_cast<DayPlanScreen*>(screens::Show(form::kDayPlan));
    if (plan == nullptr)
        return;
    // The plan takes the dry bulb in °C, whatever unit it was typed in here.
    const std::optional<double> dryBulbC = Boxes().Reading().dryBulbC;
    plan->TakeOver(SportText(), hour >= 0 ? std::optional<int>(hour) : std::nullopt,
        dryBulbC ? TextFromEngine(FormatPlain(*dryBulbC)) : QString(), ui_.txtRH->text(),
        ui_.cboCloud_Cover->ItemText(ui_.cboCloud_Cover->ListIndex()));
}

void AirportDataScreen::Calculate()
{
    const std::optional<FieldCalculation> calculation = CheckAndCalculate();
    if (!calculation)
        return;
    WriteResults(*calculation);
    RevealTestSelectGuideline();
    LoadGuidance(calculation->guidance);
    FocusAfterCalculate();
}

void AirportDataScreen::Reset()
{
    // The sport box and the hidden °F boxes stay as they are.
    EmptyBoxes({ ui_.txtTempDB_C, ui_.txtTempWB_C, ui_.txtRH, ui_.txtSky, ui_.txtTime,
        own_.txtAdjDB_C, own_.txtAdjWB_C, own_.txtWBGT_C, own_.txtWBGTRisk, own_.txtWBHazard,
        own_.txtMaxHazard, ui_.txtGuidelines });
    ShowListsUnchosen();
}

void AirportDataScreen::Home() { GoHome(SelectorShown::AfterClosing); }

} // namespace pyrelle
