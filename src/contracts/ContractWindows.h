#pragma once

namespace shell {
class Session;
}

namespace contracts {

// Registers the contract windows by window name.
void registerWindows(shell::Session& session);

} // namespace contracts
