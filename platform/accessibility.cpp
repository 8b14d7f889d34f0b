#include "platform/accessibility.h"

#include "platform/controls.h"
#include "platform/emblem.h"
#include "platform/screen.h"

#include "platform/rich_text_pane.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <utility>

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

    // A document pane: a read-only document a screen reader moves through by character, word,
    // line (as laid out on screen) or paragraph, with the caret and selection of the pane.
    // Offsets are positions in the pane's document; each paragraph break counts one.
    class DocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
    public:
        explicit DocumentAccessible(QTextEdit* pane)
            : QAccessibleWidget(pane, QAccessible::Document)
        {
        }

        void* interface_cast(QAccessible::InterfaceType type) override
        {
            if (type == QAccessible::TextInterface)
                return static_cast<QAccessibleTextInterface*>(this);
            return QAccessibleWidget::interface_cast(type);
        }

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.readOnly = true;
            state.editable = false;
            state.multiLine = true;
            state.selectableText = true;
            return state;
        }

        QString text(QAccessible::Text kind) const override
        {
            if (kind == QAccessible::Value)
                return PlainText();
            return QAccessibleWidget::text(kind);
        }

        // --- Selection and caret: the pane's own.
        void selection(int selectionIndex, int* startOffset, int* endOffset) const override
        {
            *startOffset = 0;
            *endOffset = 0;
            const QTextCursor cursor = Pane().textCursor();
            if (selectionIndex == 0 && cursor.hasSelection()) {
                *startOffset = cursor.selectionStart();
                *endOffset = cursor.selectionEnd();
            }
        }
        int selectionCount() const override { return Pane().textCursor().hasSelection() ? 1 : 0; }
        void addSelection(int startOffset, int endOffset) override
        {
            setSelection(0, startOffset, endOffset);
        }
        void removeSelection(int selectionIndex) override
        {
            if (selectionIndex != 0)
                return;
            QTextCursor cursor = Pane().textCursor();
            cursor.clearSelection();
            Pane().setTextCursor(cursor);
        }
        void setSelection(int selectionIndex, int startOffset, int endOffset) override
        {
            if (selectionIndex != 0)
                return;
            QTextCursor cursor = Pane().textCursor();
            cursor.setPosition(Clamped(startOffset));
            cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
            Pane().setTextCursor(cursor);
        }
        int cursorPosition() const override { return Pane().textCursor().position(); }
        void setCursorPosition(int position) override
        {
            QTextCursor cursor = Pane().textCursor();
            cursor.setPosition(Clamped(position));
            Pane().setTextCursor(cursor);
        }

        // --- Text.
        // An end of -1 is the end of the text, as screen readers ask for it all.
        QString text(int startOffset, int endOffset) const override
        {
            const int start = Clamped(startOffset);
            const int end = endOffset < 0 ? characterCount() : Clamped(endOffset);
            return PlainText().mid(start, std::max(0, end - start));
        }
        int characterCount() const override { return static_cast<int>(PlainText().size()); }
        // Lines are the lines laid out on screen, which the base class cannot know; the other
        // boundaries it finds in the text.
        QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
            int* endOffset) const override
        {
            if (boundary != QAccessible::LineBoundary)
                return QAccessibleTextInterface::textAtOffset(
                    offset, boundary, startOffset, endOffset);
            return LineAt(offset, startOffset, endOffset);
        }
        QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
            int* startOffset, int* endOffset) const override
        {
            if (boundary != QAccessible::LineBoundary)
                return QAccessibleTextInterface::textBeforeOffset(
                    offset, boundary, startOffset, endOffset);
            int start = 0;
            int end = 0;
            LineAt(offset, &start, &end);
            if (start == 0) {
                *startOffset = 0;
                *endOffset = 0;
                return {};
            }
            return LineAt(start - 1, startOffset, endOffset);
        }
        QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
            int* startOffset, int* endOffset) const override
        {
            if (boundary != QAccessible::LineBoundary)
                return QAccessibleTextInterface::textAfterOffset(
                    offset, boundary, startOffset, endOffset);
            int start = 0;
            int end = 0;
            LineAt(offset, &start, &end);
            if (end >= characterCount()) {
                *startOffset = characterCount();
                *endOffset = characterCount();
                return {};
            }
            return LineAt(end, startOffset, endOffset);
        }

        // --- Geometry, in screen coordinates.
        QRect characterRect(int offset) const override
        {
            QTextCursor cursor(Pane().document());
            cursor.setPosition(Clamped(offset));
            QRect rect = Pane().cursorRect(cursor);
            const QString character = text(offset, offset + 1);
            rect.setWidth(character.isEmpty() || character == QLatin1String("\n")
                    ? 1
                    : QFontMetrics(cursor.charFormat().font()).horizontalAdvance(character));
            return rect.translated(Pane().viewport()->mapToGlobal(QPoint(0, 0)));
        }
        int offsetAtPoint(const QPoint& point) const override
        {
            const QPoint inViewport = Pane().viewport()->mapFromGlobal(point);
            if (!Pane().viewport()->rect().contains(inViewport))
                return -1;
            return Pane().cursorForPosition(inViewport).position();
        }
        void scrollToSubstring(int startIndex, int endIndex) override
        {
            QTextCursor cursor(Pane().document());
            cursor.setPosition(Clamped(startIndex));
            const QRect first = Pane().cursorRect(cursor);
            cursor.setPosition(Clamped(endIndex));
            const QRect last = Pane().cursorRect(cursor);
            const QRect shown = Pane().viewport()->rect();
            QScrollBar* bar = Pane().verticalScrollBar();
            if (first.top() < shown.top() || last.bottom() > shown.bottom())
                bar->setValue(bar->value() + first.top() - shown.top());
        }
        // The pane offers its text, not its formatting: one run without attributes.
        QString attributes(int offset, int* startOffset, int* endOffset) const override
        {
            Q_UNUSED(offset);
            *startOffset = 0;
            *endOffset = characterCount();
            return {};
        }

    private:
        QTextEdit& Pane() const { return *static_cast<QTextEdit*>(widget()); }
        // QTextDocument's plain text keeps one character per position (paragraph breaks as
        // "\n"), so its offsets are the document's positions.
        QString PlainText() const { return Pane().document()->toPlainText(); }
        int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

        // The laid-out line holding `offset`, with the paragraph break that ends it; the line a
        // wrap ends keeps its trailing blank, so the lines put together give the whole text.
        QString LineAt(int offset, int* startOffset, int* endOffset) const
        {
            QTextDocument& document = *Pane().document();
            const QTextBlock block = document.findBlock(Clamped(offset));
            int start = block.position();
            // A paragraph's text and its break; the last paragraph has none.
            int end = std::min(block.position() + block.length(), characterCount());
            // Asking for the paragraph's box lays it out, so its lines are known.
            document.documentLayout()->blockBoundingRect(block);
            const QTextLayout* layout = block.layout();
            if (layout != nullptr && layout->lineCount() > 1) {
                const int inBlock = Clamped(offset) - block.position();
                QTextLine line = layout->lineForTextPosition(inBlock);
                if (!line.isValid())
                    line = layout->lineAt(layout->lineCount() - 1);
                start = block.position() + line.textStart();
                if (line.lineNumber() < layout->lineCount() - 1)
                    end = start + line.textLength();
            }
            *startOffset = start;
            *endOffset = end;
            return text(start, end);
        }
    };

    // An announcement: a notification named by what it says, seen but never focused.
    class AnnouncementAccessible : public QAccessibleWidget {
    public:
        explicit AnnouncementAccessible(QWidget* announcement)
            : QAccessibleWidget(announcement, QAccessible::Notification)
        {
        }
        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.focusable = false;
            state.readOnly = true;
            return state;
        }
    };

    // A list that cannot be typed into, as a screen reader needs it: the entry shown is its value
    // and its text. Screen readers speak a list's label and then the text they find in it; Qt's
    // own list offers none, so a listener heard "Sport combo box" and never which sport. Its
    // child is the list of entries, and it opens and closes as Qt's does.
    class FixedListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
    public:
        explicit FixedListAccessible(QComboBox* list)
            : QAccessibleWidget(list, QAccessible::ComboBox)
        {
        }

        void* interface_cast(QAccessible::InterfaceType type) override
        {
            if (type == QAccessible::TextInterface)
                return static_cast<QAccessibleTextInterface*>(this);
            return QAccessibleWidget::interface_cast(type);
        }

        // The entry shown, as Qt names a list on Linux; its question is its label.
        QString text(QAccessible::Text kind) const override
        {
            // With nothing chosen, the list's own name, as Qt's list has it.
            if ((kind == QAccessible::Name || kind == QAccessible::Value) && !Shown().isEmpty())
                return Shown();
            return QAccessibleWidget::text(kind);
        }

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.expandable = true;
            state.expanded = List().view()->isVisible();
            state.collapsed = !state.expanded;
            return state;
        }

        // --- The list of entries.
        int childCount() const override { return 1; }
        QAccessibleInterface* child(int index) const override
        {
            return index == 0 ? QAccessible::queryAccessibleInterface(List().view()) : nullptr;
        }
        int indexOfChild(const QAccessibleInterface* child) const override
        {
            return child != nullptr && child->object() == List().view() ? 0 : -1;
        }

        // --- Opening and closing.
        QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }
        void doAction(const QString& actionName) override
        {
            if (actionName != showMenuAction() && actionName != pressAction())
                return;
            if (List().view()->isVisible())
                List().hidePopup();
            else
                List().showPopup();
        }
        QStringList keyBindingsForAction(const QString&) const override { return {}; }

        // --- The entry shown, as text.
        void selection(int, int* startOffset, int* endOffset) const override
        {
            *startOffset = 0;
            *endOffset = 0;
        }
        int selectionCount() const override { return 0; }
        void addSelection(int, int) override { }
        void removeSelection(int) override { }
        void setSelection(int, int, int) override { }
        int cursorPosition() const override { return 0; }
        void setCursorPosition(int) override { }
        QString text(int startOffset, int endOffset) const override
        {
            const QString shown = Shown();
            const int start = std::clamp(startOffset, 0, int(shown.size()));
            const int end = endOffset < 0 ? int(shown.size())
                                          : std::clamp(endOffset, start, int(shown.size()));
            return shown.mid(start, end - start);
        }
        int characterCount() const override { return int(Shown().size()); }
        QRect characterRect(int) const override { return rect(); }
        int offsetAtPoint(const QPoint&) const override { return -1; }
        void scrollToSubstring(int, int) override { }
        QString attributes(int, int* startOffset, int* endOffset) const override
        {
            *startOffset = 0;
            *endOffset = characterCount();
            return {};
        }

    private:
        QComboBox& List() const { return *static_cast<QComboBox*>(widget()); }
        QString Shown() const { return List().currentText(); }
    };

    // A fixed list's new entry, said when the user changes it in the closed list (arrow keys,
    // Home, End, a letter); in the open list the screen reader follows the entries itself.
    // Screen readers drop the list's own change of name as redundant, so it is said here.
    void SayNewEntry(QComboBox& list)
    {
        if (!list.hasFocus() || list.view()->isVisible() || list.currentText().isEmpty())
            return;
        QWidget* window = list.window();
        auto* said = window->findChild<Announcement*>(
            QStringLiteral("listAnnouncement"), Qt::FindDirectChildrenOnly);
        if (said == nullptr) {
            said = new Announcement(window);
            said->setObjectName(QStringLiteral("listAnnouncement"));
            said->show();
        }
        said->Say(list.currentText());
    }

    QAccessibleInterface* MakeInterface(const QString& className, QObject* object)
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr)
            return nullptr;
        if (className == QLatin1String(Screen::staticMetaObject.className()))
            return new ScreenAccessible(widget);
        if (className == QLatin1String(EmblemPicture::staticMetaObject.className()))
            return new DecorationAccessible(widget);
        if (className == QLatin1String(RichTextPane::staticMetaObject.className()))
            return new DocumentAccessible(static_cast<QTextEdit*>(widget));
        if (className == QLatin1String(Announcement::staticMetaObject.className()))
            return new AnnouncementAccessible(widget);
        if (className == QLatin1String(QComboBox::staticMetaObject.className())
            || className == QLatin1String(DropDownBox::staticMetaObject.className())) {
            // Only a list that cannot be typed into; one that can has its text line.
            auto* list = static_cast<QComboBox*>(widget);
            if (!list->isEditable()) {
                QObject::connect(
                    list, &QComboBox::currentIndexChanged, list, [list] { SayNewEntry(*list); });
                return new FixedListAccessible(list);
            }
        }
        return nullptr;
    }

    // A caption that only marks a required field ("*") asks for nothing.
    bool AsksSomething(const QLabel& label)
    {
        QString caption = label.text().simplified();
        caption.remove(QLatin1Char('*'));
        return !caption.trimmed().isEmpty();
    }

    // A run of ">" that points from a caption to its box is drawing, not words: a listener hears
    // "Time", not "Time greater greater greater".
    void NameWithoutArrows(QLabel& label)
    {
        static const QRegularExpression kArrows(QStringLiteral(">{2,}"));
        // A name given on purpose, other than the caption, stays.
        const QString given = label.accessibleName();
        const QString caption = label.text().simplified().remove(QLatin1Char('&'));
        if ((!given.isEmpty() && given != caption) || !caption.contains(kArrows))
            return;
        label.setAccessibleName(QString(caption).remove(kArrows).simplified());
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
                label != nullptr && AsksSomething(*label)) {
                NameWithoutArrows(*label);
                labels.append(label);
            } else if (IsInput(*widget))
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

Announcement::Announcement(QWidget* parent)
    : QWidget(parent)
{
    InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("announcement"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One pixel in its owner's corner: shown, so that it is in the tree a screen reader reads,
    // and too small to hide anything.
    setGeometry(0, 0, 1, 1);
}

void Announcement::Say(const QString& text)
{
    const QString said = text.simplified().isEmpty() ? QString() : text.trimmed();
    if (said.isEmpty())
        return;
    setAccessibleName(said);
    // A notification coming into view is what a screen reader speaks for an object that has no
    // focus; the widget itself stays where it is.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    SendAccessibleEvent(shown);
}

namespace {
    AccessibleEventListener& ListenerSlot()
    {
        static AccessibleEventListener listener;
        return listener;
    }
} // namespace

void SendAccessibleEvent(QAccessibleEvent& event)
{
    if (const AccessibleEventListener& listener = ListenerSlot())
        listener(event);
    // Without a screen reader Qt drops the event anyway; asking first spares building its
    // accessible interface.
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

AccessibleEventListener SetAccessibleEventListener(AccessibleEventListener listener)
{
    AccessibleEventListener previous = std::move(ListenerSlot());
    ListenerSlot() = std::move(listener);
    return previous;
}

} // namespace pyrelle
