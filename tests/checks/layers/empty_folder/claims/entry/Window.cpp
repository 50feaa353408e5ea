// The claim entry reaching the inquiry, which builds on it, by a path with
// an empty folder.
#include "claims//inquiry/InquiryWindow.h"
