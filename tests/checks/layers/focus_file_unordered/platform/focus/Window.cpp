// A file of the focus rules that their order does not place.
#include "platform/focus/SeenMeasure.h"
