/*
 * Opens the set-up windows by their registered names, giving each its tags before it is shown. The
 * three openers share one lookup and differ only in the window name, the tags type and how they
 * show the window.
 */
#include "evaluation/setup/SetupOpeners.h"

#include "shell/Session.h"

namespace evaluation::setup {

namespace {

// The registered window of that name with its hand-over taken, or null
// when no such window is registered.
template <typename Tags>
platform::ChildWindow* windowWith(shell::Session& session, const QString& name, QWidget* from, const Tags& tags)
{
    if (!session.windows().has(name))
        return nullptr;
    platform::ChildWindow* window = session.windows().instance(name, from);
    if (!window)
        return nullptr;
    // The cast matches only a window that takes exactly this tags type; any other window is still
    // returned and shown, just without the hand-over.
    if (auto* taker = dynamic_cast<TakesOpenTags<Tags>*>(window))
        taker->takeOpenTags(tags);
    return window;
}

} // namespace

void openStandards(shell::Session& session, QWidget* from, const StandardsOpenTags& tags)
{
    if (platform::ChildWindow* w = windowWith(session, windowNames::standards, from, tags))
        platform::showAndWait(w);
}

void openGradeBands(shell::Session& session, QWidget* from, const GradeBandsOpenTags& tags)
{
    if (platform::ChildWindow* w = windowWith(session, windowNames::gradeBands, from, tags))
        platform::showInFront(from, w);
}

void openScorerSetup(shell::Session& session, QWidget* from, const ScorerSetupOpenTags& tags)
{
    if (platform::ChildWindow* w = windowWith(session, windowNames::scorers, from, tags))
        platform::showAndWait(w);
}


} // namespace evaluation::setup
