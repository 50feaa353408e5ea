#include "approvals/budget/BudgetWindows.h"

#include "approvals/budget/frm预算计划审批.h"
#include "approvals/budget/frm预算计划查询.h"
#include "approvals/budget/frm预算调整单审批.h"
#include "approvals/budget/frm预算调整单查询.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace approvals::budget {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frm预算计划审批"_s, [&session](QWidget* parent) { return new frm预算计划审批(session, parent); });
    windows.add(u"frm预算计划查询"_s, [&session](QWidget* parent) { return new frm预算计划查询(session, parent); });
    windows.add(u"frm预算调整单审批"_s, [&session](QWidget* parent) { return new frm预算调整单审批(session, parent); });
    windows.add(u"frm预算调整单查询"_s, [&session](QWidget* parent) { return new frm预算调整单查询(session, parent); });
}

} // namespace approvals::budget
