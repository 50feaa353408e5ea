#include "files/FileWindows.h"

#include "shell/Session.h"

namespace files {

void registerWindows(shell::Session&)
{
}

} // namespace files
