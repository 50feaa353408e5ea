// A file at the top that includes the one that knows every folder.
#include "documents/DocumentWindows.h"
