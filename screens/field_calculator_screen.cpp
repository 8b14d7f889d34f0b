#include "screens/field_calculator_screen.h"

#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/rich_text_pane.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/choose_sport_screen.h"
#include "screens/form_names.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtDebug>

namespace pyrelle {

namespace {
    QString FromView(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    std::string TextOf(const QLineEdit* box)
    {
        return box != nullptr ? box->text().toStdString() : std::string();
    }
} // namespace

QStringList SkyConditionNames()
{
    QStringList names;
    for (const SkyConditionEntry& entry : kSkyConditions)
        names << FromView(entry.name);
    return names;
}

QStringList TimeOfDayNames()
{
    QStringList names;
    for (const TimeOfDayEntry& entry : kTimesOfDay)
        names << FromView(entry.name);
    return names;
}

FieldCalculatorScreen::FieldCalculatorScreen(const QString& formName, WeatherSource source)
    : Screen(formName)
    , source_(source)
{
}

void FieldCalculatorScreen::ConnectCommonHandlers(const QString& resetButton)
{
    if (auto* sky = Control<DropDownBox>(QStringLiteral("cboCloud_Cover")))
        connect(sky, &DropDownBox::Click, this, [this] {
            ChooseFromList(QStringLiteral("cboCloud_Cover"), QStringLiteral("txtSky"), false);
        });
    if (auto* time = Control<DropDownBox>(QStringLiteral("cboTime")))
        connect(time, &DropDownBox::Click, this,
            [this] { ChooseFromList(QStringLiteral("cboTime"), QStringLiteral("txtTime"), true); });
    if (RichTextPane* pane = GuidancePane())
        connect(pane, &RichTextPane::Changed, this, [pane] { ApplyGuidanceIndentRule(*pane); });
    if (auto* button = Control<QPushButton>(QStringLiteral("cmdCalculate")))
        connect(button, &QPushButton::clicked, this, [this] { Calculate(); });
    if (auto* button = Control<QPushButton>(resetButton))
        connect(button, &QPushButton::clicked, this, [this] { Reset(); });
    if (auto* button = Control<QPushButton>(QStringLiteral("cmdHome")))
        connect(button, &QPushButton::clicked, this, [this] { Home(); });
    // The sport box above it is read-only: a fresh screen takes typing in the first reading.
    if (QLineEdit* dryBulb = Box(QStringLiteral("txtTempDB_C")))
        dryBulb->setFocus();
}

void FieldCalculatorScreen::ChooseFromList(
    const QString& listName, const QString& boxName, bool time)
{
    auto* list = Control<DropDownBox>(listName);
    QLineEdit* box = Box(boxName);
    if (list == nullptr || box == nullptr || list->ListIndex() < 0)
        return;
    const std::string entry = list->ItemText(list->ListIndex()).toStdString();
    // An entry that is no hour or cloud cover (the "Cloud Cover" prompt) leaves the box as it is.
    const std::optional<std::string> value = time ? TimeBoxText(entry) : SkyBoxText(entry);
    if (value)
        box->setText(QString::fromStdString(*value));
}

std::optional<FieldCalculation> FieldCalculatorScreen::CheckAndCalculate()
{
    FieldReading reading;
    reading.dryBulbC = TextOf(Box(QStringLiteral("txtTempDB_C")));
    reading.wetBulbC = TextOf(Box(QStringLiteral("txtTempWB_C")));
    reading.relHumidity = TextOf(Box(QStringLiteral("txtRH")));
    reading.time = TextOf(Box(QStringLiteral("txtTime")));
    reading.sky = TextOf(Box(QStringLiteral("txtSky")));
    reading.sport = TextOf(Box(QStringLiteral("txtSportName")));

    if (const std::optional<std::string_view> missing = FirstMissingFieldInput(source_, reading)) {
        ShowMessage(FromView(*missing));
        return std::nullopt;
    }
    Outcome<FieldCalculation> outcome = CalculateField(source_, reading);
    if (!outcome) {
        ShowMessage(QString::fromStdString(outcome.refusal()));
        return std::nullopt;
    }
    return outcome.value();
}

void FieldCalculatorScreen::WriteResults(const FieldCalculation& calculation)
{
    for (const BoxText& written : calculation.written) {
        if (QLineEdit* box = Box(FromView(written.box)))
            box->setText(QString::fromStdString(written.text));
        else
            qWarning() << FormName() << "has no box" << FromView(written.box);
    }
}

void FieldCalculatorScreen::LoadGuidance(const std::vector<std::string>& documentNames)
{
    RichTextPane* pane = GuidancePane();
    if (pane == nullptr)
        return;
    for (const std::string& name : documentNames) {
        const QString path = DocumentPath(QString::fromStdString(name));
        const rtf::ReadStatus status = pane->LoadFile(path, RichTextPane::OnFailure::Silent);
        if (status == rtf::ReadStatus::NotRtf || status == rtf::ReadStatus::Unreadable) {
            pane->SetText(QString());
            ShowMessage(DocumentNotOpenedMessage(path));
        }
    }
}

void FieldCalculatorScreen::RevealTestSelectGuideline()
{
    QWidget* box = Control<QWidget>(QStringLiteral("txtTestSelectGuideline"));
    if (box == nullptr)
        return;
    box->setVisible(true);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->clear();
        line->setReadOnly(true);
    } else if (auto* multi = qobject_cast<MultiLineBox*>(box)) {
        multi->setText(QString());
        multi->setReadOnly(true);
    }
}

void FieldCalculatorScreen::FocusAfterCalculate()
{
    auto* calculate = Control<QPushButton>(QStringLiteral("cmdCalculate"));
    if (calculate != nullptr)
        calculate->setFocus();
    if (RichTextPane* pane = GuidancePane())
        pane->setFocus();
    if (calculate != nullptr)
        calculate->setFocus();
}

void FieldCalculatorScreen::EmptyBoxes(const QStringList& names)
{
    for (const QString& name : names) {
        QWidget* control = Control<QWidget>(name);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->clear();
        else if (auto* multi = qobject_cast<MultiLineBox*>(control))
            multi->setText(QString());
        else if (auto* pane = qobject_cast<RichTextPane*>(control))
            pane->SetText(QString());
        else
            qWarning() << FormName() << "has no box" << name;
    }
}

void FieldCalculatorScreen::GoHome(SelectorShown when)
{
    if (when == SelectorShown::BeforeClearing)
        Screens::Show(form::kChooseSport);
    if (auto* selector = Screens::Loaded<ChooseSportScreen>(form::kChooseSport))
        selector->ClearSelection();

    // This screen first, then the rest; the selector and the event safety screen stay open, and
    // the document viewer refuses while it is in use.
    static const QStringList kHomeCloses { form::kMannix, form::kSlingPsychrometer,
        form::kAirportData, form::kAirportHICalc, form::kDirectory, form::kDPtoWBGT,
        form::kHeatIndex, form::kAbout, form::kSplash, form::kReadMeViewer };
    QStringList closes { FormName() };
    for (const QString& name : kHomeCloses) {
        if (name != FormName())
            closes << name;
    }
    Screens::CloseEach(closes);

    if (when == SelectorShown::AfterClosing)
        Screens::Show(form::kChooseSport);
}

RichTextPane* FieldCalculatorScreen::GuidancePane() const
{
    return Control<RichTextPane>(QStringLiteral("txtGuidelines"));
}

QLineEdit* FieldCalculatorScreen::Box(const QString& name) const
{
    return Control<QLineEdit>(name);
}

} // namespace pyrelle
