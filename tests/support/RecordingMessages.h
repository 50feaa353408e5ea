#pragma once

#include "platform/core/Messages.h"

#include <QList>

#include <functional>
#include <optional>

namespace testing {

// Records every box the code under test shows and answers as scripted
// (the box's first button when nothing is scripted).
class RecordingMessages : public platform::MessageService {
public:
    platform::Answer show(QWidget* parent, const platform::Message& message) override;

    QList<platform::Message> shown;
    // Consumed in order; an empty entry answers as Enter would: the box's
    // default answer, else its first button.
    QList<std::optional<platform::Answer>> answers;
    // With no scripted answer left, the answer this gives, where set (a
    // walk answering at random).
    std::function<platform::Answer(const platform::Message&)> answering;
    void answerByEnter() { answers.append(std::nullopt); }

    QStringList texts() const;
    void clear() { shown.clear(); answers.clear(); answering = nullptr; }
};

} // namespace testing
