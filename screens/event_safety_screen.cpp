#include "screens/event_safety_screen.h"

#include "models/assessment.h"
#include "models/hazard_banner.h"
#include "platform/controls.h"
#include "platform/hazard_banner.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/banner_content.h"
#include "screens/support/calculate_cycle.h"
#include "screens/support/calculation_log.h"
#include "screens/support/calculator_boxes.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"
#include "screens/support/pane_documents.h"

#include <QLineEdit>
#include <QPushButton>
#include <string>

namespace pyrelle {

namespace {
    // The two columns of points boxes.
    constexpr int kLeftPointsLeft = 4080;
    constexpr int kRightPointsLeft = 8760;
    constexpr int kPointsWidth = 375;
    // Lists and points boxes share the height of one line of the rows' font.
    constexpr int kRowHeight = 315;

    const FontSpec kRowFont { QStringLiteral("MS Sans Serif"), 8.25, true };
    const FontSpec kButtonFont { QStringLiteral("MS Sans Serif"), 9.75, true };

    QStringList ChoiceTexts(EventRiskFactor factor)
    {
        QStringList texts;
        for (const RiskChoice& choice : RiskChoices(factor))
            texts << TextFromEngine(choice.text);
        return texts;
    }
} // namespace

const std::vector<EventSafetyScreen::FactorRow>& EventSafetyScreen::FactorRows()
{
    using F = EventRiskFactor;
    const char* const pickTip = "Click the down arrow, then click best match.";
    const char* const dstTip = "DST = \"Daylight Saving Time\"";
    // In the order the screen numbers them; the air temperature is the alternative to the WBGT.
    static const std::vector<FactorRow> kRows {
        { F::WBGT, "WBGT", "1. Wet Bulb Globe Temperature", 200, 525, 3000, 480, 1095, Column::Left,
            &Controls::cbo_WBGT, &Controls::txt_WBGT, &Controls::cbo_Dry_Bulb,
            "Click on the down arrow to view choices.", pickTip },
        { F::DryBulb, "Dry_Bulb", "Ordinary Air Temperature*", 415, 988, 3000, 894, 1095,
            Column::Left, &Controls::cbo_Dry_Bulb, &Controls::txt_Dry_Bulb, &Controls::cbo_WBGT,
            "Click on the * button at the bottom of page for explanation.", pickTip },
        { F::Duration, "Duration", "2. Overall length of event (min)", 195, 1440, 2880, 1410, 1215,
            Column::Left, &Controls::cbo_Duration, &Controls::txt_Duration, nullptr, nullptr,
            nullptr },
        { F::Intensity, "Intensity", "3. Individual intensity during the event", 195, 1800, 720,
            2040, 3375, Column::Left, &Controls::cbo_Intensity, &Controls::txt_Intensity, nullptr,
            nullptr, nullptr },
        { F::Acclimatization, "Acclimatization", "4. Acclimatization of participants", 195, 2520,
            720, 2760, 3375, Column::Left, &Controls::cbo_Acclimatization,
            &Controls::txt_Acclimatization, nullptr, nullptr, nullptr },
        { F::Ability, "Ability", "5. Athletic ability of individuals", 195, 3240, 720, 3480, 3375,
            Column::Left, &Controls::cbo_Ability, &Controls::txt_Ability, nullptr, nullptr,
            nullptr },
        { F::Age, "Age", "6. Age of Participants", 4875, 270, 6960, 240, 1815, Column::Right,
            &Controls::cbo_Age, &Controls::txt_Age, nullptr, nullptr, nullptr },
        { F::Drinks, "Drinks", "7. Time Between Drinks (min)", 4875, 750, 7440, 720, 1335,
            Column::Right, &Controls::cbo_Drinks, &Controls::txt_Drinks, nullptr, nullptr,
            nullptr },
        { F::Time, "Time", "8. Time of event (DST)", 4875, 1230, 6960, 1200, 1815, Column::Right,
            &Controls::cbo_Time, &Controls::txt_Time, nullptr, dstTip, dstTip },
        { F::Surface, "Surface", "9. Surface type", 4875, 1710, 6360, 1680, 2415, Column::Right,
            &Controls::cbo_Surface, &Controls::txt_Surface, nullptr, nullptr, nullptr },
        { F::Venue, "Venue", "10. Venue", 4875, 2162, 5880, 2162, 2895, Column::Right,
            &Controls::cbo_Venue, &Controls::txt_Venue, nullptr, nullptr, nullptr },
        { F::Medical, "Medical", "11. Athletes' Other Risky Medical Conditions*", 4875, 2580, 5160,
            2808, 3615, Column::Right, &Controls::cbo_Medical, &Controls::txt_Medical, nullptr,
            "Click on the * button at the bottom of this page for details.", nullptr },
        { F::Other, "Other", "12. Other factors: Consider, but no points added.", 4875, 3240, 5160,
            3480, 3975, Column::Right, &Controls::cbo_Other, nullptr, nullptr, nullptr, nullptr },
    };
    return kRows;
}

void EventSafetyScreen::AddFactorRow(std::vector<ControlSpec>& table, const FactorRow& row)
{
    const QString name = QLatin1String(row.name);
    const QString caption = QLatin1String(row.caption);
    const auto tip
        = [](const char* text) { return text != nullptr ? QString::fromLatin1(text) : QString(); };

    table.push_back(
        ctl::Label(QStringLiteral("lbl_") + name, caption, { row.labelLeft, row.labelTop, 0, 0 })
            .AutoSize()
            .ToolTip(tip(row.labelTip)));
    // Starts with no entry selected and an empty text line; only picking an entry changes it.
    const QString listName = QStringLiteral("cbo_") + name;
    const Place listPlace { row.listLeft, row.listTop, row.listWidth, kRowHeight };
    table.push_back(ctl::DropDownCombo(listName, QString(), listPlace, ChoiceTexts(row.factor))
                        .ListKeys()
                        .ToolTip(tip(row.listTip))
                        .Accessible(caption)
                        .Into(ui_.*row.list));
    if (row.points == nullptr)
        return;
    const int left = row.column == Column::Left ? kLeftPointsLeft : kRightPointsLeft;
    table.push_back(
        ctl::TextBox(QStringLiteral("txt_") + name, { left, row.listTop, kPointsWidth, kRowHeight })
            .ReadOnly()
            .Centred()
            .Accessible(QStringLiteral("Risk Points: ") + caption)
            .Into(ui_.*row.points));
}

EventSafetyScreen::EventSafetyScreen()
    : Screen(form::kEventSafety)
{
    SetUpWindow(WindowSpec(QStringLiteral("Event Safety Calculator - Sports Medicine Australia "
                                          "(SA Branch) - Non-Desert Version*"),
        9375, 5925)
                    .Sizable()
                    .MinimizeButton()
                    .Font(kRowFont));

    std::vector<ControlSpec> table {
        ctl::Rectangle(QStringLiteral("Shape1"), { 120, 120, 9135, 3855 }),
        ctl::Label(
            QStringLiteral("lbl_Risk_Points"), QStringLiteral("Risk Points"), { 3840, 240, 0, 0 })
            .AutoSize(),
        ctl::Label(QStringLiteral("lbl_Or"), QStringLiteral("- OR -"), { 480, 765, 0, 0 })
            .AutoSize()
            .Foreground(QColor(128, 0, 0)),
    };
    for (const FactorRow& row : FactorRows())
        AddFactorRow(table, row);
    table.insert(table.end(),
        {
            ctl::RichText(QStringLiteral("txtGuidelines"), { 120, 4080, 9135, 1215 })
                .Accessible(QStringLiteral("Recommendation"))
                .Into(ui_.txtGuidelines),
            ctl::Button(QStringLiteral("cmd_Back_to_Directory"), QStringLiteral("Back"),
                { 120, 5456, 1455, 375 })
                .Font(kButtonFont)
                .Into(ui_.cmd_Back_to_Directory),
            ctl::Button(
                QStringLiteral("cmd_asterisk"), QStringLiteral("*"), { 1770, 5456, 495, 435 })
                .Font({ QStringLiteral("MS Sans Serif"), 18, true })
                .Into(ui_.cmd_asterisk),
            ctl::Button(
                QStringLiteral("cmd_Reset"), QStringLiteral("Reset"), { 2460, 5456, 855, 375 })
                .Font(kButtonFont)
                .Into(ui_.cmd_Reset),
            ctl::Button(QStringLiteral("cmd_SMA_Guidelines"),
                QStringLiteral("View Full SMA Guidelines"), { 3510, 5456, 3015, 375 })
                .Font(kButtonFont)
                .Into(ui_.cmd_SMA_Guidelines),
            ctl::Button(QStringLiteral("cmd_Calculate"), QStringLiteral("Calculate Total:"),
                { 6720, 5456, 1815, 375 })
                .Font(kButtonFont)
                .Background(QColor(255, 0, 0))
                .Into(ui_.cmd_Calculate),
            ctl::TextBox(QStringLiteral("txt_Total"), { 8520, 5456, 735, 375 })
                .ReadOnly()
                .Centred()
                .Font({ QStringLiteral("MS Sans Serif"), 12, true })
                .Accessible(QStringLiteral("Total"))
                .Into(ui_.txt_Total),
        });
    BuildControls(*this, table);
    // The button's caption is the mark it explains; its name says what it opens.
    ui_.cmd_asterisk->setAccessibleName(QStringLiteral("What the asterisks mean"));
    ui_.cmd_asterisk->setToolTip(QStringLiteral("What the asterisks mean"));

    // The screen reads no reading boxes: its points boxes are what the cycle watches.
    cycle_ = new CalculateCycle(*this, CalculatorBoxes(), [this](CalculateCycle&) { Calculate(); });
    cycle_->AlsoFades(*ui_.txt_Total);
    cycle_->AlsoFades(*ui_.txtGuidelines);
    for (const FactorRow& row : FactorRows()) {
        if (row.points == nullptr) // picking a reminder of factor 12 does nothing
            continue;
        connect(ui_.*row.list, &DropDownBox::Click, this, [this, &row] { ChooseEntry(row); });
        cycle_->AlsoWatches(*(ui_.*row.points));
    }
    connect(ui_.cmd_Calculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(ui_.cmd_Reset, &QPushButton::clicked, this, [this] { Reset(); });
    // Both explanations come back here through the viewer's Back.
    connect(ui_.cmd_asterisk, &QPushButton::clicked, this, [] {
        ReadMeViewerScreen::Open(
            { doc::kAsterisk, locator::kEventSafety, ViewerLinks::EventSafety });
    });
    connect(ui_.cmd_SMA_Guidelines, &QPushButton::clicked, this, [] {
        ReadMeViewerScreen::Open(
            { doc::kSmaGuidelines, locator::kEventSafety, ViewerLinks::EventSafety });
    });
    connect(ui_.cmd_Back_to_Directory, &QPushButton::clicked, this, [this] { Back(); });
}

void EventSafetyScreen::ChooseEntry(const FactorRow& row)
{
    DropDownBox* list = ui_.*row.list;
    const int index = list->ListIndex();
    if (index < 0)
        return;
    if (const std::optional<std::string> points
        = LookUpRiskPoints(row.factor, list->ItemText(index).toStdString()))
        (ui_.*row.points)->setText(QString::fromStdString(*points));
    // The first temperature row set is the one that counts; the other stays shut until Reset.
    if (row.disables != nullptr)
        (ui_.*row.disables)->setEnabled(false);
}

void EventSafetyScreen::Calculate()
{
    EventRiskPoints points;
    for (const FactorRow& row : FactorRows()) {
        if (row.points != nullptr)
            points.Set(row.factor, (ui_.*row.points)->text().toStdString());
    }
    if (const std::optional<std::string_view> missing = FirstMissingEventRiskFactor(points)) {
        cycle_->Refuse(std::string(*missing), RefusedReading::Readings);
        // The message names the first factor still to be chosen, in the screen's order: the user
        // lands on its list (of the two temperatures, the one still open).
        for (const FactorRow& row : FactorRows()) {
            DropDownBox* list = ui_.*row.list;
            if (row.points != nullptr && (ui_.*row.points)->text().isEmpty() && list->isEnabled()) {
                list->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    }

    const EventRiskResult result = ScoreEventRisk(points);
    // A medical condition forms no total, and one of an earlier calculation no longer belongs to
    // the choices on screen: the box is emptied then.
    ui_.txt_Total->setText(QString::fromStdString(result.totalText));
    LogAssessment(AssessEventRisk(ChoicesMade(), result));
    if (result.document)
        LoadPaneDocuments(*ui_.txtGuidelines, { *result.document });
    ShowBannerContent(cycle_->Banner(), EventRiskBanner(result));
    cycle_->ClearOutOfDate();
    cycle_->Banner().Announce();
}

std::vector<EventRiskChoiceMade> EventSafetyScreen::ChoicesMade() const
{
    std::vector<EventRiskChoiceMade> chosen;
    for (const FactorRow& row : FactorRows()) {
        const DropDownBox* list = ui_.*row.list;
        if (const int index = list->ListIndex(); index >= 0 && row.points != nullptr)
            chosen.push_back({ row.factor, list->ItemText(index).toStdString() });
    }
    return chosen;
}

void EventSafetyScreen::Reset()
{
    ui_.cbo_WBGT->setEnabled(true);
    ui_.cbo_Dry_Bulb->setEnabled(true);
    for (const FactorRow& row : FactorRows()) {
        if (row.points != nullptr)
            (ui_.*row.points)->clear();
    }
    ui_.txt_Total->clear();
    ui_.txtGuidelines->SetText(QString());
    for (const FactorRow& row : FactorRows())
        (ui_.*row.list)->SetText(QString());
    cycle_->Clear();
}

void EventSafetyScreen::Back() { screens::Close(FormName()); }

} // namespace pyrelle
