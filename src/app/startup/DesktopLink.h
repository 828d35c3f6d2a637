// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace app {

// The user's desktop folder: XDG_DESKTOP_DIR of ~/.config/user-dirs.dirs, else ~/Desktop.
// With a trailing "/".
std::string DesktopFolder();

// A link to `address` on the desktop (a freedesktop.org ".desktop" file of type Link),
// named after `name` (code page 932). A name taken already gets " (2)", " (3)", ...
// False when the folder is missing or the file could not be written.
bool CreateDesktopLink(const std::string& folder, const std::string& name, const std::string& address);

}  // namespace app
