#pragma once

namespace shell {
class Session;
}

namespace approvals::budget {

// Registers the budget plan approval window and the plan query it opens.
void registerWindows(shell::Session& session);

} // namespace approvals::budget
