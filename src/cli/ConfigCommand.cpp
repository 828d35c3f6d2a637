// SPDX-License-Identifier: MIT
// "plover-cli config": the settings of plover.ini, shown and changed with the checks of the
// settings dialog.

#include <ctime>
#include <iostream>
#include <optional>
#include <string>

#include "app/session/DataSession.h"
#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/OpenedFolder.h"
#include "cli/Output.h"
#include "platform/StandardStreams.h"
#include "settings/SettingRules.h"
#include "settings/SettingsStore.h"
#include "store/LocalClock.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace cli {
namespace {

using settings::SettingKey;

// The key a command line names (UTF-8), or a usage error.
SettingKey KeyNamed(const std::string& name) {
  if (std::optional<SettingKey> key = settings::FindSettingKey(name)) return *key;
  throw CommandError(text::J("設定のキーがありません: ") + PathText(name), kExitUsage);
}

std::string SectionAndKey(const SettingKey& key) {
  return key.Section + "." + key.Key;
}

void RequireOperands(const CommandArguments& arguments, size_t count, const char* what) {
  if (arguments.operands.size() != count) throw CommandError(text::J(what), kExitUsage);
}

// One line of the standard input without its line end; nothing at the end of the input.
std::optional<std::string> InputLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The user name and password from the standard input: a line each, asked for on a
// terminal, where the password is typed without echo. A missing password line is an empty
// password.
settings::Credential ReadCredentialLines() {
  const bool terminal = platform::IsTerminal(platform::StandardStream::kInput);
  if (terminal) WriteBytes(stderr, text::SjisToUtf8(text::J("ユーザー名: ")));
  const std::optional<std::string> user = InputLine();
  if (!user) throw CommandError(text::J("ユーザー名とパスワードを標準入力から1行ずつ入力してください。"));
  std::optional<std::string> password;
  if (terminal) {
    WriteBytes(stderr, text::SjisToUtf8(text::J("パスワード: ")));
    platform::HiddenTyping hidden;
    password = InputLine();
    WriteBytes(stderr, "\n");
  } else {
    password = InputLine();
  }
  return settings::Credential{text::Utf8ToSjis(*user), text::Utf8ToSjis(password.value_or(""))};
}

// Saves the settings the command changed. A settings file found damaged is not written
// over: the values that could not be read would pass for the user's own.
void SaveChanged(app::DataSession& session) {
  if (session.SettingsState().SettingsFileDamaged) {
    throw CommandError(text::J("設定ファイル plover.ini が壊れているため、変更できません。") + "\n" +
                       text::J("ファイルを修復するか削除してから、もう一度実行してください: ") +
                       PathText(session.IniFileName()));
  }
  if (!settings::SaveSettings(session.IniFileName(), session.Settings(), session.SettingsState())) {
    throw CommandError(text::J("設定を保存できませんでした: ") + PathText(session.IniFileName()));
  }
}

int ListSettings(app::DataSession& session) {
  const settings::Settings defaults =
      settings::DefaultSettings(static_cast<int32_t>(store::PackedFileDateTime(std::time(nullptr))));
  for (const SettingKey& key : settings::SettingKeys(session.Settings())) {
    PrintLine(stdout, key.Section + "\t" + key.Key + "\t" + settings::StoredValue(session.Settings(), key) + "\t" +
                          settings::StoredValue(defaults, key));
  }
  return kExitOk;
}

}  // namespace

int RunConfig(const CommandContext& context, const CommandArguments& arguments) {
  if (arguments.operands.empty())
    throw CommandError(text::J("list, get, set, set-credential のいずれかを指定してください。"), kExitUsage);
  const std::string& action = arguments.operands[0];
  if (action == "list") {
    RequireOperands(arguments, 1, "list には引数はありません。");
    OpenedFolder folder(context, app::DataAccess::kReadOnly, OpenedFolder::Use::kSettingsOnly);
    return ListSettings(folder.Session());
  }
  if (action == "get") {
    RequireOperands(arguments, 2, "キーを1つ指定してください。");
    const SettingKey key = KeyNamed(arguments.operands[1]);
    OpenedFolder folder(context, app::DataAccess::kReadOnly, OpenedFolder::Use::kSettingsOnly);
    PrintLine(stdout, settings::StoredValue(folder.Session().Settings(), key));
    return kExitOk;
  }
  if (action == "set") {
    RequireOperands(arguments, 3, "キーと値を指定してください。");
    const SettingKey key = KeyNamed(arguments.operands[1]);
    OpenedFolder folder(context, app::DataAccess::kReadWrite, OpenedFolder::Use::kSettingsOnly);
    app::DataSession& session = folder.Session();
    const std::string value = text::Utf8ToSjis(arguments.operands[2]);
    if (std::optional<std::string> refused = settings::SetStoredValue(session.Settings(), key, value)) {
      throw CommandError(*refused);
    }
    SaveChanged(session);
    PrintLine(stdout,
              text::J("設定しました: ") + SectionAndKey(key) + "=" + settings::StoredValue(session.Settings(), key));
    return kExitOk;
  }
  if (action == "set-credential") {
    RequireOperands(arguments, 2, "キーを1つ指定してください。");
    const SettingKey key = KeyNamed(arguments.operands[1]);
    if (key.Rule->Form != settings::ValueForm::kCredential) {
      throw CommandError(key.Key + text::J(" はユーザー名とパスワードの設定ではありません。"));
    }
    OpenedFolder folder(context, app::DataAccess::kReadWrite, OpenedFolder::Use::kSettingsOnly);
    app::DataSession& session = folder.Session();
    const settings::Credential credential = ReadCredentialLines();
    if (std::optional<std::string> refused = settings::SetCredentialValue(session.Settings(), key, credential)) {
      throw CommandError(*refused);
    }
    SaveChanged(session);
    PrintLine(stdout, text::J("設定しました: ") + SectionAndKey(key));
    return kExitOk;
  }
  throw CommandError(text::J("不明な操作です: ") + PathText(action), kExitUsage);
}

}  // namespace cli
