#pragma once

namespace shell {
class Session;
}

namespace approvals::minorworks {

// Registers the minor-works approval window the main menu opens.
void registerWindows(shell::Session& session);

} // namespace approvals::minorworks
