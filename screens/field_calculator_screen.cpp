#include "screens/field_calculator_screen.h"

#include "models/hazard_banner.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/hazard_banner.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "screens/choose_sport_screen.h"
#include "screens/support/banner_content.h"
#include "screens/support/close_lists.h"
#include "screens/support/form_names.h"
#include "screens/support/pane_documents.h"

#include <QGraphicsOpacityEffect>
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

void FieldCalculatorScreen::BindBoxes(BoxBindings bindings)
{
    boxes_ = CalculatorBoxes(
        *this, std::move(bindings), FieldRequiredInputs(source_), FieldResultsOf(source_));
}

void FieldCalculatorScreen::ConnectCommonHandlers()
{
    connect(ui_.cboCloud_Cover, &DropDownBox::Click, this,
        [this] { WriteListChoice(*ui_.cboCloud_Cover, *ui_.txtSky, ListValue::Sky); });
    if (ui_.cboTime != nullptr)
        connect(ui_.cboTime, &DropDownBox::Click, this,
            [this] { WriteListChoice(*ui_.cboTime, *ui_.txtTime, ListValue::Time); });
    RichTextPane* pane = ui_.txtGuidelines;
    connect(pane, &RichTextPane::Changed, this, [pane] { ApplyGuidanceIndentRule(*pane); });
    connect(ui_.cmdCalculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(ui_.cmdReset, &QPushButton::clicked, this, [this] {
        Reset();
        // Reset empties the results and the pane; nothing is left to call current or stale.
        ClearOutOfDate();
        banner_->Clear();
    });
    connect(ui_.cmdHome, &QPushButton::clicked, this, [this] { Home(); });
    // The small box stands in the pane's area; beneath the pane it never hides the document.
    ui_.txtTestSelectGuideline->stackUnder(pane);
    // The sport box above it is read-only: a fresh screen takes typing in the first reading.
    ui_.txtTempDB_C->setFocus();

    banner_ = AddBannerBeneath(*this);
    // Any change to what a Calculate reads leaves the results shown without their reading: a
    // typed reading, a list's value, the sport set by the selector.
    for (const auto& [input, box] : boxes_.Bindings().reads) {
        connect(box, &QLineEdit::textChanged, this, [this] { MarkOutOfDate(); });
        if (!box->isReadOnly())
            connect(box, &QLineEdit::returnPressed, this, [this] { Calculate(); });
    }
    connect(ui_.txtSportName, &QLineEdit::textChanged, this, [this] { MarkOutOfDate(); });
}

void FieldCalculatorScreen::MarkOutOfDate()
{
    if (outOfDate_ || banner_ == nullptr || banner_->IsEmpty())
        return;
    outOfDate_ = true;
    const QString mark = TextFromEngine(kOutOfDateMark);
    banner_->MarkOutOfDate(mark);
    // The numbers and the document stay readable, faded, and say why to a screen reader.
    std::vector<QWidget*> stale { ui_.txtGuidelines };
    for (const auto& [result, box] : boxes_.Bindings().shows)
        if (!box->isHidden())
            stale.push_back(box);
    for (QWidget* control : stale) {
        auto* fade = new QGraphicsOpacityEffect(control);
        fade->setOpacity(0.45);
        control->setGraphicsEffect(fade);
        control->setAccessibleDescription(mark);
    }
}

void FieldCalculatorScreen::ClearOutOfDate()
{
    if (!outOfDate_)
        return;
    outOfDate_ = false;
    std::vector<QWidget*> stale { ui_.txtGuidelines };
    for (const auto& [result, box] : boxes_.Bindings().shows)
        stale.push_back(box);
    for (QWidget* control : stale) {
        control->setGraphicsEffect(nullptr);
        control->setAccessibleDescription(QString());
    }
}

std::optional<FieldCalculation> FieldCalculatorScreen::CheckAndCalculate()
{
    FieldReading reading = boxes_.Reading();
    reading.sport = SportNamed(ui_.txtSportName->text().toStdString());

    // A refused Calculate leaves the earlier results on screen, marked as not of these readings.
    if (const std::optional<std::string_view> missing = FirstMissingFieldInput(source_, reading)) {
        MarkOutOfDate();
        ShowMessage(TextFromEngine(*missing));
        return std::nullopt;
    }
    Outcome<FieldCalculation> outcome = CalculateField(source_, reading);
    if (!outcome) {
        MarkOutOfDate();
        ShowMessage(QString::fromStdString(outcome.Refusal()));
        return std::nullopt;
    }
    calculated_ = reading;
    return outcome.Value();
}

void FieldCalculatorScreen::WriteResults(const FieldCalculation& calculation)
{
    boxes_.Show(ShownTexts(calculation));
    ClearOutOfDate();
    ShowBannerContent(*banner_, FieldBanner(calculation, calculated_));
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
    banner_->Announce();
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
