#include "platform/accessibility.h"

#include "platform/controls.h"
#include "platform/emblem.h"
#include "platform/screen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QList>

namespace pyrelle {

namespace {
    // A screen's window: its caption is its name.
    class ScreenAccessible : public QAccessibleWidget {
    public:
        explicit ScreenAccessible(QWidget* screen)
            : QAccessibleWidget(screen, QAccessible::Window)
        {
        }
    };

    // Decoration: no name, and invisible to a screen reader.
    class DecorationAccessible : public QAccessibleWidget {
    public:
        explicit DecorationAccessible(QWidget* picture)
            : QAccessibleWidget(picture, QAccessible::Graphic)
        {
        }
        QString text(QAccessible::Text) const override { return {}; }
        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.invisible = true;
            return state;
        }
    };

    QAccessibleInterface* MakeInterface(const QString& className, QObject* object)
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr)
            return nullptr;
        if (className == QLatin1String(Screen::staticMetaObject.className()))
            return new ScreenAccessible(widget);
        if (className == QLatin1String(EmblemPicture::staticMetaObject.className()))
            return new DecorationAccessible(widget);
        return nullptr;
    }

    // A caption that only marks a required field ("*") asks for nothing.
    bool AsksSomething(const QLabel& label)
    {
        QString caption = label.text().simplified();
        caption.remove(QLatin1Char('*'));
        return !caption.trimmed().isEmpty();
    }

    // The label of `control` among `labels`: on the control's row (their vertical middles within
    // half the taller one's height) and to its left, the nearest one.
    QLabel* LabelOnRow(const QWidget& control, const QList<QLabel*>& labels)
    {
        QLabel* best = nullptr;
        const QRect box = control.geometry();
        for (QLabel* label : labels) {
            const QRect area = label->geometry();
            const int tolerance = std::max(area.height(), box.height()) / 2;
            if (std::abs(area.center().y() - box.center().y()) > tolerance
                || area.left() >= box.left() || area.right() > box.left() + 4)
                continue;
            if (best == nullptr || area.right() > best->geometry().right())
                best = label;
        }
        return best;
    }

    // The label above a frame: ending at or above its top, overlapping it across, the nearest.
    QLabel* LabelAbove(const QWidget& frame, const QList<QLabel*>& labels)
    {
        QLabel* best = nullptr;
        const QRect box = frame.geometry();
        for (QLabel* label : labels) {
            const QRect area = label->geometry();
            if (area.bottom() > box.top() + 4 || area.right() < box.left()
                || area.left() > box.right())
                continue;
            if (best == nullptr || area.bottom() > best->geometry().bottom())
                best = label;
        }
        return best;
    }

    bool IsInput(const QWidget& control)
    {
        return qobject_cast<const QLineEdit*>(&control) != nullptr
            || qobject_cast<const DropDownBox*>(&control) != nullptr
            || qobject_cast<const MultiLineBox*>(&control) != nullptr;
    }

    void RelateChildren(QWidget& parent)
    {
        QList<QLabel*> labels;
        QList<QWidget*> inputs;
        QList<FramePanel*> frames;
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Hidden boxes are the screens' working values; nobody reads them.
            if (widget == nullptr || widget->isHidden() || widget->isWindow())
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget);
                label != nullptr && AsksSomething(*label))
                labels.append(label);
            else if (IsInput(*widget))
                inputs.append(widget);
            else if (auto* frame = qobject_cast<FramePanel*>(widget))
                frames.append(frame);
        }

        for (QWidget* input : inputs) {
            if (QLabel* label = LabelOnRow(*input, labels); label != nullptr && !label->buddy()) {
                label->setBuddy(input);
                continue;
            }
            // On Linux a list is named by the entry it shows; its question needs a label.
            auto* list = qobject_cast<DropDownBox*>(input);
            const QString question = input->accessibleName();
            if (list == nullptr || question.isEmpty() || question == input->objectName())
                continue;
            auto* label = new QLabel(question, &parent);
            label->setObjectName(input->objectName() + QStringLiteral("_question"));
            label->setTextFormat(Qt::PlainText);
            label->hide();
            label->setBuddy(input);
        }

        for (FramePanel* frame : frames) {
            if (frame->title().isEmpty() && frame->accessibleName().isEmpty()
                && frame->findChild<OptionButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (QLabel* label = LabelAbove(*frame, labels))
                    frame->setAccessibleName(label->text().simplified());
            }
            RelateChildren(*frame);
        }
    }
} // namespace

void InstallAccessibleInterfaces()
{
    static const bool kInstalled = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    Q_UNUSED(kInstalled);
}

void RelateLabels(QWidget& screen) { RelateChildren(screen); }

} // namespace pyrelle
