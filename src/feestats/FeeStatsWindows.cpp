/*
 * Adds a factory to the session's window list, keyed by name, that builds the statistics window.
 */
#include "feestats/FeeStatsWindows.h"

#include "feestats/frm考核统计.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace feestats {

void registerWindows(shell::Session& session)
{
    session.windows().add(u"frm考核统计"_s, [&session](QWidget* parent) { return new frm考核统计(session, parent); });
}

} // namespace feestats
