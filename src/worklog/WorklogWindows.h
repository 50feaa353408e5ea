#pragma once

namespace shell {
class Session;
}

namespace worklog {

// Offers the work-log windows to the menu's catalogue.
void registerWindows(shell::Session& session);

} // namespace worklog
