#include "screens/weather_station_screen.h"

#include "models/assessment.h"
#include "models/messages.h"
#include "models/station_wbgt.h"
#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/close_lists.h"
#include "screens/support/form_names.h"
#include "screens/support/pane_documents.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pyrelle {

namespace {
    constexpr int kRowStep = 480;
    constexpr int kBoxHeight = 375;

    // A row of the readings column: its label and the box beside it.
    Place ReadingLabel(int row) { return { 240, 240 + row * kRowStep, 3120, kBoxHeight }; }
    Place ReadingPlace(int row) { return { 3480, 210 + row * kRowStep, 1920, kBoxHeight }; }
    // A row of the results column.
    Place ResultLabel(int row) { return { 5760, 840 + row * kRowStep, 2760, kBoxHeight }; }
    Place ResultPlace(int row) { return { 8580, 810 + row * kRowStep, 1140, kBoxHeight }; }

    // A reading the station's model takes that no field calculator reads.
    TextBoxSpec StationBox(const QString& name, int row, const QString& accessible)
    {
        return ctl::TextBox(name, ReadingPlace(row))
            .Centred()
            .Background(kInputBlue)
            .NumericKeys()
            .Accessible(accessible);
    }

    TextBoxSpec StationResult(const QString& name, int row, const QString& accessible)
    {
        return ctl::TextBox(name, ResultPlace(row))
            .ReadOnly()
            .Centred()
            .Background(kResultPink)
            .Accessible(accessible);
    }

    QStringList SportNames()
    {
        QStringList names;
        for (const SportEntry& entry : kSports)
            names << TextFromEngine(entry.caption);
        return names;
    }

    // The venue's clock as the box shows it: a blank for the "T", which reads back the same.
    QString ClockNow()
    {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }

    QString OffsetNow()
    {
        const double hours = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
        return QString::fromStdString(FormatPlain(hours));
    }

    double Number(const QLineEdit& box) { return ParseLenient(box.text().trimmed().toStdString()); }

    bool Empty(const QLineEdit& box) { return box.text().trimmed().isEmpty(); }
} // namespace

WeatherStationScreen::WeatherStationScreen()
    : Screen(form::kWeatherStation)
{
    SetUpWindow(
        WindowSpec(TextFromEngine(CalculatorInfo(Calculator::WeatherStation).caption), 14400, 6240)
            .MinimizeButton()
            .Font({ QStringLiteral("MS Sans Serif"), 9.75, true }));

    const auto label = [](const QString& name, const QString& caption, const Place& place) {
        return ctl::Label(name, caption, place);
    };
    CalculatorBoxes boxes(*this,
        BuildControls(*this,
            {
                ctl::Rectangle(QStringLiteral("shpReadings"), { 120, 120, 5400, 5880 }),
                ctl::Rectangle(QStringLiteral("shpResults"), { 5640, 120, 4200, 5880 }),
                label(QStringLiteral("lblTime"), QStringLiteral("Date and time *"), ReadingLabel(0))
                    .ToolTip(QStringLiteral("The venue's clock: YYYY-MM-DD HH:MM.")),
                ctl::TextBox(QStringLiteral("txtTime"), ReadingPlace(0))
                    .Centred()
                    .Background(kInputBlue)
                    .Accessible(QStringLiteral("Date and time, YYYY-MM-DD HH:MM"))
                    .Into(ui_.txtTime),
                label(QStringLiteral("lblUtcOffset"), QStringLiteral("UTC offset, hours *"),
                    ReadingLabel(1))
                    .ToolTip(QStringLiteral("How far the clock is ahead of UTC: -5 for UTC-5.")),
                StationBox(QStringLiteral("txtUtcOffset"), 1, QStringLiteral("UTC offset, hours"))
                    .Into(ui_.txtUtcOffset),
                label(QStringLiteral("lblLatitude"), QStringLiteral("Latitude, ° north *"),
                    ReadingLabel(2))
                    .ToolTip(QStringLiteral("Degrees; south is negative.")),
                StationBox(
                    QStringLiteral("txtLatitude"), 2, QStringLiteral("Latitude, degrees north"))
                    .Into(ui_.txtLatitude),
                label(QStringLiteral("lblLongitude"), QStringLiteral("Longitude, ° east *"),
                    ReadingLabel(3))
                    .ToolTip(QStringLiteral("Degrees; west is negative.")),
                StationBox(
                    QStringLiteral("txtLongitude"), 3, QStringLiteral("Longitude, degrees east"))
                    .Into(ui_.txtLongitude),
                label(QStringLiteral("lblTempDB"), QStringLiteral("Air temperature, °C *"),
                    ReadingLabel(4)),
                ReadingBox(QStringLiteral("txtTempDB_C"), ReadingPlace(4), FieldInput::DryBulbC)
                    .Accessible(QStringLiteral("Air temperature, °C"))
                    .Into(ui_.txtTempDB_C),
                label(QStringLiteral("lblRH"), QStringLiteral("Relative humidity, % *"),
                    ReadingLabel(5)),
                ReadingBox(QStringLiteral("txtRH"), ReadingPlace(5), FieldInput::RelHumidity)
                    .Accessible(QStringLiteral("Relative humidity, %"))
                    .Into(ui_.txtRH),
                label(QStringLiteral("lblWind"), QStringLiteral("Wind speed, m/s *"),
                    ReadingLabel(6)),
                StationBox(QStringLiteral("txtWind"), 6, QStringLiteral("Wind speed, m/s"))
                    .Into(ui_.txtWind),
                label(QStringLiteral("lblWindHeight"), QStringLiteral("Wind measured at, m"),
                    ReadingLabel(7))
                    .ToolTip(QStringLiteral("A station's anemometer is usually at 10 m.")),
                StationBox(QStringLiteral("txtWindHeight"), 7,
                    QStringLiteral("Height the wind was measured at, m"))
                    .Into(ui_.txtWindHeight),
                label(QStringLiteral("lblSolar"), QStringLiteral("Solar radiation, W/m² *"),
                    ReadingLabel(8))
                    .ToolTip(QStringLiteral("Global irradiance on the horizontal; 0 at night.")),
                StationBox(QStringLiteral("txtSolar"), 8, QStringLiteral("Solar radiation, W/m²"))
                    .Into(ui_.txtSolar),
                label(
                    QStringLiteral("lblPressure"), QStringLiteral("Pressure, hPa"), ReadingLabel(9))
                    .ToolTip(QStringLiteral(
                        "Blank: from the elevation below, or 1013.25 hPa at sea level.")),
                StationBox(QStringLiteral("txtPressure"), 9, QStringLiteral("Pressure, hPa"))
                    .Into(ui_.txtPressure),
                label(QStringLiteral("lblElevation"), QStringLiteral("or elevation, m"),
                    ReadingLabel(10))
                    .ToolTip(QStringLiteral("Used when no pressure is given.")),
                StationBox(QStringLiteral("txtElevation"), 10, QStringLiteral("Elevation, m"))
                    .Into(ui_.txtElevation),
                label(QStringLiteral("lblSurroundings"), QStringLiteral("Surroundings"),
                    ReadingLabel(11)),
                ctl::DropDownList(QStringLiteral("cboSurroundings"), ReadingPlace(11),
                    { QStringLiteral("Open country"), QStringLiteral("Town") })
                    .Accessible(QStringLiteral("Surroundings"))
                    .Into(ui_.cboSurroundings),
                label(QStringLiteral("lblSport"), QStringLiteral("Sport"),
                    { 5760, 240, 1200, kBoxHeight }),
                ctl::DropDownList(
                    QStringLiteral("cboSport"), { 6960, 210, 2760, kBoxHeight }, SportNames())
                    .Accessible(QStringLiteral("Sport"))
                    .Into(ui_.cboSport),
                label(QStringLiteral("lblGlobe"), QStringLiteral("Globe, °C"), ResultLabel(0)),
                StationResult(QStringLiteral("txtGlobe_C"), 0, QStringLiteral("Globe, °C"))
                    .Into(ui_.txtGlobe_C),
                label(QStringLiteral("lblNWB"), QStringLiteral("Natural wet bulb, °C"),
                    ResultLabel(1)),
                StationResult(QStringLiteral("txtNWB_C"), 1, QStringLiteral("Natural wet bulb, °C"))
                    .Into(ui_.txtNWB_C),
                label(QStringLiteral("lblPWB"), QStringLiteral("Psychrometric wet bulb, °C"),
                    ResultLabel(2)),
                StationResult(
                    QStringLiteral("txtPWB_C"), 2, QStringLiteral("Psychrometric wet bulb, °C"))
                    .Into(ui_.txtPWB_C),
                label(QStringLiteral("lblWBGT_C"), QStringLiteral("WBGT, °C"), ResultLabel(3)),
                ResultBox(QStringLiteral("txtWBGT_C"), ResultPlace(3), FieldResult::WbgtC)
                    .Accessible(QStringLiteral("WBGT, °C")),
                label(QStringLiteral("lblWBGT_F"), QStringLiteral("WBGT, °F"), ResultLabel(4)),
                ResultBox(QStringLiteral("txtWBGT_F"), ResultPlace(4), FieldResult::WbgtF)
                    .Accessible(QStringLiteral("WBGT, °F")),
                label(QStringLiteral("lblZenith"), QStringLiteral("Sun's zenith angle, °"),
                    ResultLabel(5))
                    .ToolTip(QStringLiteral("Above 90° the sun is below the horizon.")),
                StationResult(
                    QStringLiteral("txtZenith"), 5, QStringLiteral("Sun's zenith angle, degrees"))
                    .Into(ui_.txtZenith),
                label(QStringLiteral("lblWind2m"), QStringLiteral("Wind at 2 m, m/s"),
                    ResultLabel(6)),
                StationResult(QStringLiteral("txtWind2m"), 6, QStringLiteral("Wind at 2 m, m/s"))
                    .Into(ui_.txtWind2m),
                ctl::Label(QStringLiteral("lblRequired"), QStringLiteral("*Required Field"),
                    { 5760, 4200, 2520, 255 }),
                ctl::Button(QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"),
                    { 5760, 4560, 3960, kBoxHeight })
                    .Into(ui_.cmdCalculate),
                ctl::Button(QStringLiteral("cmdReset"), QStringLiteral("Reset"),
                    { 5760, 5040, 3960, kBoxHeight })
                    .Into(ui_.cmdReset),
                ctl::Button(QStringLiteral("cmdBack"), QStringLiteral("Back to Directory"),
                    { 5760, 5520, 3960, kBoxHeight })
                    .Into(ui_.cmdBack),
                ctl::RichText(QStringLiteral("txtGuidelines"), { 9960, 120, 4320, 5880 })
                    .Accessible(QStringLiteral("Guidance"))
                    .Into(ui_.txtGuidelines),
            }),
        {}, { FieldResult::WbgtC, FieldResult::WbgtF });

    RichTextPane* pane = ui_.txtGuidelines;
    connect(pane, &RichTextPane::Changed, this, [pane] { ApplyGuidanceIndentRule(*pane); });

    cycle_ = new CalculateCycle(*this, std::move(boxes), [this](CalculateCycle&) { Calculate(); });
    for (QLineEdit* box : { ui_.txtTime, ui_.txtUtcOffset, ui_.txtLatitude, ui_.txtLongitude,
             ui_.txtWind, ui_.txtWindHeight, ui_.txtSolar, ui_.txtPressure, ui_.txtElevation })
        cycle_->AlsoReads(*box);
    const std::initializer_list<QWidget*> faded { ui_.txtGlobe_C, ui_.txtNWB_C, ui_.txtPWB_C,
        ui_.txtZenith, ui_.txtWind2m, pane };
    for (QWidget* result : faded)
        cycle_->AlsoFades(*result);
    for (DropDownBox* list : { ui_.cboSurroundings, ui_.cboSport })
        connect(list, &DropDownBox::Click, cycle_, [this] { cycle_->MarkOutOfDate(); });

    connect(ui_.cmdCalculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(ui_.cmdReset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(ui_.cmdBack, &QPushButton::clicked, this, [this] {
        screens::Show(form::kDirectory);
        closes::CloseSelfThen(FormName(), closes::kBackToDirectory);
    });

    WriteDefaults();
    ui_.txtLatitude->setFocus();
}

void WeatherStationScreen::WriteDefaults()
{
    ui_.txtTime->setText(ClockNow());
    ui_.txtUtcOffset->setText(OffsetNow());
    ui_.txtWindHeight->setText(QStringLiteral("10"));
    ui_.cboSurroundings->SetListIndex(0);
}

void WeatherStationScreen::Reset()
{
    cycle_->Reset();
    for (QLineEdit* box : { ui_.txtTime, ui_.txtUtcOffset, ui_.txtLatitude, ui_.txtLongitude,
             ui_.txtWind, ui_.txtWindHeight, ui_.txtSolar, ui_.txtPressure, ui_.txtElevation,
             ui_.txtGlobe_C, ui_.txtNWB_C, ui_.txtPWB_C, ui_.txtZenith, ui_.txtWind2m })
        box->clear();
    ui_.cboSport->ClearChoice();
    ui_.txtGuidelines->SetText(QString());
    WriteDefaults();
}

void WeatherStationScreen::Refuse(std::string_view message, QWidget* box)
{
    // No reading box of the shared table is blamed here: focus goes to the box named.
    cycle_->Refuse(std::string(message), RefusedReading::Readings);
    if (box != nullptr)
        box->setFocus(Qt::OtherFocusReason);
}

void WeatherStationScreen::Calculate()
{
    // The required readings, in the order the model checks them.
    const std::pair<QLineEdit*, std::string_view> required[] = {
        { ui_.txtTime, message::kEnterDateTime },
        { ui_.txtUtcOffset, message::kEnterUtcOffset },
        { ui_.txtLatitude, message::kEnterLatitude },
        { ui_.txtLongitude, message::kEnterLongitude },
        { ui_.txtTempDB_C, message::kEnterDryBulb },
        { ui_.txtRH, message::kEnterRelHumidity },
        { ui_.txtWind, message::kEnterWindSpeed },
        { ui_.txtSolar, message::kEnterSolar },
    };
    for (const auto& [box, message] : required)
        if (Empty(*box)) {
            Refuse(message, box);
            return;
        }

    StationReading reading;
    const std::optional<LocalTime> time
        = ParseLocalTime(ui_.txtTime->text().trimmed().toStdString());
    if (!time) {
        Refuse(message::kDateTimeForm, ui_.txtTime);
        return;
    }
    reading.time = *time;
    reading.utcOffsetHours = Number(*ui_.txtUtcOffset);
    reading.latitudeDeg = Number(*ui_.txtLatitude);
    reading.longitudeDeg = Number(*ui_.txtLongitude);
    reading.dryBulbC = Number(*ui_.txtTempDB_C);
    reading.relHumidity = Number(*ui_.txtRH);
    reading.windSpeed = Number(*ui_.txtWind);
    if (!Empty(*ui_.txtWindHeight))
        reading.windHeightM = Number(*ui_.txtWindHeight);
    QLineEdit* pressureBox = ui_.txtPressure;
    if (!Empty(*ui_.txtPressure)) {
        reading.pressureHpa = Number(*ui_.txtPressure);
    } else if (!Empty(*ui_.txtElevation)) {
        reading.pressureHpa = PressureAtElevation(Number(*ui_.txtElevation));
        pressureBox = ui_.txtElevation;
    }
    reading.solarWm2 = Number(*ui_.txtSolar);
    reading.urban = ui_.cboSurroundings->ListIndex() == 1;
    std::optional<Sport> sport;
    const int chosen = ui_.cboSport->ListIndex();
    if (chosen >= 0 && chosen < static_cast<int>(kSports.size()))
        sport = kSports[static_cast<std::size_t>(chosen)].sport;

    const Outcome<StationWbgtResult> outcome = ComputeStationWbgt(reading);
    if (!outcome) {
        QWidget* blamed = nullptr;
        if (const std::optional<StationRefusal> refusal = CheckStationReading(reading)) {
            switch (refusal->input) {
            case StationInput::Time:
                blamed = ui_.txtTime;
                break;
            case StationInput::UtcOffset:
                blamed = ui_.txtUtcOffset;
                break;
            case StationInput::Latitude:
                blamed = ui_.txtLatitude;
                break;
            case StationInput::Longitude:
                blamed = ui_.txtLongitude;
                break;
            case StationInput::DryBulb:
                blamed = ui_.txtTempDB_C;
                break;
            case StationInput::RelHumidity:
                blamed = ui_.txtRH;
                break;
            case StationInput::WindSpeed:
                blamed = ui_.txtWind;
                break;
            case StationInput::WindHeight:
                blamed = ui_.txtWindHeight;
                break;
            case StationInput::Solar:
                blamed = ui_.txtSolar;
                break;
            case StationInput::Pressure:
                blamed = pressureBox;
                break;
            }
        }
        Refuse(outcome.Refusal(), blamed);
        return;
    }

    const Assessment assessment = AssessStation(reading, *outcome, sport);
    const std::pair<QLineEdit*, std::string_view> others[] = {
        { ui_.txtGlobe_C, "globe-c" },
        { ui_.txtNWB_C, "natural-wet-bulb-c" },
        { ui_.txtPWB_C, "psychrometric-wet-bulb-c" },
        { ui_.txtZenith, "zenith" },
        { ui_.txtWind2m, "wind-2m" },
    };
    for (const auto& [box, name] : others)
        for (const NamedValue& value : assessment.otherResults)
            if (value.name == name)
                box->setText(TextFromEngine(value.text));
    // Without a sport there is no guidance: no document of an earlier reading stays in view.
    if (assessment.guidance.empty())
        ui_.txtGuidelines->SetText(QString());
    else
        LoadPaneDocuments(*ui_.txtGuidelines, assessment.guidance);
    // The WBGT boxes, the banner, and the log entry on the disk before the results are painted.
    cycle_->ShowResults(assessment);
}

} // namespace pyrelle
