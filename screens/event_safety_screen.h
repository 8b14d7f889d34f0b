#pragma once

// frm_Event_Safety_Calc, the event safety calculator: an event organiser picks a choice for each
// of the twelve numbered factors, sees its risk points at once, and "Calculate Total:" shows the
// total and loads the recommendation document into the screen's own pane. The factors, their
// choices, points, checks and documents are the engine's (models/event_risk.h); the screen only
// shows them.
//
// Once open, the screen stays until its own Back: no other screen's close list names it, so its
// choices survive the viewer, the selector's Exit, Home and the Directory's Back.
//
// Around Calculate it runs the cycle the other calculators share (screens/support/
// calculate_cycle.h): a changed factor leaves the total, its banner and the recommendation on
// screen, faded and marked out of date, until the next Calculate.

#include "models/event_risk.h"
#include "platform/screen.h"

#include <vector>

class QLineEdit;
class QPushButton;

namespace pyrelle {

class CalculateCycle;
struct EventRiskChoiceMade;
class ControlSpec;
class DropDownBox;
class RichTextPane;

class EventSafetyScreen : public Screen {
    Q_OBJECT

public:
    EventSafetyScreen();

private:
    struct Controls {
        DropDownBox* cbo_WBGT = nullptr;
        QLineEdit* txt_WBGT = nullptr;
        DropDownBox* cbo_Dry_Bulb = nullptr;
        QLineEdit* txt_Dry_Bulb = nullptr;
        DropDownBox* cbo_Duration = nullptr;
        QLineEdit* txt_Duration = nullptr;
        DropDownBox* cbo_Intensity = nullptr;
        QLineEdit* txt_Intensity = nullptr;
        DropDownBox* cbo_Acclimatization = nullptr;
        QLineEdit* txt_Acclimatization = nullptr;
        DropDownBox* cbo_Ability = nullptr;
        QLineEdit* txt_Ability = nullptr;
        DropDownBox* cbo_Age = nullptr;
        QLineEdit* txt_Age = nullptr;
        DropDownBox* cbo_Drinks = nullptr;
        QLineEdit* txt_Drinks = nullptr;
        DropDownBox* cbo_Time = nullptr;
        QLineEdit* txt_Time = nullptr;
        DropDownBox* cbo_Surface = nullptr;
        QLineEdit* txt_Surface = nullptr;
        DropDownBox* cbo_Venue = nullptr;
        QLineEdit* txt_Venue = nullptr;
        DropDownBox* cbo_Medical = nullptr;
        QLineEdit* txt_Medical = nullptr;
        DropDownBox* cbo_Other = nullptr; // a reminder list: no points box
        RichTextPane* txtGuidelines = nullptr;
        QPushButton* cmd_Back_to_Directory = nullptr;
        QPushButton* cmd_asterisk = nullptr;
        QPushButton* cmd_Reset = nullptr;
        QPushButton* cmd_SMA_Guidelines = nullptr;
        QPushButton* cmd_Calculate = nullptr;
        QLineEdit* txt_Total = nullptr;
    };

    // What sets one factor row apart from the others; its label, list and points box are all
    // made the same way from it (AddFactorRow).
    enum class Column { Left, Right };
    struct FactorRow {
        EventRiskFactor factor;
        const char* name; // "Drinks": lbl_Drinks, cbo_Drinks, txt_Drinks
        const char* caption;
        int labelLeft;
        int labelTop;
        int listLeft;
        int listTop; // the points box stands level with its list
        int listWidth;
        Column column; // of the points box
        DropDownBox* Controls::*list;
        QLineEdit* Controls::*points; // null: no points box
        DropDownBox* Controls::*disables; // the other temperature list, or null
        const char* labelTip; // null: none
        const char* listTip;
    };
    static const std::vector<FactorRow>& FactorRows();
    void AddFactorRow(std::vector<ControlSpec>& table, const FactorRow& row);

    void ChooseEntry(const FactorRow& row);
    void Calculate();
    // The choices on screen that carry points, as listed.
    std::vector<EventRiskChoiceMade> ChoicesMade() const;
    void Reset();
    void Back();

    Controls ui_;
    CalculateCycle* cycle_ = nullptr;
};

} // namespace pyrelle
