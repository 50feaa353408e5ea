// The shell takes the GBK table of rtfhtml/, and nothing else of it.
#include "rtfhtml/GbkCharTable.h"
#include "rtfhtml/RtfToHtml.h"
