#include "screens/support/calculate_cycle.h"

#include "models/hazard_banner.h"
#include "platform/controls.h"
#include "platform/hazard_banner.h"
#include "platform/screen.h"
#include "platform/screen_registry.h"
#include "platform/services.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/banner_content.h"
#include "screens/support/calculation_log.h"
#include "screens/support/close_lists.h"
#include "screens/support/form_names.h"

#include <QAbstractScrollArea>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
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
    connect(&box, &QLineEdit::textChanged, this, [this] { MarkOutOfDate(); });
}

void CalculateCycle::MarkOutOfDate()
{
    if (outOfDate_ || banner_->IsEmpty())
        return;
    outOfDate_ = true;
    const QString mark = TextFromEngine(kOutOfDateMark);
    banner_->MarkOutOfDate(mark);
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

void CalculateCycle::ShowResults(const Assessment& assessment)
{
    boxes_.Show(assessment.results);
    ClearOutOfDate();
    ShowBannerContent(*banner_, assessment.banner);
    banner_->Announce();
    LogAssessment(assessment);
}

void CalculateCycle::Clear()
{
    ClearOutOfDate();
    banner_->Clear();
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
