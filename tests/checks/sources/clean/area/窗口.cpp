#include "Part.h"
