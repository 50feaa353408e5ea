/*
 * Words an AppError as text and shows it through the caller's MessageService; showError logs a
 * DbError's details before it opens the box.
 */
#include "platform/ErrorDisplay.h"

#include "platform/AppError.h"
#include "platform/Messages.h"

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
    // Short leaves the switch for the return below, which also covers a value outside the
    // enumeration: number 53 with description "timeout" gives "53 timeout".
    case ErrorForm::Short: break;
    }
    return QString::number(e.number()) + u" "_s + e.description();
}

void showError(MessageService& messages, QWidget* parent, const AppError& e, ErrorForm form,
               const QString& title, std::optional<Icon> icon)
{
    // Bound values are not logged: they may hold a password or other personal data.
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        qCWarning(lcErrors).noquote() << db->function() << db->number() << db->description() << db->sql();
    const QString shownTitle = title.isEmpty() ? programFileTitle() : title;
    // The title is compared after the fallback above, so an empty title is judged by the program
    // file's title. An icon the caller passes wins, Icon::None included.
    const Icon shownIcon = icon.value_or(shownTitle == programTitle() ? Icon::None : Icon::Information);
    messages.show(parent, {errorText(e, form), shownIcon, Buttons::Ok, shownTitle});
}

} // namespace platform
