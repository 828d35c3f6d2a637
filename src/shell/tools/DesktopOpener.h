// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/Process.h"
#include "shell/tools/OtherBrowser.h"

namespace shell {

// Hands files, folders and addresses to the desktop: xdg-open opens each with the program
// the desktop associates with it (a folder in the file manager, a web address in the
// browser the desktop chose). Nothing goes through a shell: the path or address is the
// one argument xdg-open gets.
class DesktopOpener {
 public:
  // `searchPath` as for OtherBrowser: where xdg-open is looked for.
  DesktopOpener(platform::ProcessLauncher& launcher, std::string searchPath)
      : launcher_(launcher), desktop_(launcher, std::move(searchPath)) {}

  // A local folder or file by its absolute path (native text). False when the path is not
  // absolute, xdg-open could not be started, or the path is a folder and the desktop has
  // no program for folders.
  bool OpenPath(const std::string& path);

  // An "http:", "https:" or "ftp:" address (code page 932); anything else is refused.
  bool OpenAddress(const std::string& address) { return desktop_.Open(address); }

 private:
  platform::ProcessLauncher& launcher_;
  OtherBrowser desktop_;  // without a program of its own: the desktop's opener
};

}  // namespace shell
