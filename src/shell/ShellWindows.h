#pragma once

namespace shell {

class Session;

// Registers the shell's own child windows (the about box) by window name.
void registerWindows(Session& session);

} // namespace shell
