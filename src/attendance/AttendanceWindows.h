#pragma once

namespace shell {
class Session;
}

namespace attendance {

// Registers the attendance and planner windows by window name.
void registerWindows(shell::Session& session);

} // namespace attendance
