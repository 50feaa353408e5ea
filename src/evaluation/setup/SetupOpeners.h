#pragma once

#include "evaluation/setup/EvaluationOpenTags.h"
#include "platform/focus/ChildWindow.h"

#include <QString>

namespace shell {
class Session;
}

namespace evaluation::setup {

// A window that the evaluation system window opens takes its hand-over
// through this one call before it is shown.
template <typename Tags> class TakesOpenTags {
public:
    virtual ~TakesOpenTags() = default;
    virtual void takeOpenTags(const Tags& tags) = 0;
};

// The windows the evaluation system window opens, by their names.
namespace windowNames {
inline const QString standards = QStringLiteral("frm考评标准设置");
inline const QString gradeBands = QStringLiteral("frm考评结果评判标准设置");
inline const QString scorers = QStringLiteral("frm考评数据输入部门设置");
} // namespace windowNames

// Each opens its window with the hand-over: the standards and the scorers
// modally (returning once closed), the bands beside the opener without
// waiting. Nothing happens while a window is not registered.
void openStandards(shell::Session& session, QWidget* from, const StandardsOpenTags& tags);
void openGradeBands(shell::Session& session, QWidget* from, const GradeBandsOpenTags& tags);
void openScorerSetup(shell::Session& session, QWidget* from, const ScorerSetupOpenTags& tags);

} // namespace evaluation::setup
