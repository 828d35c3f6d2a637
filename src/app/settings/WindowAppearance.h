// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "present/PageTheme.h"
#include "settings/Settings.h"

// How the settings shape the main window: the plain values the window's views apply. The
// window reads none of these settings itself, so that what a setting does is decided here
// and tested without a display.
namespace app {

// The channel tree.
struct TreeAppearance {
  int FontPointSize = 9;           // TreeFontSize
  bool ClickRenames = false;       // OneClickEdit: a click on the selected node renames it
  bool KeepsFocusOffTree = false;  // NoTreeFocus: a click in the tree hands the focus on

  bool operator==(const TreeAppearance&) const = default;
};

TreeAppearance TreeAppearanceOf(const settings::Settings& settings);

// Whether the headline list's font and column widths are set now: only at the start. The
// list measures its rows once, and the widths are the user's to drag until the next save
// keeps them; a font chosen later waits for the next start.
enum class ListStartLayout { kKeep, kApply };

// The headline list.
struct ListAppearance {
  std::optional<int> FontPointSize;  // ListFontSize, with ListStartLayout::kApply only
  // LstWidth_1 … LstWidth_5, with ListStartLayout::kApply only.
  std::optional<std::array<int, settings::kListColumns>> ColumnWidths;
  bool CentresCursor = true;     // Cscroll: the focused row is kept near the middle
  bool TitleFillsWidth = false;  // ListAdjust: the title column takes the room left over
  bool ShowsHeader = true;       // ListHeader
  bool ShowsGrid = false;        // GridLines

  bool operator==(const ListAppearance&) const = default;
};

ListAppearance ListAppearanceOf(const settings::Settings& settings, ListStartLayout layout);

// How the list's rows are coloured (GridLineColor): every other row, or the sort column.
enum class RowColours { kAlternateRows, kSortColumn };

RowColours RowColoursOf(const settings::Settings& settings);

// The toolbars' icon sizes, in pixels.
inline constexpr int kSmallToolbarIcon = 16;
inline constexpr int kLargeToolbarIcon = 24;

// The toolbars.
struct ToolbarAppearance {
  bool Movable = true;                      // AllowDrag ("ツールバーを固定する" is its opposite)
  bool ShowsCaptions = true;                // ToolCaption: captions beside the icons
  int BrowserIconSize = kSmallToolbarIcon;  // BrowserIconB: the browser toolbar's icons

  bool operator==(const ToolbarAppearance&) const = default;
};

ToolbarAppearance ToolbarAppearanceOf(const settings::Settings& settings);

// Where tooltips show (NoBalloon 0, 1, 2).
enum class TooltipScope {
  kEverywhere = 0,
  kNotOnLists = 1,  // none over the channel tree and the headline list
  kNowhere = 2,
};

// A stored number that names no scope counts as the nearest one.
TooltipScope TooltipScopeOf(const settings::Settings& settings);

// Whether a tooltip shows over a control; `onList` for the channel tree and the headline list.
bool TooltipShown(TooltipScope scope, bool onList);

// Where a minimised window goes while the notification area shows the program's icon.
enum class MinimiseTarget {
  kNotificationArea,  // hidden: only the icon is left
  kTaskbar,           // minimised: the taskbar keeps its button (TaskIconMode)
};

MinimiseTarget MinimiseTargetOf(const settings::Settings& settings, bool trayIconShown);

// The themes: the platform's own look ("Default"), each style the toolkit offers, and a
// dark one.
inline constexpr std::string_view kDefaultTheme = "Default";
inline constexpr std::string_view kDarkTheme = present::kDarkTheme;  // the headline pages turn dark too

struct ThemeChoice {
  std::string Name;   // as stored in ThemeName
  std::string Style;  // the toolkit style to use; empty for the platform's own
  bool Dark = false;  // dark colours for the window and the headline pages

  bool operator==(const ThemeChoice&) const = default;
};

// The names the theme selector offers, in its order: "Default", the platform's styles,
// "Dark".
std::vector<std::string> ThemeNames(const std::vector<std::string>& platformStyles);

// The theme a stored name stands for; a name that is not offered (a theme of another
// system, a style that is not installed) is the default. Letter case does not matter.
ThemeChoice ThemeFor(std::string_view name, const std::vector<std::string>& platformStyles);

}  // namespace app
