#pragma once

namespace shell {
class Session;
}

namespace signoff::typed {

// The type-coded sign-off windows, by name. No menu item opens them.
void registerWindows(shell::Session& session);

} // namespace signoff::typed
