// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "settings/MouseCommands.h"

namespace shell {

// The commands of the browser shell that keys and mouse buttons run. The first 31 are the
// mouse command table, in its order: a gesture binding stores the index, a mouse button
// setting the index + 1. The rest are reached by keys only.
enum class ShellCommand : int {
  kBack = 0,              // 前に戻る; the previous page in view mode on the summary
  kForward,               // 次に進む; the next unread in view mode on the summary
  kReload,                // 更新
  kReloadAll,             // 全て更新: bypassing the cache
  kStop,                  // 中止
  kUpFolder,              // 上のフォルダへ
  kCloseTab,              // アクティブなタブを閉じる
  kCloseOtherTabs,        // アクティブなタブ以外を閉じる
  kCloseRightTabs,        // 右側のタブを全て閉じる
  kCloseLeftTabs,         // 左側のタブを全て閉じる
  kNextTab,               // タブの切り替え(右回り)
  kPreviousTab,           // タブの切り替え(左回り)
  kNewTab,                // 新しいタブ
  kToggleTabLock,         // ページロックのON/OFF
  kHomePage,              // ホームページに移動
  kSearchPage,            // 検索ページに移動
  kFindInPage,            // このページを検索
  kSaveAs,                // 名前を付けて保存
  kViewSource,            // ソースの表示
  kToggleSecureMode,      // セキュアモードのON/OFF
  kToggleBrowserMode,     // ブラウザモードのON/OFF
  kToggleMarker,          // マーカーのON/OFF
  kAddFavourite,          // お気に入りの追加
  kOtherBrowser,          // 別のブラウザでページを開く
  kCopyAddress,           // URLをクリップボードにコピー
  kCopyTitleAndAddress,   // タイトル+URLをクリップボードにコピー
  kAddChannelDialog,      // チャンネルの追加ダイアログの表示
  kFavouritesPanel,       // お気に入りのON/OFF
  kHistoryPanel,          // 履歴のON/OFF
  kNextUnread,            // 次の未読
  kReadingMode,           // リーダーモード: the page's article in the reading mode
  kPagePrevious,          // view mode: the previous page of the summary
  kPageNext,              // view mode: the next page, or the next unread channel
  kNextTabFocusView,      // the next tab, and the focus to its view
  kPreviousTabFocusView,  // the previous tab, and the focus to its view
  kZoomOut,               // the text one size smaller
  kZoomIn,                // the text one size larger
  kOrganiseFavourites,
  kFocusAddress,
  kFocusSearch,
  kFocusEngine,
  kFocusReadFilter,
  kFocusDateFilter,
  kFocusKeyword,
  kToggleListMode,
  kToggleViewMode,
  kNextReadFilter,
  kNextDateFilter,
  kToggleKeywordFilter,
  kOpenChannelSite,        // the selected channel's (or favourite's) site in the active view
  kOpenChannelSiteNewTab,  // the same in a new tab
  kOpenRowsInNewTabs,      // the selected headline rows, each in a new tab
  kManual,                 // the keyboard reference (the program's manual) in a tab
  kUpdateAll,              // a full update run
  kSelectedUpdate,         // the update of everything below the selected node
  kCycleFocus,             // F6
  kCycleFocusBackward,     // Shift+F6
  kFocusPrevious,          // F7 in the view: back to the control the user came from
  kFocusView,              // F7 elsewhere: the active view
  kFocusList,              // Tab in the focus holder
  kFocusSidePaneOrList,    // Shift+Tab in the focus holder
  kFocusHolderArrow,       // Up and Down in the focus holder
  kSelectAllText,          // Ctrl+A in an edit box
  kCopyBoxText,            // Ctrl+L in an edit box
  kPrint,                  // 印刷
  kDeleteNode,             // Delete in the channel tree
  kOpenFavourite,          // Enter in the favourites tree
  kDeleteFavourite,        // Delete in the favourites tree
  kNothing,                // the key is taken and does nothing
};

// How many commands the mouse table has (indexes 0 to 30).
inline constexpr int kMouseCommandCount = static_cast<int>(settings::kMouseCommandCount);

// The command of a mouse table index; nothing outside 0 to 30.
std::optional<ShellCommand> MouseCommand(int index);

// The command's name in the mouse table (code page 932), e.g. "前に戻る"; empty for the
// commands that keys alone reach.
std::string MouseCommandName(ShellCommand command);

// What a command does, in a few English words, for the keyboard reference.
const char* CommandSummary(ShellCommand command);

}  // namespace shell
