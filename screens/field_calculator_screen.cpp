#include "screens/field_calculator_screen.h"

#include "models/assessment.h"
#include "models/hazard_banner.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/hazard_banner.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/twips.h"
#include "screens/choose_sport_screen.h"
#include "screens/support/banner_content.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/calculation_log.h"
#include "screens/support/close_lists.h"
#include "screens/support/form_names.h"
#include "screens/support/pane_documents.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace pyrelle {

FieldCalculatorScreen::FieldCalculatorScreen(const QString& formName, WeatherSource source)
    : Screen(formName)
    , source_(source)
{
}

void FieldCalculatorScreen::SetSportText(const QString& sport) { ui_.txtSportName->setText(sport); }

QString FieldCalculatorScreen::SportText() const { return ui_.txtSportName->text(); }

const HazardBanner& FieldCalculatorScreen::Banner() const { return cycle_->Banner(); }

const CalculatorBoxes& FieldCalculatorScreen::Boxes() const { return cycle_->Boxes(); }

void FieldCalculatorScreen::BindBoxes(BoxBindings bindings)
{
    boxes_ = CalculatorBoxes(
        *this, std::move(bindings), FieldRequiredInputs(source_), FieldResultsOf(source_));
}

void FieldCalculatorScreen::ConnectCommonHandlers()
{
    RichTextPane* pane = ui_.txtGuidelines;
    connect(pane, &RichTextPane::Changed, this, [pane] { ApplyGuidanceIndentRule(*pane); });
    connect(ui_.cmdCalculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(ui_.cmdReset, &QPushButton::clicked, this, [this] {
        Reset();
        // Reset empties the results and the pane; nothing is left to call current or stale.
        cycle_->Clear();
    });
    connect(ui_.cmdHome, &QPushButton::clicked, this, [this] { Home(); });
    // The small box stands in the pane's area; beneath the pane it never hides the document.
    ui_.txtTestSelectGuideline->stackUnder(pane);
    // Nor is it a stop on the way: Tab would land on a box nobody can see.
    ui_.txtTestSelectGuideline->setFocusPolicy(Qt::NoFocus);
    // The sport box above it is read-only: a fresh screen takes typing in the first reading.
    ui_.txtTempDB_C->setFocus();

    // Any change to what a Calculate reads leaves the results shown without their reading: a
    // typed reading, a list's value, the sport set by the selector.
    cycle_ = new CalculateCycle(*this, boxes_, [this](CalculateCycle&) { Calculate(); });
    cycle_->AlsoFades(*pane);
    cycle_->AlsoWatches(*ui_.txtSportName);
    cycle_->ChosenFrom(*ui_.txtSky, *ui_.cboCloud_Cover, ListValue::Sky);
    if (ui_.cboTime != nullptr)
        cycle_->ChosenFrom(*ui_.txtTime, *ui_.cboTime, ListValue::Time);
    cycle_->FollowTemperatureUnit(true);
}

std::optional<FieldCalculation> FieldCalculatorScreen::CheckAndCalculate()
{
    // A temperature that reads as a typo in the box's unit is settled before anything is
    // calculated or logged.
    if (!cycle_->ConfirmTemperatures())
        return std::nullopt;
    FieldReading reading = cycle_->Boxes().Reading();
    reading.sport = SportNamed(ui_.txtSportName->text().toStdString());

    // A refused Calculate (an empty required box first, in the source's order) leaves the
    // earlier results on screen, marked as not of these readings.
    Outcome<FieldCalculation> outcome = CalculateField(source_, reading);
    if (!outcome) {
        cycle_->Refuse(outcome.Refusal(), outcome.Blamed());
        return std::nullopt;
    }
    calculated_ = reading;
    return outcome.Value();
}

void FieldCalculatorScreen::WriteResults(const FieldCalculation& calculation)
{
    const Assessment assessment = AssessField(calculation, calculated_);
    cycle_->Render(assessment);
    // On the disk before the handler returns and the results are painted.
    LogAssessment(assessment);
}

void FieldCalculatorScreen::LoadGuidance(const std::vector<std::string>& documentNames)
{
    LoadPaneDocuments(*ui_.txtGuidelines, documentNames);
}

void FieldCalculatorScreen::RevealTestSelectGuideline()
{
    QWidget* box = ui_.txtTestSelectGuideline;
    box->setVisible(true);
    box->stackUnder(ui_.txtGuidelines);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->clear();
        line->setReadOnly(true);
    } else if (auto* multi = qobject_cast<MultiLineBox*>(box)) {
        multi->SetText(QString());
        multi->setReadOnly(true);
    }
}

void FieldCalculatorScreen::FocusAfterCalculate()
{
    ui_.cmdCalculate->setFocus();
    ui_.txtGuidelines->setFocus();
    ui_.cmdCalculate->setFocus();
    // Focus stays on Calculate; the new level is read out from the banner.
    cycle_->Banner().Announce();
}

void FieldCalculatorScreen::EmptyBoxes(std::initializer_list<QWidget*> boxes)
{
    for (QWidget* control : boxes) {
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->clear();
        else if (auto* multi = qobject_cast<MultiLineBox*>(control))
            multi->SetText(QString());
        else if (auto* pane = qobject_cast<RichTextPane*>(control))
            pane->SetText(QString());
    }
}

void FieldCalculatorScreen::ShowListsUnchosen()
{
    for (DropDownBox* list : { ui_.cboTime, ui_.cboCloud_Cover }) {
        if (list != nullptr)
            list->ClearChoice();
    }
}

void FieldCalculatorScreen::GoHome(SelectorShown when)
{
    if (when == SelectorShown::BeforeClearing)
        screens::Show(form::kChooseSport);
    if (auto* selector = screens::Loaded<ChooseSportScreen>(form::kChooseSport))
        selector->ClearSelection();

    // The selector and the event safety screen stay open, and the document viewer refuses while
    // it is in use.
    closes::CloseSelfThen(FormName(), closes::kHome);

    if (when == SelectorShown::AfterClosing)
        screens::Show(form::kChooseSport);
}

} // namespace pyrelle
