/*
 * Keeps a line edit to the digits 0 to 9 with an event filter that beeps and swallows key presses
 * and input-method commits carrying other characters.
 */
#include "evaluation/setup/DigitKeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace evaluation::setup {

namespace {

// An empty text counts as digits, so a commit without text passes.
bool onlyDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

class DigitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Backspace gives a control character, which is not printable, and so passes.
            const bool types = !text.isEmpty() && text.at(0).isPrint();
            // Return and Enter are refused by key, as their text is not printable.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || (types && !onlyDigits(text))) {
                QApplication::beep();
                return true;
            }
        } else if (event->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (!onlyDigits(input->commitString())) {
                QApplication::beep();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void acceptDigitsOnly(QLineEdit* box)
{
    // Parented to the box, the filter is deleted with it.
    box->installEventFilter(new DigitFilter(box));
}

} // namespace evaluation::setup
