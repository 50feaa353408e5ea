#pragma once

namespace shell {
class Session;
}

namespace documents {

// Registers the document windows the main menu opens (the office desk, the
// common routing paths).
void registerWindows(shell::Session& session);

} // namespace documents
