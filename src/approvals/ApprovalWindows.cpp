#include "approvals/ApprovalWindows.h"

#include "approvals/budget/BudgetWindows.h"

namespace approvals {

void registerWindows(shell::Session& session)
{
    budget::registerWindows(session);
}

} // namespace approvals
