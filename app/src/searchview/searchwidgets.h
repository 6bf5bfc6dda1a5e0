#pragma once
// Small helpers that give the search view's Qt controls the behaviour of the layout's controls.
#include <QComboBox>
#include <QKeyEvent>
#include <QValidator>

#include <functional>

#include "dictionary/ansitext.h"

namespace searchview {

// Limits what the user types into a line edit to a number of bytes of ANSI text; a text that
// the program sets is not limited.
class AnsiLengthValidator : public QValidator {
public:
    AnsiLengthValidator(size_t maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
    State validate(QString& input, int&) const override
    {
        return dictionary::ansiText(input).size() <= maxBytes_ ? Acceptable : Invalid;
    }

private:
    size_t maxBytes_;
};

// Takes the Enter key from the controls it watches and runs an action instead: the view's
// default button. The controls themselves never see it, so a combo box does not take Enter as
// a choice of its own.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(std::function<void()> action, QObject* parent) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

// The selected item of an editable combo box as the field shows it: the item whose text the
// field holds, -1 when the user emptied the field or typed a text that names no item.
inline int itemIndex(const QComboBox& combo)
{
    const QString text = combo.currentText();
    const int current = combo.currentIndex();
    if (current >= 0 && combo.itemText(current) == text) return current;
    return combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace searchview
