#pragma once

// What every calculator screen does around its Calculate, in one place:
//
//   a reading changed, or a Calculate refused → results, banner (and pane) marked out of date at
//                                               once: kept on screen, faded, the mark announced
//   a Calculate refused                       → its message, then focus in the box it names
//   Enter or keypad Enter in a reading box    → Calculate
//   new results                               → the mark cleared, the banner shows them
//
// The screen owns the cycle; the cycle owns the banner it adds beneath the screen's controls. A
// Directory calculator (heat index, dew point, NWS) is its control table, its engine call and its
// banner: the cycle runs its buttons too.

#include "models/assessment.h"
#include "models/outcome.h"
#include "models/readings.h"
#include "models/shown_texts.h"
#include "screens/support/calculator_boxes.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pyrelle {

class AllSportsDialog;
class DropDownBox;
class HazardBanner;
class Screen;
struct HazardBannerContent;

// The WBGT's row of the ACSM 2007 table, with warnings for the readings no instrument gives.
HazardBannerContent AcsmRowOf(double wbgtC, const FieldReading& reading);

// The banner of a calculator that gives a WBGT for no sport: AcsmRowOf its WBGT.
struct AcsmRowBanner {
    template <typename Result>
    auto operator()(const Result& result, const FieldReading& reading) const
    {
        return AcsmRowOf(result.wbgtC, reading);
    }
};

// The part of `control` that an out-of-date mark fades: the control, or a scroll area's viewport,
// where it draws its text.
QWidget* StalePaintedPart(QWidget& control);

// The buttons of a Directory calculator, filled by its control table.
struct CalculatorButtons {
    QPushButton* readMe = nullptr;
    QPushButton* calculate = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* back = nullptr;
};

class CalculateCycle : public QObject {
    Q_OBJECT

public:
    // Adds the banner beneath `screen`'s controls (the window grows to hold it) and watches every
    // box `boxes` reads: a change marks what is shown out of date, and Enter in a box the user
    // types into runs `calculate`.
    using Calculation = std::function<void(CalculateCycle&)>;
    CalculateCycle(Screen& screen, CalculatorBoxes boxes, Calculation calculate);

    const CalculatorBoxes& Boxes() const { return boxes_; }
    HazardBanner& Banner() const { return *banner_; }

    // A control faded with the results while they are out of date (the guidance pane).
    void AlsoFades(QWidget& control);
    // A box whose change also leaves the results without their reading (the sport box).
    void AlsoWatches(QLineEdit& box);
    // A reading box the boxes do not read (the weather station's): watched, and Enter in it
    // runs the calculation.
    void AlsoReads(QLineEdit& box);
    // The list whose choice writes its sky or time value into the read-only `box`; a refusal
    // about the box's reading gives focus to the list, where the user can mend it.
    void ChosenFrom(QLineEdit& box, DropDownBox& list, ListValue value);

    // Results, banner and faded controls marked as not of the readings on screen; nothing
    // happens while the banner is empty (nothing calculated yet) or already marked.
    void MarkOutOfDate();
    // What is shown is current again (or gone): no mark, no fading.
    void ClearOutOfDate();
    bool IsOutOfDate() const { return outOfDate_; }

    // A refused Calculate: what is shown is marked out of date, `message` is shown, and focus
    // goes to the box of the reading it blames (none for a refusal of the readings together).
    void Refuse(const std::string& message, RefusedReading blamed);

    // The box a refusal blaming `blamed` sends the user to, or null.
    QWidget* FocusTarget(RefusedReading blamed) const;

    // The results of a calculator whose whole result is its boxes and its banner: written, the
    // banner current with the assessment's and announced, and the assessment logged.
    void ShowResults(const Assessment& assessment);

    // A Calculate of such a calculator: the boxes' reading through `engine`; a refusal goes to
    // Refuse, a result to ShowResults, assessed with the banner `bannerOf(result, reading)` gives.
    template <typename Engine, typename BannerOf>
    void Run(Calculator calculator, Engine engine, BannerOf bannerOf)
    {
        if (!ConfirmTemperatures())
            return;
        const FieldReading reading = boxes_.Reading();
        const auto outcome = engine(reading);
        if (!outcome) {
            Refuse(outcome.Refusal(), outcome.Blamed());
            return;
        }
        ShowResults(AssessDirectory(
            calculator, reading, ShownTexts(*outcome), bannerOf(*outcome, reading)));
    }

    // New results on screen: the result boxes in the temperature unit, no mark, the banner's
    // lines and the headline in both units. Neither announced nor logged.
    void Render(const Assessment& assessment);

    // The temperature boxes follow the unit setting: their captions and accessible names, what
    // is typed (a °F reading is taken as its °C) and the results shown. A row beneath the banner
    // holds the unit list, the headline result in both units and, `withAllSports`, the button
    // that opens the table of every sport at the reading shown.
    void FollowTemperatureUnit(bool withAllSports);

    // Before a Calculate: a temperature box whose reading is plausible only in the other unit
    // asks which was meant ("Did you mean 95 °F (35.0 °C)?"). The meant one is written into the
    // box in its unit; the one as typed is not asked about again while the box holds it. False
    // when the question was cancelled: nothing is to be calculated.
    bool ConfirmTemperatures();

    // The table of every sport at the reading shown, opened (as the row's button does); null when
    // nothing is shown or the calculator rates no sport.
    AllSportsDialog* OpenAllSports();

    // No mark and an empty banner, after a Reset has emptied the results.
    void Clear();

    // A Directory calculator's Reset: banner, reading and result boxes emptied (a hidden working
    // box keeps its value), and the lists show nothing chosen.
    void Reset();

    // A Directory calculator's buttons: Calculate, Reset, the read-me button opening `document`
    // in the viewer in the screen's place (the viewer's Back returns to `locator`), and Back to
    // the Directory.
    void RunButtons(
        const CalculatorButtons& buttons, const QString& document, const QString& locator);

protected:
    // Enter or keypad Enter in a reading box runs the calculation and goes no further: the key
    // would otherwise reach the screen, which presses the button that has focus by then.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QLineEdit& box);

    Screen& screen_;
    CalculatorBoxes boxes_;
    HazardBanner* banner_ = nullptr;
    std::vector<QWidget*> alsoFaded_;
    Calculation calculate_;
    void ApplyUnit(TemperatureUnit unit);
    // The last assessment's banner, its temperatures in the unit first.
    void ShowBannerInUnit();
    void UpdateUnitRow();

    std::map<const QLineEdit*, DropDownBox*> lists_;
    bool outOfDate_ = false;

    // The temperature unit's part: the last assessment shown, the row beneath the banner, the
    // captions as written for °C, the readings the coach kept as typed.
    std::optional<Assessment> shown_;
    bool followsUnit_ = false;
    bool converting_ = false;
    QComboBox* unitList_ = nullptr;
    QLabel* headline_ = nullptr;
    QPushButton* allSports_ = nullptr;
    std::map<QLabel*, QString> celsiusCaptions_;
    std::map<QLineEdit*, QString> celsiusNames_;
    std::map<const QLineEdit*, QString> keptAsTyped_;
};

} // namespace pyrelle
