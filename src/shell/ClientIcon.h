#pragma once

#include <QIcon>

namespace shell {

// The client's own icon, in the banner's colours: the main window, the
// windows it holds and the login window show it in their title bars.
QIcon clientIcon();

} // namespace shell
