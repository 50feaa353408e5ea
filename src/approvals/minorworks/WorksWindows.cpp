/*
 * Adds a factory for the approval form to the session's windows.
 */
#include "approvals/minorworks/WorksWindows.h"

#include "approvals/minorworks/frm工程立项审批.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace approvals::minorworks {

void registerWindows(shell::Session& session)
{
    // The factory captures the session by reference, so it must not run after the session ends.
    session.windows().add(u"frm工程立项审批"_s,
                          [&session](QWidget* parent) { return new frm工程立项审批(session, parent); });
}

} // namespace approvals::minorworks
