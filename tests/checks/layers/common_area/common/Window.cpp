// A shared business piece reaching into an area that builds on it.
#include "claims/ClaimService.h"
