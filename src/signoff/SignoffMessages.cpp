#include "signoff/SignoffMessages.h"

#include "platform/AppError.h"
#include "platform/Messages.h"

namespace signoff {

void showSignoffError(platform::MessageService& messages, QWidget* parent, const platform::AppError& e,
                      platform::ErrorForm form, const QString& title)
{
    if (dynamic_cast<const platform::RuleError*>(&e)) {
        messages.info(parent, e.description(), platform::programFileTitle());
        return;
    }
    platform::showError(messages, parent, e, form, title);
}

} // namespace signoff
