// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether the desktop has a program for a kind of file or address (a MIME type such as
// "inode/directory", or "x-scheme-handler/mailto" for mailto: addresses), as xdg-mime at
// `xdgMime` answers "query default": true when it names a program, false when it names
// none. Nothing when it could not tell: it could not be started, failed, or did not answer
// within kAnswerWaitMs (it is then ended). xdg-open and xdg-email start whatever they find
// and report a missing program only in their exit status, which nobody sees; this asks
// first, so that the user can be told.
std::optional<bool> DesktopHasHandler(const std::string& xdgMime, const std::string& mimeType);

inline constexpr int kAnswerWaitMs = 5000;

}  // namespace platform
