#pragma once

// ChooseSport, the selector and home screen: one sport and one weather source, then "Go To
// Calculator" opens the source's calculator with the sport written into it. It refuses every
// close request until its own Exit.

#include "models/hazard.h"
#include "platform/screen.h"

class QPushButton;

namespace pyrelle {

class OptionButton;

class ChooseSportScreen : public Screen {
    Q_OBJECT

public:
    ChooseSportScreen();

    // The selector's eight options set to not selected: the sports top to bottom, then the
    // sources. Reset does this, and so do the calculators' Home buttons.
    void ClearSelection();

    // The option button of a sport or a source (OptFootball ... OptMannixDigital).
    OptionButton* SportOption(Sport sport) const;
    OptionButton* SourceOption(WeatherSource source) const;

    bool RefusesClose() const { return refuseClose_; }

    void OnLoad() override;
    bool CanClose() override;

private:
    struct Controls {
        OptionButton* OptFootball = nullptr;
        OptionButton* OptSoccer = nullptr;
        OptionButton* OptTennis = nullptr;
        OptionButton* OptDistanceRunning = nullptr;
        OptionButton* OptBaseball = nullptr;
        OptionButton* OptAirportData = nullptr;
        OptionButton* OptSlingPsychrometer = nullptr;
        OptionButton* OptMannixDigital = nullptr;
        QPushButton* cmdIntroduction = nullptr;
        QPushButton* cmdDirectory = nullptr;
        QPushButton* cmdTableOfContents = nullptr; // "Go To Calculator"
        QPushButton* Clear = nullptr; // "Reset"
        QPushButton* cmdExit = nullptr;
    };

    void GoToCalculator();
    void OpenIntroduction();
    void OpenDirectory();
    void Exit();

    Controls ui_;
    bool refuseClose_ = false;
};

} // namespace pyrelle
