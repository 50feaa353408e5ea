#pragma once

#include "platform/core/ErrorDisplay.h"

#include <QString>
#include <QStringList>

namespace signoff {

// Shows an error of a sign-off window. A refusal by the rules (RuleError)
// is the window's own message: its text in an information box titled with
// the program file's name. Any other error takes the error box of the
// window's form and title.
void showSignoffError(platform::MessageService& messages, QWidget* parent, const platform::AppError& e,
                      platform::ErrorForm form, const QString& title = {});

// The report that shows a sign-off window's errors so, for a handler that
// runs its work through it.
platform::ErrorReport signoffReport(platform::MessageService& messages, QWidget* parent, platform::ErrorForm form,
                                    const QString& title = {});

// Tells the user, after a fee change was applied, the months it left as
// they stand because their charge could not be told among their bills
// (monthsToAmount), for him to settle; nothing when there are none. Each
// entry is a month "YYYYMM", with the household in front where the change
// has several.
void showMonthsLeftAsTheyStand(platform::MessageService& messages, QWidget* parent, const QStringList& months);

} // namespace signoff
