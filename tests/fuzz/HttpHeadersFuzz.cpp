// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as the header block of a server's answer, the way the fetch
// workers read every answer: entity tag, freshness, Retry-After and HTTP dates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fetch/ResponseHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  (void)fetch::ExtractETag(block);
  (void)fetch::FreshSeconds(block);
  (void)fetch::RetryAfterSeconds(block, 1'700'000'000);
  (void)fetch::ParseHttpDate(block);
  return 0;
}
