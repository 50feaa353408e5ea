#include "signoff/SignoffMessages.h"

#include "platform/core/ErrorDisplay.h"

namespace signoff {

void showSignoffError(platform::MessageService& messages, QWidget* parent, const platform::AppError& e,
                      platform::ErrorForm form, const QString& title)
{
    signoffReport(messages, parent, form, title).show(e);
}

platform::ErrorReport signoffReport(platform::MessageService& messages, QWidget* parent, platform::ErrorForm form,
                                    const QString& title)
{
    // A refusal of the system's rules: its description under the program file's name.
    return platform::ErrorReport(messages, parent, platform::ErrorLook(form, title),
                                 platform::ErrorLook(platform::ErrorForm::Description));
}

} // namespace signoff
