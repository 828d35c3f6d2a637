// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// The longest title a scrap's file name is made from, in bytes.
inline constexpr size_t kScrapTitleLimit = 45;

// The file name (without ".mht") of the offline copy of an address: a few letters of the
// address and three checksums of its bytes, all after the first four characters, so that
// "http:" and "https:" addresses of the same page differ only by the "s" they keep. Two
// addresses that differ only in their first four characters share a name. The name holds
// ASCII letters and digits only.
std::string OfflineCopyName(std::string_view address);

// The text (code page 932) made fit for a file name: characters are taken in order, the
// single-byte ones of ?*\",.;:|<>/%$@+=#& and the control bytes are dropped, and taking
// stops as soon as what was taken reaches `limit` bytes, so the result may reach one
// character beyond the limit. A double-byte character, and a character reference that
// stands for a character code page 932 cannot hold, is taken whole.
std::string FileNameSafe(std::string_view text, size_t limit);

}  // namespace shell
