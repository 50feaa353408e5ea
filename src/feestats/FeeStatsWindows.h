#pragma once

namespace shell {
class Session;
}

namespace feestats {

// Registers the fee-collection statistics window by name; no menu item opens it.
void registerWindows(shell::Session& session);

} // namespace feestats
