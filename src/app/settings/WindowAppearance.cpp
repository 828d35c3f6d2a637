// SPDX-License-Identifier: MIT
#include "app/settings/WindowAppearance.h"

#include <algorithm>

#include "platform/Ascii.h"

namespace app {
namespace {

// The dark theme draws with this toolkit style where it is installed: its colours come
// from the palette alone, so the whole window turns dark.
constexpr std::string_view kDarkStyle = "Fusion";

// Matches ignoring ASCII case but returns the style as the platform spells it, so the name handed
// on is the toolkit's own; nullopt when the style is not offered.
std::optional<std::string> OfferedStyle(std::string_view name, const std::vector<std::string>& platformStyles) {
  for (const std::string& style : platformStyles) {
    if (platform::EqualsAsciiNoCase(style, name)) return style;
  }
  return std::nullopt;
}

}  // namespace

TreeAppearance TreeAppearanceOf(const settings::Settings& settings) {
  TreeAppearance appearance;
  appearance.FontPointSize = settings.TreeFontSize;
  appearance.ClickRenames = settings.OneClickEdit;
  appearance.KeepsFocusOffTree = settings.NoTreeFocus;
  return appearance;
}

ListAppearance ListAppearanceOf(const settings::Settings& settings, ListStartLayout layout) {
  ListAppearance appearance;
  // With kKeep the font size and widths stay unset, so the list keeps what it has. Negative stored
  // widths become 0, so LstWidth {120, -1, …} gives {120, 0, …}.
  if (layout == ListStartLayout::kApply) {
    appearance.FontPointSize = settings.ListFontSize;
    std::array<int, settings::kListColumns> widths{};
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(settings.LstWidth[i], 0);
    appearance.ColumnWidths = widths;
  }
  // These four flags are filled on every call, whatever the layout.
  appearance.CentresCursor = settings.Cscroll;
  appearance.TitleFillsWidth = settings.ListAdjust;
  appearance.ShowsHeader = settings.ListHeader;
  appearance.ShowsGrid = settings.GridLines;
  return appearance;
}

RowColours RowColoursOf(const settings::Settings& settings) {
  // GridLineColor set colours every other row; unset colours the sort column.
  return settings.GridLineColor ? RowColours::kAlternateRows : RowColours::kSortColumn;
}

ToolbarAppearance ToolbarAppearanceOf(const settings::Settings& settings) {
  ToolbarAppearance appearance;
  appearance.Movable = settings.AllowDrag;
  appearance.ShowsCaptions = settings.ToolCaption;
  // BrowserIconB changes only the browser toolbar's icons: 24 pixels when set, 16 otherwise.
  appearance.BrowserIconSize = settings.BrowserIconB ? kLargeToolbarIcon : kSmallToolbarIcon;
  return appearance;
}

TooltipScope TooltipScopeOf(const settings::Settings& settings) {
  // Clamping turns stored numbers outside 0..2 into the nearest scope, so -3 gives kEverywhere and
  // 7 gives kNowhere.
  return static_cast<TooltipScope>(std::clamp(settings.NoBalloon, 0, 2));
}

bool TooltipShown(TooltipScope scope, bool onList) {
  switch (scope) {
    case TooltipScope::kEverywhere:
      return true;
    case TooltipScope::kNotOnLists:
      return !onList;
    case TooltipScope::kNowhere:
      // kNowhere breaks out to the shared false below, which also covers any value outside the
      // enum.
      break;
  }
  return false;
}

MinimiseTarget MinimiseTargetOf(const settings::Settings& settings, bool trayIconShown) {
  // The notification area is used only when the icon is shown there and TaskIconMode is off; every
  // other case gives the taskbar.
  return trayIconShown && !settings.TaskIconMode ? MinimiseTarget::kNotificationArea : MinimiseTarget::kTaskbar;
}

std::vector<std::string> ThemeNames(const std::vector<std::string>& platformStyles) {
  // "Default" always comes first and "Dark" always last. Platform styles named like either, in any
  // letter case, are dropped so neither appears twice. For example, {"Fusion", "default",
  // "Windows"} gives Default, Fusion, Windows, Dark.
  std::vector<std::string> names{std::string(kDefaultTheme)};
  for (const std::string& style : platformStyles) {
    if (!platform::EqualsAsciiNoCase(style, kDefaultTheme) && !platform::EqualsAsciiNoCase(style, kDarkTheme)) {
      names.push_back(style);
    }
  }
  names.emplace_back(kDarkTheme);
  return names;
}

ThemeChoice ThemeFor(std::string_view name, const std::vector<std::string>& platformStyles) {
  if (platform::EqualsAsciiNoCase(name, kDarkTheme)) {
    // Dark uses the Fusion style when the platform offers it; otherwise the style is empty,
    // meaning the platform's own look, still with dark colours.
    return ThemeChoice{std::string(kDarkTheme), OfferedStyle(kDarkStyle, platformStyles).value_or(""), true};
  }
  if (!platform::EqualsAsciiNoCase(name, kDefaultTheme)) {
    // An offered style takes the platform's spelling for both the stored name and the style.
    if (std::optional<std::string> style = OfferedStyle(name, platformStyles))
      return ThemeChoice{*style, *style, false};
  }
  // Reached for "Default" and for any name the platform does not offer; the style is empty.
  return ThemeChoice{std::string(kDefaultTheme), std::string(), false};
}

}  // namespace app
