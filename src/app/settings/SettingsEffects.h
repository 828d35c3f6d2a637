// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/WindowAppearance.h"
#include "settings/Settings.h"
#include "shell/tools/OtherBrowser.h"
#include "store/ChannelTree.h"

namespace app {

// What the window does with the appearance the settings give it. The desktop program's
// views apply each part; tests record them.
class AppearanceView {
 public:
  virtual ~AppearanceView() = default;

  virtual void ApplyTreeAppearance(const TreeAppearance& appearance) = 0;
  virtual void ApplyListAppearance(const ListAppearance& appearance) = 0;
  virtual void ApplyToolbarAppearance(const ToolbarAppearance& appearance) = 0;
  virtual void ApplyTooltipScope(TooltipScope scope) = 0;
  virtual void ApplyTheme(const ThemeChoice& theme) = 0;
  // The styles the toolkit offers on this system, by name.
  virtual std::vector<std::string> PlatformStyles() const = 0;
};

// Whether ApplySettings recomputes the bold state of every tree node (after TreeBold or
// SearchThread changed).
enum class TreeBoldRefresh { kKeep, kRefresh };

// What the settings effects work on.
struct SettingsEffectsParts {
  settings::Settings& Settings;
  AppearanceView& View;
  store::TChannelTree& Tree;
  // The tab row and the security options of every browser view, applied again.
  std::function<void()> ApplyTabSettings;
  shell::OtherBrowser& OtherBrowser;
  // Shows the headline page again, in the theme now chosen.
  std::function<void()> RenderSummaryAgain;
};

// The settings in memory applied to the window: at the start, after the settings dialog's
// OK, and after the commands that change a setting of the window. Each part can be applied
// alone; ApplySettings applies them all. Nothing here reads the settings file: the
// settings in memory are what counts.
class SettingsEffects {
 public:
  explicit SettingsEffects(SettingsEffectsParts parts) : parts_(std::move(parts)) {}

  // Everything below. `listLayout` kApply sets the headline list's font and column widths
  // too (the start); the settings dialog leaves them for the next start.
  void ApplySettings(ListStartLayout listLayout, TreeBoldRefresh refreshBold);

  // The channel tree: font size, renaming by a click, the focus rule; with kRefresh the
  // bold state of every node.
  void ApplyTreeSettings(TreeBoldRefresh refreshBold);
  // The headline list: the centred cursor, the title column, header and grid, and with
  // kApply the font and the column widths.
  void ApplyListSettings(ListStartLayout listLayout);
  // The toolbars: movable, captions, the browser toolbar's icon size.
  void ApplyToolbarSettings();
  // Where tooltips show.
  void ApplyTooltipSettings();
  // The theme of the window and of the headline pages.
  void ApplyTheme();
  // The browser: the tab row and the security options of every view, and the other browser.
  void ApplyBrowserSettings();

  // "ツールバーを固定する": the toolbars stay where they are (AllowDrag off) or can be moved.
  bool ToolbarsLocked() const { return !parts_.Settings.AllowDrag; }
  void SetToolbarsLocked(bool locked);

  // The theme selector: its entries, the entry of the theme in use, and a choice.
  std::vector<std::string> ThemeNames() const;
  std::string CurrentTheme() const;
  void ChooseTheme(const std::string& name);

 private:
  ThemeChoice Theme() const;

  SettingsEffectsParts parts_;
  // Whether the headline page on screen was made in dark colours; nothing before the first
  // theme is applied, when no page has been made yet.
  std::optional<bool> darkPages_;
};

}  // namespace app
