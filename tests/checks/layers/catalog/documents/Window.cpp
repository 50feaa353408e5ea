// An area reaching the catalogue that knows every area.
#include "WindowCatalog.h"
