// SPDX-License-Identifier: MIT
#include "shell/keys/KeyHelp.h"

#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "settings/TMouseActionType.h"
#include "text/Html.h"

namespace shell {
namespace {

using C = ShellCommand;
using K = KeyCondition;

// The arrow keys read as arrows; every other key as the keyboard labels it.
std::string KeyHelpName(Key key) {
  // Arrows get symbols because the page is Japanese text in UTF-8; KeyName, used for every other
  // key, spells them in English as Left, Right, Up and Down.
  switch (key) {
    case Key::kLeft:
      return "←";
    case Key::kRight:
      return "→";
    case Key::kUp:
      return "↑";
    case Key::kDown:
      return "↓";
    default:
      return KeyName(key);
  }
}

// The keys of a binding: the one stroke it takes, or each of the strokes it takes, or the
// key with any modifiers.
std::string BindingKeys(Key key, ModifierSets sets) {
  // Walks the eight combinations of Shift (1), Ctrl (2) and Alt (4) in numeric order and keeps
  // each one the binding's sets accept. An empty set leaves this empty, and the function then
  // returns an empty string.
  std::vector<uint8_t> accepted;
  for (uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
    if (Accepts(sets, modifiers)) accepted.push_back(modifiers);
  }
  // All eight accepted, as with kAnyModifiers, collapses to the bare key plus a note that held
  // modifiers make no difference.
  if (accepted.size() == 8) return KeyHelpName(key) + "（Ctrl・Alt・Shift を押していても同じ）";
  // Seven accepted means exactly one combination is excluded, and the inner loop finds it. For
  // kButAltAlone (0xFF less bit 4) that is modifiers 4, so F2 is written with Alt+F2 named as the
  // exception.
  if (accepted.size() == 7) {
    for (uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
      if (!Accepts(sets, modifiers)) {
        return KeyHelpName(key) + "（" + StrokeHelpName(KeyStroke{key, modifiers}) + " を除き、Ctrl・Alt・Shift " +
               "を押していても同じ）";
      }
    }
  }
  // Any other set lists each accepted stroke, joined by the Japanese comma. Ctrl or Ctrl+Shift on
  // N gives "Ctrl+N、Ctrl+Shift+N", Ctrl (2) coming before Ctrl+Shift (3).
  std::string out;
  for (const uint8_t modifiers : accepted) {
    if (!out.empty()) out += "、";
    out += StrokeHelpName(KeyStroke{key, modifiers});
  }
  return out;
}

// The page is UTF-8, where no byte of a multi-byte character is ASCII: the text layer's
// escaper, which works byte by byte, serves it as well.
std::string Escaped(std::string_view utf8) {
  return text::HtmlEscape(utf8, false);
}

// Writes one HTML table with a row per binding, in the key table's own order. withOrder adds the
// ページが先 column, marked ○ only for bindings whose order is kAfterPage.
void AppendBindings(std::string& out, const std::vector<KeyBinding>& table, bool withOrder) {
  out += withOrder ? "<table>\n<tr><th>キー</th><th>操作</th><th>使える時</th><th>ページが先</th></tr>\n"
                   : "<table>\n<tr><th>キー</th><th>操作</th><th>使える時</th></tr>\n";
  for (const KeyBinding& binding : table) {
    // Every text cell passes through Escaped before it enters the markup. A binding that always
    // applies gets an empty 使える時 cell, because ConditionHelpText returns "" for kAlways.
    out += "<tr><td>" + Escaped(BindingKeys(binding.key, binding.modifiers)) + "</td><td>" +
           Escaped(CommandHelpText(binding.command)) + "</td><td>" + Escaped(ConditionHelpText(binding.condition)) +
           "</td>";
    if (withOrder) out += std::string("<td>") + (binding.order == PageOrder::kAfterPage ? "○" : "") + "</td>";
    out += "</tr>\n";
  }
  out += "</table>\n";
}

// Names the place a control-key row belongs to; any other control gets an empty name and so an
// empty 場所 cell.
const char* ControlHelpName(FocusControl control) {
  switch (control) {
    case FocusControl::kChannelTree:
      return "チャンネルツリー";
    case FocusControl::kFavouritesTree:
      return "お気に入り";
    case FocusControl::kFocusHolder:
      return "ツリーの代わりにフォーカスを持つ場所";
    case FocusControl::kHistoryList:
      return "履歴";
    case FocusControl::kList:
      return "ヘッドラインリスト";
    default:
      return "";
  }
}

// A menu's caption without its access key and dots: "全て更新(&N)" reads "全て更新".
std::string MenuCaption(std::string_view caption) {
  // Removes the first "(&" through the next ")", then the first remaining ampersand, then trailing
  // dots. For example "新しいタブでURLを開く(&N)..." becomes "新しいタブでURLを開く", and "&URLを開く" becomes
  // "URLを開く".
  std::string out(caption);
  const size_t open = out.find("(&");
  // When "(&" has no closing parenthesis after it, nothing is cut here, and the next step drops
  // only its ampersand.
  if (open != std::string::npos && out.find(')', open) != std::string::npos) {
    out.erase(open, out.find(')', open) - open + 1);
  }
  if (const size_t amp = out.find('&'); amp != std::string::npos) out.erase(amp, 1);
  while (out.ends_with('.')) out.pop_back();
  return out;
}

// The style sheet is inlined so the page needs no outside file; the media query switches to dark
// colours when the system prefers a dark scheme.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:1em 2em;line-height:1.5}table{border-collapse:collapse;margin-bottom:1em}"
    "th,td{border:1px solid #999;padding:2px 8px;text-align:left;vertical-align:top}th{background:#e8e8e8}"
    "@media (prefers-color-scheme:dark){body{background:#202020;color:#e0e0e0}th{background:#383838}}";

}  // namespace

// Modifiers are always written in the fixed order Ctrl, Alt, Shift, so modifiers 7 on Tab reads
// "Ctrl+Alt+Shift+Tab". Arrows come out as symbols through KeyHelpName.
std::string StrokeHelpName(KeyStroke stroke) {
  std::string prefix;
  if ((stroke.modifiers & kCtrl) != 0) prefix += "Ctrl+";
  if ((stroke.modifiers & kAlt) != 0) prefix += "Alt+";
  if ((stroke.modifiers & kShift) != 0) prefix += "Shift+";
  return prefix + KeyHelpName(stroke.key);
}

std::string KeyboardHelpHtml() {
  // Builds the page in the order the layers are tried (view, window, menus, controls) and then the
  // mouse, all appended to one string that ends as a complete HTML document.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>キーボードの操作一覧</title>\n"
      "<style>" +
      std::string(kStyle) +
      "</style></head>\n<body>\n<h1>キーボードの操作一覧</h1>\n"
      "<p>Plover のキーとマウスの操作です。キーは、フォーカスのある場所によって次の順に調べられ、"
      "最初に当てはまったものが使われます: ブラウザの表示、ウィンドウ全体、メニューのショートカット、"
      "フォーカスのある部品。</p>\n"
      "<h2>ブラウザの表示にフォーカスがある時</h2>\n"
      "<p>「ページが先」に○のあるキーは、まずページに渡されます。ページの入力欄やウェブアプリケーションが"
      "そのキーを使った時は、Plover は何もしません。</p>\n";
  // Only the view table is given the ページが先 column; the window table below is written without it.
  AppendBindings(out, ViewKeyBindings(), true);
  out +=
      "<h2>ウィンドウのどこでも</h2>\n"
      "<p>ツリーの名前を変更している間と、ツールバーのドロップダウンリストが開いている間は使えません。"
      "入力欄では Ctrl+A で文字を全て選択し、Ctrl+L で文字をコピーします。チャンネルツリー、お気に入り、"
      "ヘッドラインリストでは、Backspace で前のページに戻り、Esc でページの読み込みを中止し、"
      "Ctrl+↑ と Ctrl+↓ で文字の大きさを変えます。チャンネルツリーとお気に入りでは F2 で名前を変更します。"
      "入力欄に移るキーをその入力欄で押すと、元の場所に戻ります。</p>\n";
  AppendBindings(out, WindowKeyBindings(), false);
  // Each menu row holds one exact stroke, so StrokeHelpName is used directly instead of
  // BindingKeys. The caption is shortened by MenuCaption.
  out += "<h2>メニューのショートカット</h2>\n<table>\n<tr><th>キー</th><th>メニューの項目</th></tr>\n";
  for (const MenuKey& key : MenuKeyBindings()) {
    out += "<tr><td>" + Escaped(StrokeHelpName(key.stroke)) + "</td><td>" + Escaped(MenuCaption(key.caption)) +
           "</td></tr>\n";
  }
  out +=
      "</table>\n<h2>それぞれの場所のキー</h2>\n<table>\n<tr><th>場所</th><th>キー</th><th>操作</th>"
      "<th>使える時</th></tr>\n";
  // Each control binding becomes a row giving the place, its keys through BindingKeys, what it
  // does and when it applies.
  for (const ControlKey& key : ControlKeyBindings()) {
    out += "<tr><td>" + Escaped(ControlHelpName(key.control)) + "</td><td>" +
           Escaped(BindingKeys(key.key, key.modifiers)) + "</td><td>" + Escaped(CommandHelpText(key.command)) +
           "</td><td>" + Escaped(ConditionHelpText(key.condition)) + "</td></tr>\n";
  }
  out +=
      "</table>\n<p>ヘッドラインリストでは、Enter でヘッドラインを開き、Space でページを送って次に進み、"
      "→ と ← で未読・既読・保護を切り替え、Delete で選択したヘッドラインを削除します。</p>\n"
      "<h2>マウス</h2>\n"
      "<p>マウスジェスチャー（設定で有効にした時）は、右ボタンを押したまま 20 ピクセルより長く"
      "まっすぐに動かします。動かした向きはステータスバーに矢印で表示されます。"
      "マウスのボタンとジェスチャーには、次の操作を割り当てられます。</p>\n"
      "<table>\n<tr><th>番号</th><th>操作</th><th>内容</th></tr>\n";
  // Rows are numbered by index from zero to kMouseCommandCount minus one. MouseCommand is
  // dereferenced without a check, so every index in that range must yield a command.
  for (int index = 0; index < kMouseCommandCount; ++index) {
    const ShellCommand command = *MouseCommand(index);
    // Mouse command names are held in CP932 and are converted to UTF-8 before escaping, since the
    // page declares UTF-8.
    out += "<tr><td>" + std::to_string(index) + "</td><td>" +
           Escaped(platform::Cp932ToUtf8(MouseCommandName(command))) + "</td><td>" + Escaped(CommandHelpText(command)) +
           "</td></tr>\n";
  }
  out += "</table>\n<p>最初から用意されているジェスチャー:</p>\n<table>\n<tr><th>ジェスチャー</th><th>操作</th></tr>\n";
  // Gesture text and command name both arrive in CP932 and are converted. action.Command is cast
  // to ShellCommand to look up the name.
  for (const settings::TMouseActionType& action : settings::BuiltInMouseActions()) {
    out += "<tr><td>" + Escaped(platform::Cp932ToUtf8(action.Gesture)) + "</td><td>" +
           Escaped(platform::Cp932ToUtf8(MouseCommandName(static_cast<ShellCommand>(action.Command)))) + "</td></tr>\n";
  }
  out +=
      "</table>\n<p>動かさずに右クリックすると、いつものようにページのメニューが開きます。"
      "マウスの 4 番目と 5 番目のボタンは、設定を変えない限り「前に戻る」と「次に進む」です。</p>\n"
      "</body></html>\n";
  return out;
}

// A value that matches no case falls through to the empty string after the switch.
const char* CommandHelpText(ShellCommand command) {
  switch (command) {
    case C::kBack:
      return "前のページに戻る（ビューモードの概要では前のページ）";
    case C::kForward:
      return "次のページに進む（ビューモードの概要では次の未読）";
    case C::kReload:
      return "表示中のページを再読込";
    case C::kReloadAll:
      return "表示中のページをキャッシュを使わずに再読込";
    case C::kStop:
      return "ページの読み込みを中止";
    case C::kUpFolder:
      return "アドレスの一つ上のフォルダに移動";
    case C::kCloseTab:
      return "表示中のタブを閉じる";
    case C::kCloseOtherTabs:
      return "表示中のタブ以外を閉じる";
    case C::kCloseRightTabs:
      return "右側のタブを全て閉じる";
    case C::kCloseLeftTabs:
      return "左側のタブを全て閉じる";
    case C::kNextTab:
      return "右のタブに切り替える";
    case C::kPreviousTab:
      return "左のタブに切り替える";
    case C::kNewTab:
      return "表示中のページを新しいタブで開く";
    case C::kToggleTabLock:
      return "タブのページロックを切り替える";
    case C::kHomePage:
      return "ホームページに移動";
    case C::kSearchPage:
      return "検索エンジンのページに移動";
    case C::kFindInPage:
      return "ページの中の文字を検索";
    case C::kSaveAs:
      return "ページを名前を付けて保存";
    case C::kViewSource:
      return "ページのソースを新しいタブで表示";
    case C::kToggleSecureMode:
      return "セキュアモードを切り替える";
    case C::kToggleBrowserMode:
      return "ブラウザモードを切り替える";
    case C::kToggleMarker:
      return "検索キーワードの強調表示を切り替える";
    case C::kAddFavourite:
      return "表示中のページをお気に入りに追加";
    case C::kOtherBrowser:
      return "ページを別のブラウザで開く";
    case C::kCopyAddress:
      return "URLをクリップボードにコピー";
    case C::kCopyTitleAndAddress:
      return "タイトルとURLをクリップボードにコピー";
    case C::kAddChannelDialog:
      return "チャンネルの追加ダイアログを開く";
    case C::kFavouritesPanel:
      return "お気に入りの表示を切り替える";
    case C::kHistoryPanel:
      return "履歴の表示を切り替える";
    case C::kNextUnread:
      return "次の未読のヘッドラインへ";
    case C::kReadingMode:
      return "表示中のページの記事をリーダーモードで表示（「戻る」で元のページへ）";
    case C::kPagePrevious:
      return "ビューモードの前のページ";
    case C::kPageNext:
      return "ビューモードの次のページ（最後のページでは次の未読のチャンネル）";
    case C::kNextTabFocusView:
      return "右のタブに切り替えてページにフォーカス";
    case C::kPreviousTabFocusView:
      return "左のタブに切り替えてページにフォーカス";
    case C::kZoomOut:
      return "文字を一段小さく";
    case C::kZoomIn:
      return "文字を一段大きく";
    case C::kOrganiseFavourites:
      return "お気に入りを整理（お気に入りのフォルダを開く）";
    case C::kFocusAddress:
      return "アドレスの入力欄へ（もう一度押すと元の場所へ）";
    case C::kFocusSearch:
      return "ウェブ検索の入力欄へ（もう一度押すと元の場所へ）";
    case C::kFocusEngine:
      return "検索エンジンの選択へ（もう一度押すと元の場所へ）";
    case C::kFocusReadFilter:
      return "既読状態のフィルタへ（もう一度押すと元の場所へ）";
    case C::kFocusDateFilter:
      return "日付のフィルタへ（もう一度押すと元の場所へ）";
    case C::kFocusKeyword:
      return "キーワードの入力欄へ（もう一度押すと元の場所へ）";
    case C::kToggleListMode:
      return "リストモードを切り替える";
    case C::kToggleViewMode:
      return "ビューモードを切り替える";
    case C::kNextReadFilter:
      return "既読状態のフィルタを次に切り替える";
    case C::kNextDateFilter:
      return "日付のフィルタを次に切り替える";
    case C::kToggleKeywordFilter:
      return "キーワードフィルタを切り替える";
    case C::kOpenChannelSite:
      return "選択したチャンネルのサイトを開く";
    case C::kOpenChannelSiteNewTab:
      return "選択したチャンネルのサイトを新しいタブで開く";
    case C::kOpenRowsInNewTabs:
      return "選択したヘッドラインをそれぞれ新しいタブで開く（30 件まで）";
    case C::kManual:
      return "この操作一覧を開く";
    case C::kUpdateAll:
      return "全てのチャンネルを更新";
    case C::kSelectedUpdate:
      return "選択した項目より下を更新";
    case C::kCycleFocus:
      return "フォーカスを次の場所へ";
    case C::kCycleFocusBackward:
      return "フォーカスを前の場所へ";
    case C::kFocusPrevious:
      return "フォーカスを元の場所に戻す";
    case C::kFocusView:
      return "フォーカスをブラウザの表示へ";
    case C::kFocusList:
      return "フォーカスをヘッドラインリストへ";
    case C::kFocusSidePaneOrList:
      return "フォーカスを左側のパネルへ";
    case C::kFocusHolderArrow:
      return "ヘッドラインリストの選択を上下に動かす";
    case C::kSelectAllText:
      return "入力欄の文字を全て選択";
    case C::kCopyBoxText:
      return "入力欄の文字をコピー";
    case C::kPrint:
      return "ページを印刷";
    case C::kDeleteNode:
      return "選択した項目を削除";
    case C::kOpenFavourite:
      return "お気に入りを開く";
    case C::kDeleteFavourite:
      return "お気に入りを削除";
    case C::kNothing:
      return "何もしない";
  }
  return "";
}

// A value that matches no case also gives an empty string.
const char* ConditionHelpText(KeyCondition condition) {
  switch (condition) {
    case K::kAlways:
      return "";
    case K::kHasTabs:
      return "タブがある時";
    case K::kHomeEnabled:
      return "「ホーム」ボタンが使える時";
    case K::kSearchEnabled:
      return "「検索」ボタンが使える時";
    case K::kViewModeSummary:
      return "ビューモードで概要を表示している時";
    case K::kZoomAboveSmallest:
      return "文字が最も小さくない時";
    case K::kZoomBelowLargest:
      return "文字が最も大きくない時";
    case K::kNotBrowserMode:
      return "ブラウザモード以外";
    case K::kNotListMode:
      return "リストモード以外";
    case K::kUpdateEnabled:
      return "「更新」ボタンが使える時";
    case K::kSelectedUpdateEnabled:
      return "「選択更新」ボタンが使える時";
    case K::kRefreshEnabled:
      return "「再読込」ボタンが使える時";
    case K::kBackOutsideTrees:
      return "「戻る」ボタンが使え、ツリーにフォーカスがない時";
    case K::kForwardOutsideTrees:
      return "「進む」ボタンが使え、ツリーにフォーカスがない時";
    case K::kBackEnabled:
      return "「戻る」ボタンが使える時";
    case K::kStopWhileBusy:
      return "ページを読み込んでいる時";
    case K::kChannelNodeSelected:
      return "チャンネルを選択している時";
  }
  return "";
}

}  // namespace shell
