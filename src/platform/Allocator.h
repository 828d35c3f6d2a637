// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Sets the C library's allocator up for the way this program uses memory. Called first
// thing in main, before any thread starts; the benchmarks call it too, so that they
// measure what the programs do.
void TuneAllocator();

}  // namespace platform
