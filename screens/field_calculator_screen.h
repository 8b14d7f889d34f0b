#pragma once

// What the three field calculator screens (AirportData, SlingPsychrometer, Mannix) share. Each
// screen declares its own controls, binding each reading box to the input it reads and each result
// box to the result it shows, and runs its own Calculate, Reset and Home in its own order of steps;
// the steps themselves live here, once:
//
//   boxes bound with Reads() → typed reading (CalculatorBoxes::Reading; the sport box's sport)
//             → missing-input check (the source's order and messages, from the engine)
//             → CalculateField (models/field_calculation.h: model, read-backs, ratings, documents)
//             → ShownTexts (models/shown_texts.h), each written into the box bound with Shows()
//             → each guidance document loaded into txtGuidelines
//
// The screens hold no formula, threshold or document name: the engine decides them all.

#include "models/field_calculation.h"
#include "models/hazard.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen.h"
#include "screens/support/calculator_boxes.h"

#include <QColor>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace pyrelle {

class CalculateCycle;
class DropDownBox;
class HazardBanner;
class RichTextPane;

class FieldCalculatorScreen : public Screen {
    Q_OBJECT

public:
    WeatherSource Source() const { return source_; }

    // The selector's Go To Calculator: the sport text in the read-only sport box.
    void SetSportText(const QString& sport);
    QString SportText() const;

    // The hazard banner beneath the screen's controls: level, action, driver and warnings of the
    // last Calculate.
    const HazardBanner& Banner() const;

protected:
    // The controls every field calculator has, or may have (null where a screen has none); the
    // screens fill them with Into() in their control tables.
    struct FieldControls {
        QLineEdit* txtSportName = nullptr;
        RichTextPane* txtGuidelines = nullptr;
        QLineEdit* txtTempDB_C = nullptr;
        QLineEdit* txtTempWB_C = nullptr;
        QLineEdit* txtRH = nullptr;
        QLineEdit* txtTime = nullptr; // airport data only
        QLineEdit* txtSky = nullptr;
        DropDownBox* cboTime = nullptr; // airport data only
        DropDownBox* cboCloud_Cover = nullptr;
        QPushButton* cmdCalculate = nullptr;
        QPushButton* cmdReset = nullptr; // "Reset"
        QPushButton* cmdHome = nullptr;
        // Stands in the pane's area and does nothing; a text box or a multi-line box.
        QWidget* txtTestSelectGuideline = nullptr;
    };

    FieldCalculatorScreen(const QString& formName, WeatherSource source);

    // After the controls are built: the cloud-cover (and time) list choices fill their boxes, the
    // guidance pane indents every new document, and the buttons run Calculate, Reset and Home.
    // The hazard banner is added beneath the controls (the window grows to hold it); a change to
    // a reading, a list's value or the sport marks what is shown out of date, and Enter in a
    // reading box calculates.
    void ConnectCommonHandlers();

    // Reset's end: the hour and cloud-cover lists show nothing chosen, as their boxes do.
    void ShowListsUnchosen();

    virtual void Calculate() = 0;
    virtual void Reset() = 0;
    virtual void Home() = 0;

    // The boxes the control table bound, in the temperature unit in force.
    const CalculatorBoxes& Boxes() const;

    // Keeps the boxes the control table bound. A table without a box for one of the source's
    // required inputs or results throws std::logic_error, while the screen is built.
    void BindBoxes(BoxBindings bindings);

    // The empty-box check and the engine's calculation. At the first empty required box, or when
    // the engine refuses the reading, what is shown is marked out of date, the message is shown,
    // focus goes to the box it names, and nothing comes back; the screen then stops.
    std::optional<FieldCalculation> CheckAndCalculate();

    // Writes the text of every result of the calculation into its box, in the engine's order,
    // and its banner; what is shown is current again; the calculation is logged.
    void WriteResults(const FieldCalculation& calculation);

    // Loads the documents into txtGuidelines (LoadPaneDocuments, pane_documents.h).
    void LoadGuidance(const std::vector<std::string>& documentNames);

    // The small box that stands in the pane's area: shown, emptied, made read-only, and kept
    // beneath the pane so that it never covers the document.
    void RevealTestSelectGuideline();

    // Focus to Calculate, the pane, and Calculate again; then the banner is announced.
    void FocusAfterCalculate();

    // Sets each box (text box, multi-line box or pane) to the empty text, in order.
    static void EmptyBoxes(std::initializer_list<QWidget*> boxes);

    enum class SelectorShown { BeforeClearing, AfterClosing };
    // Clears the selector's eight options, closes this screen and the others of the Home list,
    // and shows the selector at the given point.
    void GoHome(SelectorShown when);

    FieldControls ui_;

private:
    WeatherSource source_;
    CalculatorBoxes boxes_;
    // Results, banner and pane marked out of date on any change; Enter; focus after a refusal.
    CalculateCycle* cycle_ = nullptr;
    FieldReading calculated_; // the reading of the Calculate under way
};

} // namespace pyrelle
