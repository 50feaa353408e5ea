// The catalogue knows every area.
#include "WindowCatalog.h"
#include "claims/ClaimWindows.h"
#include "shell/ShellWindows.h"
