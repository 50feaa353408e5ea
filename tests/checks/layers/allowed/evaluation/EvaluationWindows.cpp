// The area's top knows every folder.
#include "evaluation/EvaluationService.h"
#include "evaluation/scorers/Window.h"
