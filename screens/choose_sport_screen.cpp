#include "screens/choose_sport_screen.h"

#include "platform/controls.h"
#include "platform/screen_registry.h"
#include "screens/form_names.h"
#include "screens/readme_viewer_screen.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace pyrelle {

namespace {
    struct SportOptionName {
        Sport sport;
        const char16_t* option;
    };
    constexpr std::array<SportOptionName, 5> kSportOptions { {
        { Sport::Football, u"OptFootball" },
        { Sport::Soccer, u"OptSoccer" },
        { Sport::Tennis, u"OptTennis" },
        { Sport::DistanceRunning, u"OptDistanceRunning" },
        { Sport::Baseball, u"OptBaseball" },
    } };

    struct SourceOptionName {
        WeatherSource source;
        const char16_t* option;
    };
    constexpr std::array<SourceOptionName, 3> kSourceOptions { {
        { WeatherSource::AirportData, u"OptAirportData" },
        { WeatherSource::SlingPsychrometer, u"OptSlingPsychrometer" },
        { WeatherSource::MannixDigitalPsychrometer, u"OptMannixDigital" },
    } };

    QString FromView(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    QString Caption(Sport sport) { return FromView(SportCaption(sport)); }
    QString Caption(WeatherSource source) { return FromView(WeatherSourceInfo(source).caption); }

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

    // Index of "Cloud Cover", the prompt entry that ends the digital psychrometer's list.
    constexpr int kMannixCloudCoverPrompt = 7;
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
                .In(QStringLiteral("Frame1")),
            ctl::Option(
                QStringLiteral("OptSoccer"), Caption(Sport::Soccer), { 240, 960, optionWidth, 495 })
                .In(QStringLiteral("Frame1")),
            ctl::Option(QStringLiteral("OptTennis"), Caption(Sport::Tennis),
                { 240, 1560, optionWidth, 495 })
                .In(QStringLiteral("Frame1")),
            ctl::Option(QStringLiteral("OptDistanceRunning"), Caption(Sport::DistanceRunning),
                { 240, 2160, optionWidth, 495 })
                .In(QStringLiteral("Frame1")),
            ctl::Option(QStringLiteral("OptBaseball"), Caption(Sport::Baseball),
                { 240, 2880, optionWidth, 495 })
                .In(QStringLiteral("Frame1")),
            ctl::Label(QStringLiteral("lblSecondTapWeatherSource"),
                QStringLiteral("Second:                       Select Weather Source"),
                { 4560, 360, 3975, 735 })
                .WordWrap(),
            ctl::Frame(QStringLiteral("Frame2"), { 4440, 1320, 4815, 3255 }),
            ctl::Option(QStringLiteral("OptAirportData"), Caption(WeatherSource::AirportData),
                { 240, 480, optionWidth, 495 })
                .In(QStringLiteral("Frame2"))
                .ToolTip(QStringLiteral("Weather data from an airport near the field of play.")),
            ctl::Option(QStringLiteral("OptSlingPsychrometer"),
                Caption(WeatherSource::SlingPsychrometer), { 240, 1320, optionWidth, 495 })
                .In(QStringLiteral("Frame2")),
            ctl::Option(QStringLiteral("OptMannixDigital"),
                Caption(WeatherSource::MannixDigitalPsychrometer), { 240, 2040, 3375, 855 })
                .In(QStringLiteral("Frame2"))
                .ToolTip(QStringLiteral("Model: SAM 990DW, Mannix Instruments, Lynbrook, NY.")),
            ctl::Button(QStringLiteral("cmdIntroduction"), QStringLiteral("Introduction"),
                { 240, 5040, 2055, 495 }),
            ctl::Button(QStringLiteral("cmdDirectory"), QStringLiteral("Directory"),
                { 2460, 5040, 1695, 495 })
                .ToolTip(QStringLiteral(
                    "The Directory contains other calculators, guidelines and references.")),
            ctl::Button(QStringLiteral("cmdTableOfContents"), QStringLiteral("Go To Calculator"),
                { 4320, 5040, 2775, 495 }),
            ctl::Button(QStringLiteral("Clear"), QStringLiteral("Reset"), { 7260, 5040, 975, 495 }),
            ctl::Button(
                QStringLiteral("cmdExit"), QStringLiteral("Exit"), { 8400, 5040, 855, 495 }),
        });

    SetTabOrder({ QStringLiteral("OptFootball"), QStringLiteral("OptAirportData"),
        QStringLiteral("OptSoccer"), QStringLiteral("OptTennis"),
        QStringLiteral("OptDistanceRunning"), QStringLiteral("OptBaseball"),
        QStringLiteral("OptSlingPsychrometer"), QStringLiteral("OptMannixDigital"),
        QStringLiteral("cmdTableOfContents"), QStringLiteral("cmdExit"), QStringLiteral("Clear"),
        QStringLiteral("cmdDirectory"), QStringLiteral("cmdIntroduction") });

    const auto onClick = [this](const char16_t* name, void (ChooseSportScreen::*handler)()) {
        if (auto* button = Control<QPushButton>(QString::fromUtf16(name)))
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(u"cmdTableOfContents", &ChooseSportScreen::GoToCalculator);
    onClick(u"cmdIntroduction", &ChooseSportScreen::OpenIntroduction);
    onClick(u"cmdDirectory", &ChooseSportScreen::OpenDirectory);
    onClick(u"Clear", &ChooseSportScreen::ClearSelection);
    onClick(u"cmdExit", &ChooseSportScreen::Exit);
}

void ChooseSportScreen::OnLoad() { blnRefuseClose_ = true; }

bool ChooseSportScreen::CanClose() { return !blnRefuseClose_; }

OptionButton* ChooseSportScreen::SportOption(Sport sport) const
{
    for (const SportOptionName& entry : kSportOptions) {
        if (entry.sport == sport)
            return Control<OptionButton>(QString::fromUtf16(entry.option));
    }
    return nullptr;
}

OptionButton* ChooseSportScreen::SourceOption(WeatherSource source) const
{
    for (const SourceOptionName& entry : kSourceOptions) {
        if (entry.source == source)
            return Control<OptionButton>(QString::fromUtf16(entry.option));
    }
    return nullptr;
}

void ChooseSportScreen::ClearSelection()
{
    for (const SportOptionName& entry : kSportOptions) {
        if (OptionButton* option = SportOption(entry.sport))
            option->SetSelected(false);
    }
    for (const SourceOptionName& entry : kSourceOptions) {
        if (OptionButton* option = SourceOption(entry.source))
            option->SetSelected(false);
    }
}

void ChooseSportScreen::GoToCalculator()
{
    // Whichever calculator opens, the digital psychrometer's list goes back to its prompt; this
    // loads that screen, hidden, if it is not open.
    if (Screen* mannix = Screens::Loaded(form::kMannix)) {
        if (auto* list = mannix->Control<DropDownBox>(QStringLiteral("cboCloud_Cover")))
            list->SetListIndex(kMannixCloudCoverPrompt);
    }

    const auto selected
        = [](OptionButton* option) { return option != nullptr && option->Selected(); };
    CalculatorPair chosen = kFallbackPair;
    for (const CalculatorPair& pair : kCalculatorPairs) {
        if (selected(SourceOption(pair.source)) && selected(SportOption(pair.sport))) {
            chosen = pair;
            break;
        }
    }

    const QString formName = FromView(WeatherSourceInfo(chosen.source).formName);
    if (Screen* calculator = Screens::Loaded(formName)) {
        if (auto* sportBox = calculator->Control<QLineEdit>(QStringLiteral("txtSportName")))
            sportBox->setText(Caption(chosen.sport));
    }
    Screens::Show(formName);
}

void ChooseSportScreen::OpenIntroduction()
{
    ReadMeViewerScreen::Open(QStringLiteral("\\Intro to PYR.rtf"), QStringLiteral("ChooseSport"));
}

void ChooseSportScreen::OpenDirectory()
{
    Screen* directory = Screens::Show(form::kDirectory);
    if (directory == nullptr)
        return;
    if (auto* list = directory->Control<DropDownBox>(QStringLiteral("cboChoose_Calculator")))
        list->SetListIndex(0);
    if (auto* back = directory->Control<QPushButton>(QStringLiteral("cmdBack")))
        back->setFocus();
}

void ChooseSportScreen::Exit()
{
    blnRefuseClose_ = false;
    // The event safety screen is not in the list, and the document viewer refuses while in use:
    // either keeps the program running.
    static const QStringList kExitCloses { form::kMannix, form::kSlingPsychrometer,
        form::kAirportData, form::kAirportHICalc, form::kDirectory, form::kDPtoWBGT,
        form::kHeatIndex, form::kAbout, form::kSplash, form::kReadMeViewer, form::kChooseSport };
    Screens::CloseEach(kExitCloses);
}

} // namespace pyrelle
