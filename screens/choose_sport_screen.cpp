#include "screens/choose_sport_screen.h"

#include "platform/controls.h"
#include "platform/screen_registry.h"
#include "screens/directory_screen.h"
#include "screens/mannix_screen.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/close_lists.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QPushButton>
#include <array>

namespace pyrelle {

namespace {

    QString Caption(Sport sport) { return TextFromEngine(SportCaption(sport)); }
    QString Caption(WeatherSource source)
    {
        return TextFromEngine(WeatherSourceInfo(source).caption);
    }

    // Go To Calculator tests these pairs in this order; the first pair whose source and sport
    // are both selected decides the calculator and the sport written into it.
    struct CalculatorPair {
        WeatherSource source;
        Sport sport;
    };
    constexpr std::array<CalculatorPair, 15> kCalculatorPairs { {
        { WeatherSource::MannixDigitalPsychrometer, Sport::Football },
        { WeatherSource::MannixDigitalPsychrometer, Sport::Baseball },
        { WeatherSource::MannixDigitalPsychrometer, Sport::Tennis },
        { WeatherSource::MannixDigitalPsychrometer, Sport::Soccer },
        { WeatherSource::MannixDigitalPsychrometer, Sport::DistanceRunning },
        { WeatherSource::AirportData, Sport::Baseball },
        { WeatherSource::AirportData, Sport::Tennis },
        { WeatherSource::AirportData, Sport::Soccer },
        { WeatherSource::AirportData, Sport::DistanceRunning },
        { WeatherSource::AirportData, Sport::Football },
        { WeatherSource::SlingPsychrometer, Sport::Baseball },
        { WeatherSource::SlingPsychrometer, Sport::Tennis },
        { WeatherSource::SlingPsychrometer, Sport::Soccer },
        { WeatherSource::SlingPsychrometer, Sport::DistanceRunning },
        { WeatherSource::SlingPsychrometer, Sport::Football },
    } };
    // With no pair selected.
    constexpr CalculatorPair kFallbackPair { WeatherSource::SlingPsychrometer, Sport::Football };
} // namespace

ChooseSportScreen::ChooseSportScreen()
    : Screen(form::kChooseSport)
{
    SetUpWindow(WindowSpec(QStringLiteral("Pyrelle"), 9375, 5925)
                    .Sizable()
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 13.5, true }));

    const int optionWidth = 3375;
    BuildControls(*this,
        {
            ctl::Label(QStringLiteral("LblTapSport"),
                QStringLiteral("First:                     Select Sport"), { 720, 360, 3375, 735 })
                .WordWrap(),
            ctl::Frame(QStringLiteral("Frame1"), { 240, 1200, 3855, 3615 }),
            ctl::Option(QStringLiteral("OptFootball"), Caption(Sport::Football),
                { 240, 360, optionWidth, 495 })
                .In(QStringLiteral("Frame1"))
                .Into(ui_.OptFootball),
            ctl::Option(
                QStringLiteral("OptSoccer"), Caption(Sport::Soccer), { 240, 960, optionWidth, 495 })
                .In(QStringLiteral("Frame1"))
                .Into(ui_.OptSoccer),
            ctl::Option(QStringLiteral("OptTennis"), Caption(Sport::Tennis),
                { 240, 1560, optionWidth, 495 })
                .In(QStringLiteral("Frame1"))
                .Into(ui_.OptTennis),
            ctl::Option(QStringLiteral("OptDistanceRunning"), Caption(Sport::DistanceRunning),
                { 240, 2160, optionWidth, 495 })
                .In(QStringLiteral("Frame1"))
                .Into(ui_.OptDistanceRunning),
            ctl::Option(QStringLiteral("OptBaseball"), Caption(Sport::Baseball),
                { 240, 2880, optionWidth, 495 })
                .In(QStringLiteral("Frame1"))
                .Into(ui_.OptBaseball),
            ctl::Label(QStringLiteral("lblSecondTapWeatherSource"),
                QStringLiteral("Second:                       Select Weather Source"),
                { 4560, 360, 3975, 735 })
                .WordWrap(),
            ctl::Frame(QStringLiteral("Frame2"), { 4440, 1320, 4815, 3255 }),
            ctl::Option(QStringLiteral("OptAirportData"), Caption(WeatherSource::AirportData),
                { 240, 480, optionWidth, 495 })
                .In(QStringLiteral("Frame2"))
                .ToolTip(QStringLiteral("Weather data from an airport near the field of play."))
                .Into(ui_.OptAirportData),
            ctl::Option(QStringLiteral("OptSlingPsychrometer"),
                Caption(WeatherSource::SlingPsychrometer), { 240, 1320, optionWidth, 495 })
                .In(QStringLiteral("Frame2"))
                .Into(ui_.OptSlingPsychrometer),
            ctl::Option(QStringLiteral("OptMannixDigital"),
                Caption(WeatherSource::MannixDigitalPsychrometer), { 240, 2040, 3375, 855 })
                .In(QStringLiteral("Frame2"))
                .ToolTip(QStringLiteral("Model: SAM 990DW, Mannix Instruments, Lynbrook, NY."))
                .Into(ui_.OptMannixDigital),
            ctl::Button(QStringLiteral("cmdIntroduction"), QStringLiteral("Introduction"),
                { 240, 5040, 2055, 495 })
                .Into(ui_.cmdIntroduction),
            ctl::Button(QStringLiteral("cmdDirectory"), QStringLiteral("Directory"),
                { 2460, 5040, 1695, 495 })
                .ToolTip(QStringLiteral(
                    "The Directory contains other calculators, guidelines and references."))
                .Into(ui_.cmdDirectory),
            ctl::Button(QStringLiteral("cmdTableOfContents"), QStringLiteral("Go To Calculator"),
                { 4320, 5040, 2775, 495 })
                .Into(ui_.cmdTableOfContents),
            ctl::Button(QStringLiteral("Clear"), QStringLiteral("Reset"), { 7260, 5040, 975, 495 })
                .Into(ui_.Clear),
            ctl::Button(QStringLiteral("cmdExit"), QStringLiteral("Exit"), { 8400, 5040, 855, 495 })
                .Into(ui_.cmdExit),
        });

    SetTabOrder({ ui_.OptFootball, ui_.OptAirportData, ui_.OptSoccer, ui_.OptTennis,
        ui_.OptDistanceRunning, ui_.OptBaseball, ui_.OptSlingPsychrometer, ui_.OptMannixDigital,
        ui_.cmdTableOfContents, ui_.cmdExit, ui_.Clear, ui_.cmdDirectory, ui_.cmdIntroduction });

    connect(ui_.cmdTableOfContents, &QPushButton::clicked, this, [this] { GoToCalculator(); });
    connect(ui_.cmdIntroduction, &QPushButton::clicked, this, [this] { OpenIntroduction(); });
    connect(ui_.cmdDirectory, &QPushButton::clicked, this, [this] { OpenDirectory(); });
    connect(ui_.Clear, &QPushButton::clicked, this, [this] { ClearSelection(); });
    connect(ui_.cmdExit, &QPushButton::clicked, this, [this] { Exit(); });
}

void ChooseSportScreen::OnLoad() { refuseClose_ = true; }

bool ChooseSportScreen::CanClose() { return !refuseClose_; }

OptionButton* ChooseSportScreen::SportOption(Sport sport) const
{
    switch (sport) {
    case Sport::Football:
        return ui_.OptFootball;
    case Sport::Soccer:
        return ui_.OptSoccer;
    case Sport::Tennis:
        return ui_.OptTennis;
    case Sport::DistanceRunning:
        return ui_.OptDistanceRunning;
    case Sport::Baseball:
        return ui_.OptBaseball;
    }
    return nullptr;
}

OptionButton* ChooseSportScreen::SourceOption(WeatherSource source) const
{
    switch (source) {
    case WeatherSource::AirportData:
        return ui_.OptAirportData;
    case WeatherSource::SlingPsychrometer:
        return ui_.OptSlingPsychrometer;
    case WeatherSource::MannixDigitalPsychrometer:
        return ui_.OptMannixDigital;
    }
    return nullptr;
}

void ChooseSportScreen::ClearSelection()
{
    for (OptionButton* option :
        { ui_.OptFootball, ui_.OptSoccer, ui_.OptTennis, ui_.OptDistanceRunning, ui_.OptBaseball,
            ui_.OptAirportData, ui_.OptSlingPsychrometer, ui_.OptMannixDigital })
        option->SetSelected(false);
}

void ChooseSportScreen::GoToCalculator()
{
    // Whichever calculator opens, the digital psychrometer's list goes back to its prompt; this
    // loads that screen, hidden, if it is not open.
    if (auto* mannix = screens::Loaded<MannixScreen>(form::kMannix))
        mannix->SelectCloudCoverPrompt();

    const auto selected
        = [](OptionButton* option) { return option != nullptr && option->Selected(); };
    CalculatorPair chosen = kFallbackPair;
    for (const CalculatorPair& pair : kCalculatorPairs) {
        if (selected(SourceOption(pair.source)) && selected(SportOption(pair.sport))) {
            chosen = pair;
            break;
        }
    }

    const QString& formName = form::CalculatorOf(chosen.source);
    if (auto* calculator = screens::Loaded<FieldCalculatorScreen>(formName))
        calculator->SetSportText(Caption(chosen.sport));
    screens::Show(formName);
}

void ChooseSportScreen::OpenIntroduction()
{
    ReadMeViewerScreen::Open({ doc::kIntroduction, locator::kChooseSport });
}

void ChooseSportScreen::OpenDirectory()
{
    if (auto* directory = qobject_cast<DirectoryScreen*>(screens::Show(form::kDirectory)))
        directory->ShowFromSelector();
}

void ChooseSportScreen::Exit()
{
    refuseClose_ = false;
    // The event safety screen is not in the list, and the document viewer refuses while in use:
    // either keeps the program running.
    closes::CloseAll(closes::kExit);
}

} // namespace pyrelle
