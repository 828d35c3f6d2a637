// SPDX-License-Identifier: MIT
#include "app/main/HelpCommands.h"

#include "app/startup/CommandLine.h"
#include "app/startup/SystemFacts.h"
#include "platform/Files.h"
#include "shell/keys/KeyHelp.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {
namespace {

// A path whose code-page-932 conversion comes back empty is shown unchanged.
std::string Shown(const std::string& path) {
  const std::string sjis = text::Utf8ToSjis(path);
  return sjis.empty() ? path : sjis;
}

}  // namespace

std::string AboutText(const std::string& dataFolder) {
  return text::J("Plover for Linux") + "\r\n" + text::J("バージョン ") + ProgramVersion() + "\r\n\r\n" +
         text::J("ライセンス: MIT License") + "\r\n" + text::J("データフォルダ: ") + Shown(dataFolder);
}

std::string KeyboardReferencePath(const std::string& dataFolder) {
  // dataFolder must end in a separator: "/data/" gives "/data/system/keyboard.html".
  return dataFolder + "system/" + kKeyboardReferenceFile;
}

bool WriteKeyboardReference(const std::string& dataFolder) {
  const std::string page = shell::KeyboardHelpHtml();
  const std::string path = KeyboardReferencePath(dataFolder);
  // A file whose whole content already equals the page counts as written, so the disk is not
  // touched.
  if (platform::ReadWholeFile(path) == page) return true;
  // The folder chain is created first; the write runs only if that succeeded, and either failure
  // returns false.
  return platform::CreateFolders(platform::FolderOf(path)) && platform::WriteFileDurably(path, page);
}

std::optional<std::string> KeyboardReferenceAddress(const std::string& dataFolder, const std::string& systemAddress) {
  // Only the file's existence is checked, not its content.
  if (!platform::FileExists(KeyboardReferencePath(dataFolder))) return std::nullopt;
  return systemAddress + kKeyboardReferenceFile;
}

std::string KeyboardReferenceMissingText(const std::string& dataFolder) {
  // The path is shown the same way as in AboutText.
  return text::J("キーボードの操作一覧が見つかりません。") + "\r\n" + Shown(KeyboardReferencePath(dataFolder));
}

}  // namespace app
