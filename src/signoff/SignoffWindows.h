#pragma once

namespace shell {
class Session;
}

namespace signoff {

// Registers the sign-off drafting windows the main menu opens.
void registerWindows(shell::Session& session);

} // namespace signoff
