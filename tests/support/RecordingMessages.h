#pragma once

#include "platform/Messages.h"

#include <QList>

namespace testing {

// Records every box the code under test shows and answers as scripted;
// when nothing is scripted, as Enter would: the box's default answer, else
// its first button.
class RecordingMessages : public platform::MessageService {
public:
    platform::Answer show(QWidget* parent, const platform::Message& message) override;

    QList<platform::Message> shown;
    QList<platform::Answer> answers;   // consumed in order

    QStringList texts() const;
    void clear() { shown.clear(); answers.clear(); }
};

} // namespace testing
