#pragma once

namespace shell {
class Session;
}

namespace approvals {

// Registers the approval windows the main menu opens.
void registerWindows(shell::Session& session);

} // namespace approvals
