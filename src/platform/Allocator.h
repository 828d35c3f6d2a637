// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace platform {

// Sets the C library's allocator up for the way this program uses memory. Called first
// thing in main, before any thread starts; the benchmarks call it too, so that they
// measure what the programs do.
void TuneAllocator();

// How many freed small blocks the allocator keeps aside unmerged right now (glibc's fast
// bins); 0 where the allocator does not say.
size_t UnmergedSmallBlocks();

}  // namespace platform
