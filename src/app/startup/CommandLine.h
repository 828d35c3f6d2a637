// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/startup/HandOff.h"
#include "settings/Settings.h"

namespace app {

// The switches of the command line.
struct CommandLine {
  bool Startup = false;                        // "/startup": started at log-on
  bool Update = false;                         // "/update": write the built-in files again
  bool NoInstall = false;                      // "/noinstall" (also set by "/noinstalladmin")
  bool NoInstallAdmin = false;                 // "/noinstalladmin": also move old data out of the program folder
  std::optional<settings::ViewMode> ViewMode;  // none when no display-mode switch was given
  bool Help = false;                           // "--help" or "-h": the usage is printed and nothing else happens
  bool Version = false;                        // "--version"
  // An address or feed file the desktop handed over (see HandOffOfArgument): the first
  // argument that is one. Such arguments carry no switches.
  std::optional<HandOff> Handed;
};

// Reads the switches from the arguments (without the program's own path). The slash
// switches are found anywhere in the arguments taken together, ignoring letter case, so
// "/noinstalladmin" also counts as "/noinstall"; an argument that hands over an address
// or a file is left out of that search (a feed's address may well hold "/update"). The
// display-mode switches "-r", "-l", "-b" and "-s" must each be a whole argument; the
// first of them wins. Relative file names are taken against `workingFolder`.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder = {},
                             const FileTest& isFile = {});

// The text of "plover --help" (code page 932).
std::string DesktopUsage();

// The program's version, as "plover --version" and "plover-cli --version" print it.
std::string ProgramVersion();

}  // namespace app
