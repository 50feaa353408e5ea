/*
 * Hooks three attendance windows into the session's registry under their names. Each factory
 * builds its window with the parent it is handed and captures the session by reference, so the
 * session must outlive the factories.
 */
#include "attendance/AttendanceWindows.h"

#include "attendance/frm员工考勤情况.h"
#include "attendance/frm留言板.h"
#include "attendance/frm员工排班及出勤情况.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace attendance {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frm留言板"_s, [&session](QWidget* parent) { return new frm留言板(session, parent); });
    windows.add(u"frm员工排班及出勤情况"_s,
                [&session](QWidget* parent) { return new frm员工排班及出勤情况(session, parent); });
    windows.add(u"frm员工考勤情况"_s, [&session](QWidget* parent) { return new frm员工考勤情况(session, parent); });
}

} // namespace attendance
