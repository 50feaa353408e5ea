#include "evaluation/EvaluationWindows.h"

#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    (void)windows;
}

} // namespace evaluation
