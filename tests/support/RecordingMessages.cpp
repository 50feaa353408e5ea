/*
 * Answers message boxes without opening any: a call is logged, then settled by the next scripted
 * entry, else by the callback, else by the button set.
 */
#include "support/RecordingMessages.h"

namespace testing {

platform::Answer RecordingMessages::show(QWidget*, const platform::Message& message)
{
    // Logged before the answer is chosen, so `answering` already finds this box last in `shown`.
    shown.append(message);
    if (!answers.isEmpty()) {
        // An empty entry is used up too; where the box has no default answer it falls to the
        // switch below, not to `answering`.
        if (const std::optional<platform::Answer> scripted = answers.takeFirst())
            return *scripted;
        if (message.defaultAnswer)
            return *message.defaultAnswer;   // Enter presses the box's default button
    } else if (answering) {
        return answering(message);
    }
    switch (message.buttons) {
    case platform::Buttons::Ok:
    case platform::Buttons::OkCancel: return platform::Answer::Ok;
    case platform::Buttons::YesNo:
    case platform::Buttons::YesNoCancel: return platform::Answer::Yes;
    case platform::Buttons::RetryCancel: return platform::Answer::Retry;
    case platform::Buttons::AbortRetryIgnore: return platform::Answer::Abort;
    }
    // Reached only by a `buttons` value that no case names.
    return platform::Answer::Ok;
}

QStringList RecordingMessages::texts() const
{
    QStringList result;
    for (const auto& m : shown)
        result.append(m.text);
    return result;
}

} // namespace testing
