// SPDX-License-Identifier: MIT
#include "app/startup/DesktopLink.h"

#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace app {
namespace {

// An unset HOME gives the empty string, not a null pointer, so every path built from Home() still
// has a value.
std::string Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

// The value of XDG_DESKTOP_DIR in the text of user-dirs.dirs ("$HOME/Desktop").
std::string DesktopDirOf(const std::string& text) {
  // Walks the text one line at a time. A last line with no '\n' is still read, because `end` is
  // clamped to the text's size.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::string key = "XDG_DESKTOP_DIR=\"";
    // Only a line of the exact form XDG_DESKTOP_DIR="…" counts. The size check drops a line that
    // holds only the key and its opening quote, which would leave nothing between the quotes.
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // substr(5) drops the five characters of "$HOME". For example, "$HOME/Desktop" with
    // HOME=/home/u becomes "/home/u/Desktop".
    if (value.starts_with("$HOME")) value = Home() + value.substr(5);
    // A value that is still not absolute is passed over and the search goes on. The first absolute
    // value wins.
    if (value.starts_with("/")) return value;
  }
  return {};
}

// A file name of the caption: no "/" and no control characters, not hidden.
std::string FileNameOf(const std::string& name) {
  // The check runs on the UTF-8 form. The cast to unsigned char keeps bytes of 0x80 and above from
  // counting as control characters, so multibyte characters survive.
  std::string file = platform::Cp932ToUtf8(name);
  for (char& c : file) {
    if (c == '/' || (static_cast<unsigned char>(c) < 0x20)) c = '_';
  }
  while (!file.empty() && file.front() == '.') file.erase(0, 1);
  // For example, in a 250-byte name where a 3-byte character starts at byte 199, byte 200 is a
  // continuation byte (10xxxxxx). The cut then moves back to 199, so no partial character is left.
  if (file.size() > 200) {
    // The name is UTF-8 here: the cut goes before the character that byte 200 falls in.
    size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(file[cut]) & 0xC0) == 0x80) --cut;
    file.resize(cut);
  }
  // A name that ends up empty, such as "..." or "", gets the file name "link".
  return file.empty() ? std::string("link") : file;
}

// A value of a .desktop file: one line, with its backslashes escaped.
std::string EntryValue(const std::string& text) {
  std::string value;
  for (const char c : text) {
    // Backslashes are doubled and CR/LF become spaces, so each value stays on the line of its own
    // key.
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '\n' || c == '\r') {
      value += ' ';
    } else {
      value += c;
    }
  }
  return value;
}

}  // namespace

std::string DesktopFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is used only when it is an absolute path. An unset, empty or relative value
  // falls back to ~/.config.
  const std::string configHome = config != nullptr && config[0] == '/' ? config : Home() + "/.config";
  if (const std::optional<std::string> dirs = platform::ReadWholeFile(configHome + "/user-dirs.dirs")) {
    const std::string desktop = DesktopDirOf(*dirs);
    // A missing user-dirs.dirs, or one with no usable entry, falls back to ~/Desktop/.
    if (!desktop.empty()) return platform::WithSlash(desktop);
  }
  return Home() + "/Desktop/";
}

bool CreateDesktopLink(const std::string& folder, const std::string& name, const std::string& address) {
  if (!platform::FolderExists(folder)) return false;
  const std::string base = platform::WithSlash(folder) + FileNameOf(name);
  std::string path = base + ".desktop";
  // The first try is "name.desktop", then "name (2).desktop" and onward. Once "name (999).desktop"
  // is taken too, the result is false and nothing is written.
  for (int number = 2; platform::NameExists(path); ++number) {
    if (number > 999) return false;
    path = base + " (" + std::to_string(number) + ").desktop";
  }
  const std::string text = "[Desktop Entry]\nType=Link\nName=" + EntryValue(platform::Cp932ToUtf8(name)) +
                           "\nURL=" + EntryValue(platform::Cp932ToUtf8(address)) + "\nIcon=text-html\n";
  // The file is written with private access rights.
  return platform::WriteFileDurably(path, text, platform::FileAccess::kPrivate);
}

}  // namespace app
