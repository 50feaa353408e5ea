#pragma once

namespace shell {

class Session;

// Registers the child windows the main window's menu opens, by window name.
// Each area adds its own windows here as it lands.
void registerWindows(Session& session);

} // namespace shell
