#pragma once

namespace shell {
class Session;
}

namespace files {

// Offers the company file windows to the menu's catalogue.
void registerWindows(shell::Session& session);

} // namespace files
