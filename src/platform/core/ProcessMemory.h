#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

// A desktop's share of memory for the C library's allocator, set once when
// the program starts: blocks of up to 64 MB come from the heap, and up to
// 128 MB of freed heap is kept for the next use rather than handed back to
// the system at once. A list of thousands of rows is read into memory that
// the previous refresh freed, instead of into fresh pages the system must
// fault in one by one, which on a virtual machine costs more than reading the
// rows. Nothing where the allocator has no such settings.
inline void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace platform
