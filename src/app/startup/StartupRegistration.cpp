// SPDX-License-Identifier: MIT
#include "app/startup/StartupRegistration.h"

#include "platform/Ascii.h"
#include "platform/Files.h"
#include "text/Convert.h"

namespace app {

namespace {

constexpr std::string_view kDefaultName = "plover";
constexpr std::string_view kDefaultTitle = "Plover";
constexpr std::string_view kExecKey = "Exec=";

// Characters that make an argument of an Exec line need quoting.
constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`";

// One argument as an Exec line holds it: quoted where needed, with the escapes of a quoted
// argument, then the escapes of a string value (a backslash doubled) and of the field
// codes (a percent sign doubled).
std::string ExecArgument(std::string_view argument) {
  std::string quoted;
  if (argument.find_first_of(kReserved) == std::string_view::npos) {
    quoted = argument;
  } else {
    quoted = "\"";
    for (char c : argument) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  std::string escaped;
  for (char c : quoted) {
    if (c == '\\') escaped += '\\';
    if (c == '%') escaped += '%';
    escaped += c;
  }
  return escaped;
}

// A string value of a desktop file: backslashes doubled.
std::string StringValue(std::string_view value) {
  std::string escaped;
  for (char c : value) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string AutostartFolder(const Environment& environment) {
  const std::optional<std::string> config = environment("XDG_CONFIG_HOME");
  if (config && !config->empty() && config->front() == '/') return WithTrailingSlash(*config) + "autostart/";
  const std::optional<std::string> home = environment("HOME");
  if (home && !home->empty()) return WithTrailingSlash(*home) + ".config/autostart/";
  return std::string();
}

std::string StartupEntryFileName(std::string_view programTitle) {
  if (programTitle.empty() || platform::EqualsAsciiNoCase(programTitle, kDefaultTitle)) {
    return std::string(kDefaultName) + ".desktop";
  }
  std::string name = text::SjisToUtf8(programTitle);
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  }
  if (name.front() == '.') name.front() = '_';
  return name + ".desktop";
}

std::string StartupEntryText(const std::string& programPath, std::string_view programTitle) {
  if (programPath.find_first_of("\r\n") != std::string::npos) return std::string();
  const std::string title = text::SjisToUtf8(programTitle.empty() ? kDefaultTitle : programTitle);
  std::string entry = "[Desktop Entry]\n";
  entry += "Type=Application\n";
  entry += "Name=" + StringValue(title) + "\n";
  entry += std::string(kExecKey) + ExecArgument(programPath) + " /startup\n";
  entry += "Terminal=false\n";
  entry += "X-GNOME-Autostart-enabled=true\n";
  return entry;
}

StartupEntry::StartupEntry(const Environment& environment, std::string programPath, std::string programTitle)
    : programPath_(std::move(programPath)), programTitle_(std::move(programTitle)) {
  const std::string folder = AutostartFolder(environment);
  if (!folder.empty()) path_ = folder + StartupEntryFileName(programTitle_);
}

bool StartupEntry::Registered() const {
  if (path_.empty()) return false;
  const std::optional<std::string> content = platform::ReadWholeFile(path_);
  if (!content) return false;
  // The entry counts when it names something to start, as a run value that is not empty.
  size_t start = 0;
  while (start < content->size()) {
    size_t end = content->find('\n', start);
    if (end == std::string::npos) end = content->size();
    const std::string_view line = std::string_view(*content).substr(start, end - start);
    if (line.starts_with(kExecKey) && line.size() > kExecKey.size()) return true;
    start = end + 1;
  }
  return false;
}

bool StartupEntry::StartupRegistration(StartupOperation operation) {
  if (path_.empty()) return false;
  if (operation == StartupOperation::kRegister) {
    const std::string entry = StartupEntryText(programPath_, programTitle_);
    // The autostart folder is the desktop's to read: the entry is readable like any
    // other desktop file.
    if (!entry.empty() && platform::CreateFolders(platform::FolderOf(path_))) {
      platform::WriteFileDurably(path_, entry, platform::FileAccess::kShared);
    }
  } else if (operation == StartupOperation::kUnregister) {
    platform::RemoveIfPresent(path_);
  }
  return Registered();
}

}  // namespace app
