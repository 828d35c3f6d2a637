// SPDX-License-Identifier: MIT
#include "settings/MouseCommands.h"

#include <array>

#include "text/Literal.h"

namespace settings {

namespace {

// The position in this list is the command index: a gesture binding stores it as it is and a
// mouse-button setting stores it plus one, so inserting or reordering names changes which command
// saved settings run. The array's size is kMouseCommandCount, so an extra name fails to compile.
constexpr std::array<const char*, kMouseCommandCount> kNames = {
    "前に戻る",
    "次に進む",
    "更新",
    "全て更新",
    "中止",
    "上のフォルダへ",
    "アクティブなタブを閉じる",
    "アクティブなタブ以外を閉じる",
    "右側のタブを全て閉じる",
    "左側のタブを全て閉じる",
    "タブの切り替え(右回り)",
    "タブの切り替え(左回り)",
    "新しいタブ",
    "ページロックのON/OFF",
    "ホームページに移動",
    "検索ページに移動",
    "このページを検索",
    "名前を付けて保存",
    "ソースの表示",
    "セキュアモードのON/OFF",
    "ブラウザモードのON/OFF",
    "マーカーのON/OFF",
    "お気に入りの追加",
    "別のブラウザでページを開く",
    "URLをクリップボードにコピー",
    "タイトル+URLをクリップボードにコピー",
    "チャンネルの追加ダイアログの表示",
    "お気に入りのON/OFF",
    "履歴のON/OFF",
    "次の未読",
    "リーダーモード",
};

}  // namespace

const std::vector<std::string>& MouseCommandNames() {
  // Converted once, on the first call, into a function-local static; every later call returns that
  // same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> converted;
    for (const char* name : kNames) converted.push_back(text::J(name));
    return converted;
  }();
  return names;
}

std::string NoMouseCommandName() {
  return text::J("- 割り当てない -");
}

}  // namespace settings
