#include "platform/controls.h"

#include "platform/accessibility.h"

#include "platform/emblem.h"
#include "platform/key_filters.h"
#include "platform/rich_text_pane.h"
#include "platform/twips.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <stdexcept>

namespace pyrelle {

ControlSpec::ControlSpec(
    ControlKind kind, const QString& name, const QString& caption, const Place& place)
{
    options_.kind = kind;
    options_.name = name;
    options_.caption = caption;
    options_.place = place;
}

TextBoxSpec& TextBoxSpec::ReadOnly()
{
    options_.readOnly = true;
    return *this;
}

TextBoxSpec& TextBoxSpec::MaxLength(int characters)
{
    options_.maxLength = characters;
    return *this;
}

TextBoxSpec& TextBoxSpec::Align(Qt::Alignment alignment)
{
    options_.alignment = alignment;
    return *this;
}

TextBoxSpec& TextBoxSpec::Centred() { return Align(Qt::AlignCenter); }

TextBoxSpec& TextBoxSpec::NumericKeys()
{
    options_.numericKeys = true;
    return *this;
}

TextBoxSpec& TextBoxSpec::Reads(FieldInput input)
{
    options_.reads = input;
    return *this;
}

TextBoxSpec& TextBoxSpec::Shows(FieldResult result)
{
    options_.shows = result;
    return *this;
}

MultiLineTextBoxSpec& MultiLineTextBoxSpec::ReadOnly()
{
    options_.readOnly = true;
    return *this;
}

LabelSpec& LabelSpec::Align(Qt::Alignment alignment)
{
    options_.alignment = alignment;
    return *this;
}

LabelSpec& LabelSpec::Centred() { return Align(Qt::AlignCenter); }

LabelSpec& LabelSpec::AutoSize()
{
    options_.autoSize = true;
    return *this;
}

LabelSpec& LabelSpec::Border()
{
    options_.border = true;
    return *this;
}

LabelSpec& LabelSpec::WordWrap()
{
    options_.wordWrap = true;
    return *this;
}

FrameSpec& FrameSpec::NoBorder()
{
    options_.noBorder = true;
    return *this;
}

DropDownSpec& DropDownSpec::Items(const QStringList& entries)
{
    options_.items = entries;
    return *this;
}

DropDownSpec& DropDownSpec::NumericKeys()
{
    options_.numericKeys = true;
    return *this;
}

DropDownSpec& DropDownSpec::ListKeys()
{
    options_.listKeys = true;
    return *this;
}

namespace ctl {
    TextBoxSpec TextBox(const QString& name, const Place& place, const QString& text)
    {
        return TextBoxSpec(ControlKind::TextBox, name, text, place);
    }
    MultiLineTextBoxSpec MultiLineTextBox(const QString& name, const Place& place)
    {
        return MultiLineTextBoxSpec(ControlKind::MultiLineTextBox, name, {}, place);
    }
    LabelSpec Label(const QString& name, const QString& caption, const Place& place)
    {
        return LabelSpec(ControlKind::Label, name, caption, place);
    }
    ButtonSpec Button(const QString& name, const QString& caption, const Place& place)
    {
        return ButtonSpec(ControlKind::Button, name, caption, place);
    }
    OptionSpec Option(const QString& name, const QString& caption, const Place& place)
    {
        return OptionSpec(ControlKind::Option, name, caption, place);
    }
    FrameSpec Frame(const QString& name, const Place& place, const QString& caption)
    {
        return FrameSpec(ControlKind::Frame, name, caption, place);
    }
    RectangleSpec Rectangle(const QString& name, const Place& place)
    {
        return RectangleSpec(ControlKind::Rectangle, name, {}, place);
    }
    DropDownSpec DropDownList(const QString& name, const Place& place, const QStringList& items)
    {
        DropDownSpec spec(ControlKind::DropDownList, name, {}, place);
        spec.Items(items);
        return spec;
    }
    DropDownSpec DropDownCombo(
        const QString& name, const QString& text, const Place& place, const QStringList& items)
    {
        DropDownSpec spec(ControlKind::DropDownCombo, name, text, place);
        spec.Items(items);
        return spec;
    }
    PictureSpec Picture(const QString& name, const Place& place)
    {
        return PictureSpec(ControlKind::Picture, name, {}, place);
    }
    RichTextSpec RichText(const QString& name, const Place& place)
    {
        return RichTextSpec(ControlKind::RichText, name, {}, place);
    }
} // namespace ctl

QLineEdit* BoxBindings::Reading(FieldInput input) const
{
    for (const auto& [read, box] : reads)
        if (read == input)
            return box;
    return nullptr;
}

QLineEdit* BoxBindings::Showing(FieldResult result) const
{
    for (const auto& [shown, box] : shows)
        if (shown == result)
            return box;
    return nullptr;
}

namespace {
    QWidget* MakeControl(const ControlSpec::Options& spec, QWidget* parent)
    {
        switch (spec.kind) {
        case ControlKind::TextBox: {
            auto* box = new TextBox(spec.caption, parent);
            box->setReadOnly(spec.readOnly);
            if (spec.maxLength > 0)
                box->setMaxLength(spec.maxLength);
            if (spec.alignment)
                box->setAlignment(*spec.alignment);
            return box;
        }
        case ControlKind::MultiLineTextBox: {
            auto* box = new MultiLineBox(parent);
            box->SetText(spec.caption);
            box->setReadOnly(spec.readOnly);
            return box;
        }
        case ControlKind::Label: {
            auto* label = new CaptionLabel(spec.caption, !spec.autoSize || spec.wordWrap, parent);
            label->setAlignment(spec.alignment.value_or(Qt::AlignLeft | Qt::AlignTop));
            if (spec.border)
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            return label;
        }
        case ControlKind::Button:
            return new CommandButton(spec.caption, parent);
        case ControlKind::Option:
            return new OptionButton(spec.caption, parent);
        case ControlKind::Frame:
            return new FramePanel(spec.caption, !spec.noBorder, parent);
        case ControlKind::Rectangle: {
            auto* shape = new FramePanel(QString(), true, parent);
            // A drawn outline only: clicks reach whatever stands under or over it.
            shape->setAttribute(Qt::WA_TransparentForMouseEvents);
            shape->setFocusPolicy(Qt::NoFocus);
            return shape;
        }
        case ControlKind::DropDownList:
        case ControlKind::DropDownCombo: {
            const bool editable = spec.kind == ControlKind::DropDownCombo;
            auto* list = new DropDownBox(editable, parent);
            list->addItems(spec.items);
            if (editable)
                list->SetPrompt(spec.caption);
            else
                list->ClearChoice();
            return list;
        }
        case ControlKind::Picture:
            return new EmblemPicture(parent);
        case ControlKind::RichText:
            return new RichTextPane(parent);
        }
        return new QWidget(parent);
    }

    void SetColour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
    {
        QPalette palette = control->palette();
        palette.setColor(role, colour);
        control->setPalette(palette);
    }

    void ApplyColours(const ControlSpec::Options& spec, QWidget* control)
    {
        if (spec.foreground) {
            SetColour(control, QPalette::WindowText, *spec.foreground);
            SetColour(control, QPalette::Text, *spec.foreground);
            SetColour(control, QPalette::ButtonText, *spec.foreground);
        }
        if (!spec.background)
            return;
        switch (spec.kind) {
        case ControlKind::TextBox:
        case ControlKind::MultiLineTextBox:
        case ControlKind::DropDownCombo:
        case ControlKind::RichText:
            SetColour(control, QPalette::Base, *spec.background);
            break;
        case ControlKind::Button:
        case ControlKind::DropDownList:
            SetColour(control, QPalette::Button, *spec.background);
            break;
        default:
            SetColour(control, QPalette::Window, *spec.background);
            control->setAutoFillBackground(true);
            break;
        }
    }

    QString AccessibleNameOf(const ControlSpec::Options& spec)
    {
        if (!spec.accessibleName.isEmpty())
            return spec.accessibleName;
        // A picture is the program's emblem; a frame or rectangle without a caption only groups
        // what stands on it, and a screen reader is better off without its object name.
        if (spec.kind == ControlKind::Picture)
            return QStringLiteral("Pyrelle emblem");
        QString caption = spec.caption.simplified();
        caption.remove(QLatin1Char('&'));
        if (caption.isEmpty()
            && (spec.kind == ControlKind::Frame || spec.kind == ControlKind::Rectangle))
            return {};
        return caption.isEmpty() ? spec.name : caption;
    }
} // namespace

BoxBindings BuildControls(Screen& screen, const std::vector<ControlSpec>& table)
{
    BoxBindings bindings;
    const auto fault = [&screen](const ControlSpec::Options& spec, const char* what) {
        throw std::logic_error(QStringLiteral("%1: control \"%2\" %3")
                                   .arg(screen.FormName(), spec.name, QLatin1String(what))
                                   .toStdString());
    };
    QHash<QString, QWidget*> built;
    for (const ControlSpec& row : table) {
        const ControlSpec::Options& spec = row.Read();
        if (spec.name.isEmpty() || built.contains(spec.name))
            fault(spec, "has an empty name or one used before");
        QWidget* parent = &screen;
        if (!spec.frame.isEmpty()) {
            parent = qobject_cast<FramePanel*>(built.value(spec.frame));
            if (parent == nullptr)
                fault(spec, "is placed in a frame that is not built before it");
        }

        QWidget* control = MakeControl(spec, parent);
        control->setObjectName(spec.name);
        control->setAccessibleName(AccessibleNameOf(spec));
        // An editable list's text line is what takes the keyboard: it carries the list's name.
        if (auto* list = qobject_cast<QComboBox*>(control); list != nullptr && list->lineEdit())
            list->lineEdit()->setAccessibleName(AccessibleNameOf(spec));
        if (spec.font)
            control->setFont(MakeFont(*spec.font));
        ApplyColours(spec, control);
        if (!spec.toolTip.isEmpty()) {
            control->setToolTip(spec.toolTip);
            control->setAccessibleDescription(spec.toolTip);
        }
        control->setGeometry(TwipsRect(
            spec.place.left, spec.place.top, spec.place.width, spec.place.height, &screen));
        if (spec.autoSize) {
            // Grows or shrinks to the caption, keeping its left and top (and its width, when
            // the caption wraps).
            auto* label = qobject_cast<CaptionLabel*>(control);
            if (label != nullptr && label->Wraps())
                control->resize(control->width(), label->heightForWidth(control->width()));
            else
                control->resize(control->sizeHint());
        }
        if (spec.kind == ControlKind::Rectangle)
            control->lower();
        if (spec.disabled)
            control->setEnabled(false);
        if (spec.hidden)
            control->setVisible(false);
        if (spec.numericKeys)
            AttachNumericKeyFilter(control);
        if (spec.listKeys)
            AttachListKeyFilter(control);
        built.insert(spec.name, control);
        if (spec.bind && !spec.bind(control))
            fault(spec, "is not of the type of its handle");
        if (spec.reads || spec.shows) {
            auto* box = qobject_cast<QLineEdit*>(control);
            if (spec.reads) {
                if (bindings.Reading(*spec.reads) != nullptr)
                    fault(spec, "reads an input another box reads");
                bindings.reads.emplace_back(*spec.reads, box);
            }
            if (spec.shows) {
                if (bindings.Showing(*spec.shows) != nullptr)
                    fault(spec, "shows a result another box shows");
                bindings.shows.emplace_back(*spec.shows, box);
            }
        }
    }
    RelateLabels(screen);
    return bindings;
}

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    // setText leaves the cursor at the end, which scrolls a long text to its tail. A text that
    // changes other than while the box handles the user's own input was written by the program:
    // show its start.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (userInput_ == 0)
            setCursorPosition(0);
    });
}

bool TextBox::event(QEvent* event)
{
    ++userInput_;
    const bool handled = QLineEdit::event(event);
    --userInput_;
    return handled;
}

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent)
{
}

bool OptionButton::Selected() const { return isChecked(); }

void OptionButton::SetSelected(bool selected)
{
    if (selected) {
        setChecked(true); // its exclusive group clears the others in the frame
        return;
    }
    // An exclusive radio button refuses to be cleared by itself; leave the group for a moment.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = CaptionForWrapping(option.text);
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus; // the focus frame goes round the caption below
    painter.drawControl(QStyle::CE_RadioButton, option);

    const QRect area = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextHideMnemonic;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, flags, caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = painter.boundingRect(area, flags, caption).adjusted(-2, -1, 2, 1) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
}

void CommandButton::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = CaptionForWrapping(option.text);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (!caption.contains(QLatin1Char('\n'))
        && option.fontMetrics.horizontalAdvance(caption) <= area.width()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style draws the button without its caption; the caption follows, wrapped.
    QStylePainter painter(this);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextHideMnemonic, caption);
}

CaptionLabel::CaptionLabel(const QString& caption, bool wrap, QWidget* parent)
    : QLabel(caption, parent)
    , wrap_(wrap)
{
    // Captions are plain text: "<" or "&" in them are shown, never interpreted.
    setTextFormat(Qt::PlainText);
    setWordWrap(wrap);
}

bool CaptionLabel::Wraps() const { return wrap_; }

bool CaptionLabel::hasHeightForWidth() const { return wrap_ || QLabel::hasHeightForWidth(); }

int CaptionLabel::heightForWidth(int width) const
{
    if (!wrap_)
        return QLabel::heightForWidth(width);
    const int edges = 2 * (frameWidth() + margin());
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, qMax(width - edges, 1), 100000),
        int(alignment()) | Qt::TextWordWrap, CaptionForWrapping(text()));
    return needed.height() + edges;
}

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    if (!wrap_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int inset = margin();
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect().adjusted(inset, inset, -inset, -inset),
        int(alignment()) | Qt::TextWordWrap, CaptionForWrapping(text()));
}

QString CaptionForWrapping(const QString& caption)
{
    static const QRegularExpression kLongBlankRun(QStringLiteral(" {5,}"));
    QString wrapped = caption;
    return wrapped.replace(kLongBlankRun, QStringLiteral("\n"));
}

DropDownBox::DropDownBox(bool editable, QWidget* parent)
    : QComboBox(parent)
{
    setEditable(editable);
    if (editable) {
        // Typed text never adds an entry, and never picks one by completion: only choosing from
        // the list is a choice. QComboBox itself selects the entry equal to the typed text when
        // the editing is finished and reports it as activated; that is no choice either, so the
        // text line is ours, with a mark around QComboBox's own handling of its end.
        auto* line = new QLineEdit(this);
        // The line shows the chosen entry or the list's prompt, never typed or pasted text that
        // the list would not use: keys still reach the list (arrows, the list key filter).
        line->setReadOnly(true);
        connect(line, &QLineEdit::editingFinished, this, [this] { finishingEdit_ = true; });
        setLineEdit(line);
        connect(line, &QLineEdit::editingFinished, this, [this] { finishingEdit_ = false; });
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }
    setMaxVisibleItems(16);
    connect(this, &QComboBox::activated, this, [this] {
        if (!finishingEdit_)
            emit Click();
    });
}

void DropDownBox::SetPrompt(const QString& prompt)
{
    prompt_ = prompt;
    ClearChoice();
}

void DropDownBox::ClearChoice() { SetText(isEditable() ? prompt_ : QString()); }

void DropDownBox::SetArrowsBrowse(bool browse)
{
    if (browse == arrowsBrowse_)
        return;
    arrowsBrowse_ = browse;
    // The keys go to the text line of an editable list, to the list itself otherwise.
    for (QObject* target : { static_cast<QObject*>(this), static_cast<QObject*>(lineEdit()) }) {
        if (target == nullptr)
            continue;
        if (browse)
            target->installEventFilter(this);
        else
            target->removeEventFilter(this);
    }
}

bool DropDownBox::ArrowsBrowse() const { return arrowsBrowse_; }

bool DropDownBox::eventFilter(QObject* watched, QEvent* event)
{
    if (!arrowsBrowse_ || event->type() != QEvent::KeyPress
        || (watched != this && watched != lineEdit()))
        return QComboBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QComboBox::eventFilter(watched, event);
    const int last = count() - 1;
    const int page = std::max(1, maxVisibleItems() - 1);
    const int current = currentIndex();
    std::optional<int> target;
    switch (key->key()) {
    case Qt::Key_Up:
        target = current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_PageUp:
        target = current - page;
        break;
    case Qt::Key_PageDown:
        target = current + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current >= 0)
            emit Click();
        return true;
    default:
        return QComboBox::eventFilter(watched, event);
    }
    if (last >= 0)
        setCurrentIndex(std::clamp(*target, 0, last));
    return true;
}

int DropDownBox::ListIndex() const { return currentIndex(); }

void DropDownBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    setCurrentIndex(index);
    emit Click();
}

int DropDownBox::ItemCount() const { return count(); }

QString DropDownBox::ItemText(int index) const
{
    return index >= 0 && index < count() ? itemText(index) : QString();
}

QString DropDownBox::Text() const { return currentText(); }

void DropDownBox::SetText(const QString& text)
{
    if (isEditable()) {
        setCurrentIndex(-1);
        setEditText(text);
        return;
    }
    setCurrentIndex(
        text.isEmpty() ? -1 : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

FramePanel::FramePanel(const QString& caption, bool border, QWidget* parent)
    : QGroupBox(caption, parent)
    , border_(border)
{
}

bool FramePanel::HasBorder() const { return border_; }

void FramePanel::paintEvent(QPaintEvent* event)
{
    // A borderless, captionless frame is just a surface (its background, if any, is filled by
    // QWidget before this runs).
    if (!border_ && title().isEmpty())
        return;
    QGroupBox::paintEvent(event);
}

void FramePanel::mousePressEvent(QMouseEvent* event)
{
    // Labels and pictures leave their clicks to the frame beneath; those are not clicks on the
    // frame's own surface.
    pressedOnSurface_
        = event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr;
    if (pressedOnSurface_)
        event->accept();
    else
        QGroupBox::mousePressEvent(event);
}

void FramePanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = pressedOnSurface_ && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint())
        && childAt(event->position().toPoint()) == nullptr;
    pressedOnSurface_ = false;
    if (clicked) {
        event->accept();
        emit Clicked();
        return;
    }
    QGroupBox::mouseReleaseEvent(event);
}

MultiLineBox::MultiLineBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

QString MultiLineBox::Text() const { return toPlainText(); }

void MultiLineBox::SetText(const QString& text) { setPlainText(text); }

} // namespace pyrelle
