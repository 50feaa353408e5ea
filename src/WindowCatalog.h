#pragma once

namespace shell {
class Session;
}

namespace catalog {

// Registers every child window the main window's menu opens, by window name:
// the one place that knows every area. Each area adds its windows through a
// registerWindows of its own.
void registerWindows(shell::Session& session);

} // namespace catalog
