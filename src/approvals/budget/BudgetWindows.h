#pragma once

namespace shell {
class Session;
}

namespace approvals::budget {

// Registers the budget plan and adjustment approval windows and the query windows they open.
void registerWindows(shell::Session& session);

} // namespace approvals::budget
