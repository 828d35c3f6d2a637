// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "platform/Allocator.h"

namespace platform {
namespace {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kGlibcAllocator = true;
#else
constexpr bool kGlibcAllocator = false;
#endif

// How many freed small blocks glibc keeps aside unmerged right now (its fast bins).
size_t UnmergedSmallBlocks() {
  return mallinfo2().smblks;
}

// Small blocks freed in a burst, as a document's records are: once the allocator is tuned,
// none of them waits unmerged for a later large request.
TEST(AllocatorTest, FreedSmallBlocksAreMergedAtOnceOnceTuned) {
  if (!kGlibcAllocator) GTEST_SKIP() << "the sanitizers bring their own allocator";
  const auto burst = [] {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 4000; ++i) blocks.push_back(std::make_unique<char[]>(24 + i % 5 * 8));
    // Every other one first, so that freed blocks are not next to each other.
    for (size_t i = 0; i < blocks.size(); i += 2) blocks[i].reset();
  };
  burst();
  EXPECT_GT(UnmergedSmallBlocks(), 0u) << "glibc's fast bins should hold blocks before tuning";
  TuneAllocator();
  burst();
  EXPECT_EQ(UnmergedSmallBlocks(), 0u);
  // glibc's own setting back, so that the test can run again in this process.
  mallopt(M_MXFAST, 64 * static_cast<int>(sizeof(size_t)) / 4);
}

}  // namespace
}  // namespace platform
