// A folder of claims/ that the table of its folders does not name.
#include "claims/misc/Window.h"
