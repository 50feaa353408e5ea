/*
 * Brings sign-off errors to the user through an ErrorReport with two looks, one for the window's
 * own form and title and one for refusals by the rules, and lists in a warning box the months a
 * fee change left alone.
 */
#include "signoff/SignoffMessages.h"

#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"

using namespace Qt::StringLiterals;

namespace signoff {

void showSignoffError(platform::MessageService& messages, QWidget* parent, const platform::AppError& e,
                      platform::ErrorForm form, const QString& title)
{
    // The report is built for this one error and dropped afterwards, so both ways of showing
    // errors share the looks set in signoffReport.
    signoffReport(messages, parent, form, title).show(e);
}

platform::ErrorReport signoffReport(platform::MessageService& messages, QWidget* parent, platform::ErrorForm form,
                                    const QString& title)
{
    // A refusal of the system's rules: its description under the program file's name.
    return platform::ErrorReport(messages, parent, platform::ErrorLook(form, title),
                                 platform::ErrorLook(platform::ErrorForm::Description));
}

void showMonthsLeftAsTheyStand(platform::MessageService& messages, QWidget* parent, const QStringList& months)
{
    // An empty list opens no box.
    if (months.isEmpty())
        return;
    messages.show(parent, {u"下列收费年月有不止一笔费用可能是当月的收费，无法确定应调整哪一笔，这些年月的费用未作修改，"
                           "请核对后另行处理：\n"_s
                               + months.join(u"、"_s),
                           platform::Icon::Exclamation, platform::Buttons::Ok, platform::programTitle()});
}

} // namespace signoff
