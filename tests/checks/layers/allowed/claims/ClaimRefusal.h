// A refusal of the claims, built on the platform's error, no widget.
#include "platform/core/AppError.h"

class ClaimRefusal : public platform::RuleError {
};
