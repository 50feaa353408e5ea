#pragma once

namespace shell {
class Session;
}

namespace approvals::payroll {

// Registers the payroll approval window the main menu opens.
void registerWindows(shell::Session& session);

} // namespace approvals::payroll
