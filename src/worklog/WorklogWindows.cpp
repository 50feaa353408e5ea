/*
 * Registers a factory for each of three work-log windows under its name in the session's window
 * catalogue. The factories hold the session by reference, so it has to outlive the catalogue's use
 * of them.
 */
#include "worklog/WorklogWindows.h"

#include "shell/Session.h"
#include "worklog/Frm小区经理日志.h"
#include "worklog/Frm经理日志.h"
#include "worklog/Frm工作日志查看关系设置.h"

using namespace Qt::StringLiterals;

namespace worklog {

void registerWindows(shell::Session& session)
{
    session.windows().add(u"Frm小区经理日志"_s,
                          [&session](QWidget* parent) { return new Frm小区经理日志(session, parent); });
    session.windows().add(u"Frm经理日志"_s,
                          [&session](QWidget* parent) { return new Frm经理日志(session, parent); });
    // Opened by no menu item; known to the catalogue by name.
    session.windows().add(u"Frm工作日志查看关系设置"_s,
                          [&session](QWidget* parent) { return new Frm工作日志查看关系设置(session, parent); });
}

} // namespace worklog
