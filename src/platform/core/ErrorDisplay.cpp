/*
 * Turns an AppError into the words of a message box and puts that box up. Both showError overloads
 * meet in the one taking an ErrorLook, which logs a database error first, then settles title and
 * icon, and hands the finished text to the MessageService as a single message.
 */
#include "platform/core/ErrorDisplay.h"

#include "platform/core/AppError.h"
#include "platform/core/Messages.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcErrors, "quenlor.errors")

namespace platform {

QString errorText(const AppError& e, ErrorForm form)
{
    switch (form) {
    case ErrorForm::Description: return e.description();
    case ErrorForm::Numbered:
        return u"错误号："_s + QString::number(e.number()) + u"\r\n错误描述："_s + e.description();
    case ErrorForm::Inline:
        return u"错误号:"_s + QString::number(e.number()) + u" 错误描述: "_s + e.description();
    case ErrorForm::Piped: return QString::number(e.number()) + u'|' + e.description();
    case ErrorForm::Bracketed: return u'(' + QString::number(e.number()) + u')' + e.description();
    // Short leaves the switch for the return below, which thus also serves a value outside the
    // enumerators: number 5 with text "x" reads "5 x".
    case ErrorForm::Short: break;
    }
    return QString::number(e.number()) + u" "_s + e.description();
}

void showError(MessageService& messages, QWidget* parent, const AppError& e, const ErrorLook& look)
{
    // Bound values are not logged: they may hold a password or other personal data.
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        qCWarning(lcErrors).noquote() << db->function() << db->number() << db->state() << db->description()
                                      << db->sql();
    // The title has to be settled before the icon, because the default icon depends on it. The
    // comparison is case-sensitive, so a file title of "quenlor" still gets the information icon.
    const QString shownTitle = look.title.isEmpty() ? programFileTitle() : look.title;
    const Icon shownIcon = look.icon.value_or(shownTitle == programTitle() ? Icon::None : Icon::Information);
    messages.show(parent, {look.before + errorText(e, look.form) + look.after, shownIcon, Buttons::Ok, shownTitle});
}

void showError(MessageService& messages, QWidget* parent, const AppError& e, ErrorForm form,
               const QString& title, std::optional<Icon> icon)
{
    showError(messages, parent, e, ErrorLook(form, title, icon));
}

} // namespace platform
