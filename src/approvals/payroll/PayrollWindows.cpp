/*
 * Registers a factory that builds the payroll approval window by name; it holds the session by
 * reference, so the session must outlive it.
 */
#include "approvals/payroll/PayrollWindows.h"

#include "approvals/payroll/frm工资单审批.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace approvals::payroll {

void registerWindows(shell::Session& session)
{
    session.windows().add(u"frm工资单审批"_s,
                          [&session](QWidget* parent) { return new frm工资单审批(session, parent); });
}

} // namespace approvals::payroll
