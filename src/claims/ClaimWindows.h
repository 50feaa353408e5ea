#pragma once

namespace shell {
class Session;
}

namespace claims {

// Registers the claim windows that others open by name.
void registerWindows(shell::Session& session);

} // namespace claims
