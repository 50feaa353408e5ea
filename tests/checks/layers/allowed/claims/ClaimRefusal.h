// A refusal of the claims, built on the platform's error, no widget.
#include "platform/AppError.h"

class ClaimRefusal : public platform::RuleError {
};
