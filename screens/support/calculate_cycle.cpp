#include "screens/support/calculate_cycle.h"

#include "models/all_sports.h"
#include "models/hazard_banner.h"
#include "models/results_in_unit.h"
#include "models/temperature_units.h"
#include "models/vocabulary.h"
#include "platform/controls.h"
#include "platform/hazard_banner.h"
#include "platform/screen.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "screens/all_sports_dialog.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/banner_content.h"
#include "screens/support/calculation_log.h"
#include "screens/support/close_lists.h"
#include "screens/support/form_names.h"
#include "screens/support/temperature_setting.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTransform>
#include <utility>

namespace pyrelle {

namespace {
    // Faded enough to read as not current, not so far that the numbers cannot be read.
    constexpr int kWashAlpha = 140;

    // Washes what a control draws toward white. The control stays opaque: a plain opacity would
    // let a box stacked beneath the guidance pane show through its text.
    class StaleWash : public QGraphicsEffect {
    public:
        using QGraphicsEffect::QGraphicsEffect;

    protected:
        void draw(QPainter* painter) override
        {
            QPoint offset;
            QPixmap washed = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
            if (washed.isNull())
                return;
            {
                QPainter wash(&washed);
                // Only where the control drew: a rounded box keeps its corners clear.
                wash.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                wash.fillRect(washed.rect(), QColor(255, 255, 255, kWashAlpha));
            }
            painter->save();
            painter->setWorldTransform(QTransform());
            painter->drawPixmap(offset, washed);
            painter->restore();
        }
    };
} // namespace

QWidget* StalePaintedPart(QWidget& control)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&control))
        return area->viewport();
    return &control;
}

HazardBannerContent AcsmRowOf(double wbgtC, const FieldReading& reading)
{
    return AcsmBanner(wbgtC, ReadingWarnings(reading));
}

CalculateCycle::CalculateCycle(Screen& screen, CalculatorBoxes boxes, Calculation calculate)
    : QObject(&screen)
    , screen_(screen)
    , boxes_(std::move(boxes))
    , banner_(AddBannerBeneath(screen))
    , calculate_(std::move(calculate))
{
    for (const auto& [input, box] : boxes_.Bindings().reads) {
        Watch(*box);
        if (!box->isReadOnly())
            box->installEventFilter(this);
    }
}

bool CalculateCycle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            calculate_(*this);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CalculateCycle::AlsoFades(QWidget& control) { alsoFaded_.push_back(&control); }

void CalculateCycle::AlsoWatches(QLineEdit& box) { Watch(box); }

void CalculateCycle::AlsoReads(QLineEdit& box)
{
    Watch(box);
    box.installEventFilter(this);
}

void CalculateCycle::ChosenFrom(QLineEdit& box, DropDownBox& list, ListValue value)
{
    lists_[&box] = &list;
    boxes_.ChosenFrom(box, list);
    connect(&list, &DropDownBox::Click, this,
        [&list, &box, value] { WriteListChoice(list, box, value); });
}

void CalculateCycle::Watch(QLineEdit& box)
{
    connect(&box, &QLineEdit::textChanged, this, [this] {
        if (!converting_)
            MarkOutOfDate();
    });
}

void CalculateCycle::MarkOutOfDate()
{
    if (outOfDate_ || banner_->IsEmpty())
        return;
    outOfDate_ = true;
    const QString mark = TextFromEngine(kOutOfDateMark);
    banner_->MarkOutOfDate(mark);
    UpdateUnitRow();
    // The numbers (and the document) stay readable, faded, and say why to a screen reader. A
    // hidden working box is no result the user sees.
    std::vector<QWidget*> stale = alsoFaded_;
    for (const auto& [result, box] : boxes_.Bindings().shows)
        if (!box->isHidden())
            stale.push_back(box);
    for (QWidget* control : stale) {
        QWidget* painted = StalePaintedPart(*control);
        painted->setGraphicsEffect(new StaleWash(painted));
        control->setAccessibleDescription(mark);
    }
}

void CalculateCycle::ClearOutOfDate()
{
    if (!outOfDate_)
        return;
    outOfDate_ = false;
    std::vector<QWidget*> stale = alsoFaded_;
    for (const auto& [result, box] : boxes_.Bindings().shows)
        stale.push_back(box);
    for (QWidget* control : stale) {
        StalePaintedPart(*control)->setGraphicsEffect(nullptr);
        control->setAccessibleDescription(QString());
    }
}

QWidget* CalculateCycle::FocusTarget(RefusedReading blamed) const
{
    for (const auto& [input, box] : boxes_.Bindings().reads) {
        if (BlamedReadingOf(input) != blamed)
            continue;
        const auto list = lists_.find(box);
        if (list != lists_.end())
            return list->second;
        return box;
    }
    return nullptr;
}

void CalculateCycle::Refuse(const std::string& message, RefusedReading blamed)
{
    MarkOutOfDate();
    ShowMessage(QString::fromStdString(message));
    // After the box is closed the user lands where the reading is mended, not on Calculate.
    if (QWidget* target = FocusTarget(blamed))
        target->setFocus(Qt::OtherFocusReason);
}

void CalculateCycle::Render(const Assessment& assessment)
{
    shown_ = assessment;
    boxes_.Show(ResultsShownIn(assessment.results, boxes_.Unit()));
    ClearOutOfDate();
    ShowBannerInUnit();
    UpdateUnitRow();
}

void CalculateCycle::ShowBannerInUnit()
{
    if (!shown_)
        return;
    HazardBannerContent content = shown_->banner;
    for (std::string& line : content.lines)
        line = TextInUnit(line, boxes_.Unit());
    ShowBannerContent(*banner_, content);
}

void CalculateCycle::ShowResults(const Assessment& assessment)
{
    Render(assessment);
    banner_->Announce();
    LogAssessment(assessment);
}

void CalculateCycle::Clear()
{
    ClearOutOfDate();
    banner_->Clear();
    shown_.reset();
    UpdateUnitRow();
}

void CalculateCycle::Reset()
{
    Clear();
    for (const auto& [input, box] : boxes_.Bindings().reads)
        box->clear();
    for (const auto& [result, box] : boxes_.Bindings().shows)
        if (!box->isHidden())
            box->clear();
    for (const auto& [box, list] : lists_)
        list->ClearChoice();
}

void CalculateCycle::RunButtons(
    const CalculatorButtons& buttons, const QString& document, const QString& locator)
{
    connect(buttons.calculate, &QPushButton::clicked, this, [this] { calculate_(*this); });
    connect(buttons.reset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(buttons.readMe, &QPushButton::clicked, this, [this, document, locator] {
        // The viewer's Back opens this screen again, fresh. A document that cannot be shown
        // opens no viewer, and the screen stays as it is.
        if (ReadMeViewerScreen::Open({ document, locator, ViewerLinks::None }) != nullptr)
            screens::Close(screen_.FormName());
    });
    connect(buttons.back, &QPushButton::clicked, this, [this] {
        screens::Show(form::kDirectory);
        closes::CloseSelfThen(screen_.FormName(), closes::kBackToDirectory);
    });
}

} // namespace pyrelle

namespace pyrelle {

namespace {
    // The row's height and the room around it, as the banner's.
    constexpr int kRowLines = 2;
} // namespace

void CalculateCycle::FollowTemperatureUnit(bool withAllSports)
{
    followsUnit_ = true;
    // The row beneath the banner; the window grows to hold it.
    auto* row = new QWidget(&screen_);
    row->setObjectName(QStringLiteral("unitRow"));
    auto* caption = new QLabel(QStringLiteral("&Temperatures in"), row);
    caption->setObjectName(QStringLiteral("lblUnit"));
    unitList_ = new QComboBox(row);
    unitList_->setObjectName(QStringLiteral("cboUnit"));
    unitList_->addItem(TextFromEngine(UnitSymbol(TemperatureUnit::Celsius)));
    unitList_->addItem(TextFromEngine(UnitSymbol(TemperatureUnit::Fahrenheit)));
    unitList_->setAccessibleName(QStringLiteral("Temperature unit"));
    unitList_->setAccessibleDescription(
        QStringLiteral("The unit temperatures are typed and shown in, on every calculator"));
    caption->setBuddy(unitList_);
    headline_ = new QLabel(row);
    headline_->setObjectName(QStringLiteral("lblBothUnits"));
    headline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headline_->setWordWrap(true);
    headline_->setAccessibleName(QStringLiteral("Result in both units"));
    if (withAllSports) {
        allSports_ = new QPushButton(QStringLiteral("&All sports…"), row);
        allSports_->setObjectName(QStringLiteral("cmdAllSports"));
        allSports_->setAccessibleName(QStringLiteral("Every sport at this reading"));
        allSports_->setAutoDefault(false);
        connect(allSports_, &QPushButton::clicked, this, [this] { OpenAllSports(); });
    }

    const QRect spacing = TwipsRect(0, 0, 240, 120, &screen_);
    const int height = caption->fontMetrics().lineSpacing() * kRowLines;
    const QRect bannerPlace = banner_->geometry();
    row->setGeometry(bannerPlace.left(), bannerPlace.bottom() + 1 + spacing.height(),
        bannerPlace.width(), height);
    int left = 0;
    for (QWidget* part : std::initializer_list<QWidget*> { caption, unitList_ }) {
        const int width = part->sizeHint().width();
        part->setGeometry(left, 0, width, height);
        left += width + spacing.width() / 2;
    }
    int right = bannerPlace.width();
    if (allSports_ != nullptr) {
        const int width = allSports_->sizeHint().width();
        right -= width;
        allSports_->setGeometry(right, 0, width, height);
    }
    headline_->setGeometry(left + spacing.width() / 2, 0, right - left - spacing.width(), height);
    const QSize before = screen_.size();
    const QSize after(before.width(), before.height() + spacing.height() + height);
    if (screen_.minimumSize() == screen_.maximumSize())
        screen_.setFixedSize(after);
    else
        screen_.resize(after);
    row->show();

    // Keyboard order: the row after the last control the screen had, as it stands beneath them.
    ApplyUnit(TemperatureSetting::Instance().Unit());
    connect(unitList_, qOverload<int>(&QComboBox::activated), this, [](int index) {
        TemperatureSetting::Instance().SetUnit(
            index == 1 ? TemperatureUnit::Fahrenheit : TemperatureUnit::Celsius);
    });
    connect(&TemperatureSetting::Instance(), &TemperatureSetting::Changed, this,
        [this](TemperatureUnit unit) { ApplyUnit(unit); });
    UpdateUnitRow();
}

void CalculateCycle::ApplyUnit(TemperatureUnit unit)
{
    const TemperatureUnit before = boxes_.Unit();
    boxes_.SetUnit(unit);
    {
        const QSignalBlocker quiet(unitList_);
        unitList_->setCurrentIndex(unit == TemperatureUnit::Fahrenheit ? 1 : 0);
    }
    // Captions and accessible names as written for °C, in the unit.
    for (QLabel* label : screen_.findChildren<QLabel*>()) {
        if (label == banner_ || label == headline_)
            continue;
        auto kept = celsiusCaptions_.find(label);
        if (kept == celsiusCaptions_.end()) {
            if (!label->text().contains(QStringLiteral("°C")))
                continue;
            kept = celsiusCaptions_.emplace(label, label->text()).first;
        }
        label->setText(TextFromEngine(CaptionInUnit(kept->second.toStdString(), unit)));
    }
    for (QLineEdit* box : screen_.findChildren<QLineEdit*>()) {
        auto kept = celsiusNames_.find(box);
        if (kept == celsiusNames_.end()) {
            if (!box->accessibleName().contains(QStringLiteral("°C")))
                continue;
            kept = celsiusNames_.emplace(box, box->accessibleName()).first;
        }
        box->setAccessibleName(TextFromEngine(CaptionInUnit(kept->second.toStdString(), unit)));
    }
    // What is typed goes over into the new unit. A reading that reads back as the same °C keeps
    // the results it gave; one that cannot be written so in two decimals marks them out of date.
    if (unit != before) {
        for (const auto& [input, box] : boxes_.Bindings().reads) {
            const QString text = box->text().trimmed();
            if (!TemperatureKindOf(input) || text.isEmpty())
                continue;
            const double celsius = ReadingInCelsius(ParseLenient(text.toStdString()), before);
            const QString converted
                = TextFromEngine(FormatPlain(RoundHalfEven(CelsiusIn(celsius, unit), 2)));
            const bool same
                = ReadingInCelsius(ParseLenient(converted.toStdString()), unit) == celsius;
            converting_ = same;
            box->setText(converted);
            converting_ = false;
            keptAsTyped_.erase(box);
        }
        if (shown_ && !outOfDate_) {
            boxes_.Show(ResultsShownIn(shown_->results, unit));
            ShowBannerInUnit();
        }
    }
    UpdateUnitRow();
}

void CalculateCycle::UpdateUnitRow()
{
    if (!followsUnit_)
        return;
    const QString headline
        = shown_ ? TextFromEngine(HeadlineInBothUnits(*shown_, boxes_.Unit())) : QString();
    headline_->setText(headline);
    // Results no longer of the readings on screen: the headline greys with them.
    headline_->setEnabled(!outOfDate_);
    headline_->setAccessibleDescription(outOfDate_ ? TextFromEngine(kOutOfDateMark) : QString());
    headline_->setAccessibleName(
        headline.isEmpty() ? QStringLiteral("Result in both units") : headline);
    if (allSports_ != nullptr)
        allSports_->setEnabled(shown_.has_value() && !outOfDate_ && AllSportsAt(*shown_));
}

bool CalculateCycle::ConfirmTemperatures()
{
    for (const auto& [input, box] : boxes_.Bindings().reads) {
        const std::optional<TemperatureKind> kind = TemperatureKindOf(input);
        const QString text = box->text().trimmed();
        if (!kind || text.isEmpty() || box->isReadOnly())
            continue;
        const auto kept = keptAsTyped_.find(box);
        if (kept != keptAsTyped_.end() && kept->second == text)
            continue;
        const std::optional<ScaleQuestion> question = ScaleQuestionFor(
            *kind, ParseLenient(text.toStdString()), text.toStdString(), boxes_.Unit());
        if (!question)
            continue;
        switch (AskScaleQuestion(&screen_, *question)) {
        case ScaleAnswer::Meant:
            box->setText(TextFromEngine(question->meantInBoxScale));
            break;
        case ScaleAnswer::AsTyped:
            keptAsTyped_[box] = text;
            break;
        case ScaleAnswer::Cancelled:
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

AllSportsDialog* CalculateCycle::OpenAllSports()
{
    if (!shown_)
        return nullptr;
    const std::optional<std::vector<SportAtReading>> rows = AllSportsAt(*shown_);
    if (!rows)
        return nullptr;
    auto* dialog = new AllSportsDialog(*rows,
        TextFromEngine(HeadlineInBothUnits(*shown_, boxes_.Unit())), boxes_.Unit(), &screen_);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

} // namespace pyrelle
