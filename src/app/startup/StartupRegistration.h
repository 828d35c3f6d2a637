// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "app/session/DataFolder.h"

// The entry that starts the program when the user logs in: a desktop file in the XDG
// autostart folder that runs the desktop program with "/startup", the switch of a log-on
// start.
namespace app {

enum class StartupOperation { kQuery, kRegister, kUnregister };

// The autostart folder, with a trailing "/": $XDG_CONFIG_HOME/autostart when
// XDG_CONFIG_HOME is an absolute path, otherwise $HOME/.config/autostart; empty when
// neither is known.
std::string AutostartFolder(const Environment& environment);

// The entry's file name: "plover.desktop", or the program title (code page 932) when it
// is other than "Plover" in any letter case, with the characters a file name cannot hold
// replaced by "_".
std::string StartupEntryFileName(std::string_view programTitle);

// The desktop file that starts `programPath` with "/startup", its name the program title.
// Empty when the path cannot be written into one (a line break in it).
std::string StartupEntryText(const std::string& programPath, std::string_view programTitle);

// The log-on start entry of one program.
class StartupEntry {
 public:
  // `programPath`: the desktop program to start; `programTitle`: the ProgramTitle setting.
  StartupEntry(const Environment& environment, std::string programPath, std::string programTitle);

  // Queries, writes or removes the entry; true when it exists afterwards (its file is
  // there and names a program to start).
  bool StartupRegistration(StartupOperation operation);

  // The entry's file; empty when there is no autostart folder to keep it in.
  const std::string& Path() const { return path_; }

 private:
  bool Registered() const;

  std::string programPath_;
  std::string programTitle_;
  std::string path_;
};

}  // namespace app
