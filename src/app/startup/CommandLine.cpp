// SPDX-License-Identifier: MIT
#include "app/startup/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/Files.h"
#include "text/Literal.h"

namespace app {
namespace {

// Only the ASCII letters A to Z change; every other byte, multibyte text included, passes through
// unchanged.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

struct ModeSwitch {
  const char* argument;
  settings::ViewMode viewMode;
};

// The table's order decides nothing: the parse loops over the arguments outermost, so the first
// argument equal to any entry wins.
constexpr ModeSwitch kModeSwitches[] = {{"-r", settings::ViewMode::kStandard},
                                        {"-l", settings::ViewMode::kList},
                                        {"-b", settings::ViewMode::kBrowser},
                                        {"-s", settings::ViewMode::kView}};

// Arguments that are the program's own words, never an address or a file.
constexpr std::string_view kSwitchWords[] = {"/startup", "/update", "/noinstall", "/noinstalladmin", "-r", "-l", "-b",
                                             "-s",       "--help",  "-h",         "--version"};

// This is an exact match on the whole lowercased argument, so an argument merely containing
// "/update" is not a switch word.
bool SwitchWord(const std::string& lower) {
  return std::find(std::begin(kSwitchWords), std::end(kSwitchWords), lower) != std::end(kSwitchWords);
}

// When the current folder cannot be read, "/" is used, so relative names still resolve against
// some folder.
std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string("/") : folder.string();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder,
                             const FileTest& isFile) {
  CommandLine result;
  // When no test is given, the question of whether a path is a file is put to the real file
  // system.
  const FileTest fileTest =
      isFile ? isFile : FileTest([](const std::string& path) { return platform::FileExists(path); });
  const std::string folder = workingFolder.empty() ? CurrentFolder() : workingFolder;
  // The program's own path is left out: on this system every path is full of slashes, and
  // a program kept in a folder named "update" must not start as if "/update" were given.
  std::string whole;
  for (const std::string& argument : arguments) {
    const std::string lower = AsciiLower(argument);
    // Switch words never reach HandOffOfArgument, so an argument such as "-s" can never be taken
    // as an address or a file.
    if (!SwitchWord(lower)) {
      if (std::optional<HandOff> handed = HandOffOfArgument(argument, folder, fileTest)) {
        // Only the first hand-off is kept; later ones are dropped and are still left out of the
        // switch search.
        if (!result.Handed) result.Handed = std::move(handed);
        continue;
      }
    }
    // Kept arguments are joined in lowercase, each followed by a space, and the slash switches are
    // then looked for as substrings. So "/NoInstallAdmin" sets both NoInstall and NoInstallAdmin,
    // and "x/startupy" sets Startup.
    whole += lower;
    whole += ' ';
    // Help and version compare whole arguments, not substrings of the joined text.
    if (lower == "--help" || lower == "-h") result.Help = true;
    if (lower == "--version") result.Version = true;
  }
  auto contains = [&whole](std::string_view switchText) { return whole.find(switchText) != std::string::npos; };
  result.Startup = contains("/startup");
  result.Update = contains("/update");
  result.NoInstall = contains("/noinstall");
  result.NoInstallAdmin = contains("/noinstalladmin");

  // A second pass over the arguments in order: "-l -b" gives kList, and with no mode switch
  // ViewMode stays empty.
  for (const std::string& argument : arguments) {
    const std::string lower = AsciiLower(argument);
    for (const ModeSwitch& mode : kModeSwitches) {
      if (lower == mode.argument) {
        result.ViewMode = mode.viewMode;
        // Returning early loses nothing, because the first pass has already set every other field.
        return result;
      }
    }
  }
  return result;
}

std::string DesktopUsage() {
  static constexpr const char* kLines[] = {
      "使い方: plover [スイッチ] [アドレスかファイル]",
      "",
      "Plover は日本語で読むためのフィードリーダーです。チャンネルのツリー、ヘッドラインの一覧と",
      "タブ式のブラウザーを一つのウィンドウに持ちます。",
      "",
      "スイッチ:",
      "  -r, -l, -b, -s     標準モード、リストモード、ブラウザーモード、ビューモードで始めます",
      "  /startup           ログオン時の起動: ウィンドウを出さずに始め、Pausetime 秒待ちます",
      "  /update            組み込みのファイルを書き直します",
      "  /noinstall         plover.drv の2行目のデータフォルダを使います",
      "  /noinstalladmin    /noinstall と同じく、プログラムのフォルダにある古いデータを移します",
      "  --help             この説明を表示します",
      "  --version          版を表示します",
      "",
      "アドレスかファイル:",
      "  feed: か feeds: のアドレス、http: か https: のアドレス、フィードのファイルを渡すと、",
      "  チャンネルの登録ダイアログがそのアドレスで開きます。Plover が動いていれば、",
      "  動いている Plover のウィンドウで開きます。",
      "",
      "データフォルダ:",
      "  プログラムの隣の plover.drv の1行目が決めます ([APPDATA] は $XDG_DATA_HOME、既定は",
      "  ~/.local/share)。plover.drv がなければプログラムの隣、bin フォルダにインストールした",
      "  プログラムなら [APPDATA]/Plover です。plover-cli も同じフォルダを使います。",
  };
  std::string usage;
  // Each entry, the empty ones included, becomes one line ending in a newline, so the blank
  // entries give blank lines.
  for (const char* line : kLines) usage += text::J(line) + "\n";
  return usage;
}

std::string ProgramVersion() {
  // The text is whatever the PLOVER_VERSION macro expands to, with nothing added.
  return PLOVER_VERSION;
}

}  // namespace app
