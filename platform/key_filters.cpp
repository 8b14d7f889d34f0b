#include "platform/key_filters.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

namespace pyrelle {

namespace {
    // Cuts what the user pastes, drops or otherwise puts into a numeric box down to the
    // characters the numeric key filter lets through, so the box only ever holds those. Only
    // user edits (textEdited) are cut: the program writes results such as " 21.5" unchanged.
    void GuardNumericText(QLineEdit* line)
    {
        QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
            QString kept;
            int cursor = line->cursorPosition();
            const int oldCursor = cursor;
            for (int i = 0; i < text.size(); ++i) {
                const QChar character = text.at(i);
                if (IsNumericKeyCharacter(character) && character != QChar(8))
                    kept.append(character);
                else if (i < oldCursor)
                    --cursor;
            }
            if (kept == text)
                return;
            line->setText(kept);
            line->setCursorPosition(cursor);
        });
    }

    bool IsKeyPress(const QEvent* event) { return event->type() == QEvent::KeyPress; }

    void AttachTo(QWidget* control, QObject* filter)
    {
        control->installEventFilter(filter);
        // An editable combo box hands its keys to its text line.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit())
            combo->lineEdit()->installEventFilter(filter);
    }
} // namespace

bool TypesCharacter(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event.key() == Qt::Key_Backspace)
        return true;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        // Tab, Enter, Escape and Delete carry control characters: they type nothing.
        if (character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool IsNumericKeyCharacter(QChar character)
{
    const char16_t code = character.unicode();
    return code == 8 || code == u'-' || code == u'.' || (code >= u'0' && code <= u'9');
}

void AttachNumericKeyFilter(QWidget* control)
{
    if (control == nullptr)
        return;
    auto* filter = new NumericKeyFilter(control);
    AttachTo(control, filter);
    QLineEdit* line = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        line = combo->lineEdit();
    if (line != nullptr)
        GuardNumericText(line);
}

void AttachListKeyFilter(QWidget* control)
{
    if (control == nullptr)
        return;
    AttachTo(control, new ListKeyFilter(control));
    // Delete, Ctrl+V, Ctrl+X, undo, a middle-click paste, a drop and the context menu edit a text
    // line without typing a character. A read-only text line refuses them all, while the program
    // still sets its text and the arrow keys still move through the list.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit())
        combo->lineEdit()->setReadOnly(true);
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (IsKeyPress(event)) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (TypesCharacter(key) && key.key() != Qt::Key_Backspace) {
            const QString text = key.text();
            if (!std::all_of(text.cbegin(), text.cend(), IsNumericKeyCharacter))
                return true; // discarded
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ListKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (IsKeyPress(event) && TypesCharacter(static_cast<const QKeyEvent&>(*event)))
        return true; // discarded: only picking an entry changes a list
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // The read-only text line of a list has nothing to select or paste: a click on it opens
        // the list, as a click on a fixed list does.
        auto* line = qobject_cast<QLineEdit*>(watched);
        auto* combo = line != nullptr ? qobject_cast<QComboBox*>(line->parentWidget()) : nullptr;
        if (combo != nullptr && line->isReadOnly()) {
            if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton)
                combo->showPopup();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pyrelle
