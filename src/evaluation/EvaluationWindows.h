#pragma once

namespace shell {
class Session;
}

namespace evaluation {

// Registers the evaluation windows by window name.
void registerWindows(shell::Session& session);

} // namespace evaluation
