// SPDX-License-Identifier: MIT
#include "platform/Allocator.h"

// Any header of the C library tells whether it is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneAllocator() {
#if defined(__GLIBC__)
  // Reading a document makes and frees millions of small blocks: the parser's tree, the
  // records read from it, the items. glibc keeps small freed blocks in "fast bins" without
  // merging them with their neighbours, and merges all of them at once when a larger block
  // is asked for; after a big document that one merge walks memory block by block and cost
  // a quarter to a third of reading a 100,000-item feed. Without the fast bins each block
  // is merged as it is freed, which costs less in all; the per-thread cache in front of the
  // bins still serves the quick reuse of small blocks. Small documents read as fast either
  // way, and the peak memory of an update run stays the same.
  mallopt(M_MXFAST, 0);
#endif
}

}  // namespace platform
