// SPDX-License-Identifier: MIT
#include "shell/tools/OtherBrowser.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/Ascii.h"
#include "shell/navigation/PageAddress.h"
#include "shell/tools/ProgramSearch.h"
#include "text/Convert.h"
#include "text/Cut.h"

namespace shell {

namespace {

constexpr std::string_view kWebSchemes[] = {"http:", "https:", "ftp:"};

bool IsWebAddress(std::string_view address) {
  for (std::string_view scheme : kWebSchemes) {
    if (platform::StartsWithAsciiNoCase(address, scheme)) return true;
  }
  return false;
}

}  // namespace

// An empty program_ means the desktop's opener. FindProgram returns a name holding "/" unchanged,
// else the first executable match along searchPath_.
std::optional<std::string> OtherBrowser::ProgramPath() const {
  const std::string name = program_.empty() ? std::string(kDesktopOpener) : program_;
  return FindProgram(name, searchPath_);
}

bool OtherBrowser::Open(const std::string& address) {
  const std::string trimmed = text::TrimJ(address);
  // Addresses that IsCommandAddress accepts are never handed out; the web-scheme limit applies
  // only when no browser was named.
  if (IsCommandAddress(trimmed)) return false;
  if (program_.empty() && !IsWebAddress(trimmed)) return false;
  return Start(trimmed);
}

bool OtherBrowser::OpenOfflineCopy(const std::string& copy) {
  const std::string trimmed = text::TrimJ(copy);
  // Accepts an absolute path or a "file:" address in any letter case, and then only when
  // IsWebArchiveAddress also holds.
  const bool local = trimmed.starts_with('/') || platform::StartsWithAsciiNoCase(trimmed, "file:");
  if (!local || !IsWebArchiveAddress(trimmed)) return false;
  return Start(trimmed);
}

bool OtherBrowser::Start(const std::string& address) {
  if (address.empty() || address.front() == '-') return false;
  const std::optional<std::string> program = ProgramPath();
  if (!program) return false;
  // The address is converted from code page 932 to UTF-8 and passed as the program's single
  // argument.
  return launcher_.Start(*program, {text::SjisToUtf8(address)});
}

}  // namespace shell
