// SPDX-License-Identifier: MIT
#include "platform/AddressScheme.h"

#include "platform/Ascii.h"

namespace platform {
namespace {

bool Ignored(char c) {
  return c == '\t' || c == '\n' || c == '\r';
}

bool Leading(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

bool SchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The address from its first character a browser reads, with tabs and line breaks out.
// Only the start matters to every question here, so the copy stops after `limit` bytes.
std::string ReadStart(std::string_view address, size_t limit) {
  size_t at = 0;
  while (at < address.size() && Leading(address[at])) ++at;
  std::string start;
  for (; at < address.size() && start.size() < limit; ++at) {
    if (!Ignored(address[at])) start.push_back(address[at]);
  }
  return start;
}

// Schemes are short; anything longer before a colon is no scheme a browser acts on.
constexpr size_t kLongestScheme = 32;

}  // namespace

std::string AddressScheme(std::string_view address) {
  const std::string start = ReadStart(address, kLongestScheme + 1);
  std::string scheme;
  for (size_t i = 0; i < start.size(); ++i) {
    const char c = start[i];
    if (c == ':') return scheme;
    if (!SchemeChar(c, i == 0)) return {};
    scheme.push_back(AsciiLower(c));
  }
  return {};
}

bool IsScriptAddress(std::string_view address) {
  const std::string scheme = AddressScheme(address);
  if (scheme == "javascript" || scheme == "vbscript") return true;
  if (scheme != "data") return false;
  // The media type follows the colon; blanks before it are read over as well.
  const std::string start = ReadStart(address, 64);
  std::string_view type = std::string_view(start).substr(scheme.size() + 1);
  while (!type.empty() && Leading(type.front())) type.remove_prefix(1);
  return !StartsWithAsciiNoCase(type, "image/") || StartsWithAsciiNoCase(type, "image/svg");
}

bool IsLocalFileReference(std::string_view address) {
  if (AddressScheme(address) == "file") return true;
  const std::string start = ReadStart(address, 1);
  return !start.empty() && (start.front() == '/' || start.front() == '\\');
}

}  // namespace platform
