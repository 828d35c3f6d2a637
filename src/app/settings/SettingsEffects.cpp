// SPDX-License-Identifier: MIT
#include "app/settings/SettingsEffects.h"

#include "shell/navigation/BrowserSettings.h"

namespace app {

// Each part reads the settings in memory again, so the order of the calls matters only to the
// views; only the tree and the list take the caller's arguments.
void SettingsEffects::ApplySettings(ListStartLayout listLayout, TreeBoldRefresh refreshBold) {
  ApplyTheme();
  ApplyTreeSettings(refreshBold);
  ApplyListSettings(listLayout);
  ApplyToolbarSettings();
  ApplyTooltipSettings();
  ApplyBrowserSettings();
}

void SettingsEffects::ApplyTreeSettings(TreeBoldRefresh refreshBold) {
  parts_.View.ApplyTreeAppearance(TreeAppearanceOf(parts_.Settings));
  // The whole tree is walked from its root only with kRefresh; kKeep leaves every node's bold
  // state as it was.
  if (refreshBold == TreeBoldRefresh::kRefresh) parts_.Tree.RefreshTreeBold(parts_.Tree.RootNode());
}

void SettingsEffects::ApplyListSettings(ListStartLayout listLayout) {
  parts_.View.ApplyListAppearance(ListAppearanceOf(parts_.Settings, listLayout));
}

void SettingsEffects::ApplyToolbarSettings() {
  parts_.View.ApplyToolbarAppearance(ToolbarAppearanceOf(parts_.Settings));
}

void SettingsEffects::ApplyTooltipSettings() {
  parts_.View.ApplyTooltipScope(TooltipScopeOf(parts_.Settings));
}

ThemeChoice SettingsEffects::Theme() const {
  return ThemeFor(parts_.Settings.ThemeName, parts_.View.PlatformStyles());
}

void SettingsEffects::ApplyTheme() {
  const ThemeChoice theme = Theme();
  parts_.View.ApplyTheme(theme);
  // The headline page on screen was made in the other theme's colours.
  if (darkPages_ && *darkPages_ != theme.Dark && parts_.RenderSummaryAgain) parts_.RenderSummaryAgain();
  // The first call finds darkPages_ empty and renders nothing again. After that, a page made dark
  // (true) followed by a light theme (false) differs, so the page is shown again before false is
  // stored.
  darkPages_ = theme.Dark;
}

void SettingsEffects::ApplyBrowserSettings() {
  // An empty ApplyTabSettings is skipped; the other browser's program is set either way.
  if (parts_.ApplyTabSettings) parts_.ApplyTabSettings();
  parts_.OtherBrowser.SetProgram(shell::OtherBrowserProgram(parts_.Settings));
}

// Only the setting in memory changes and only the toolbars are applied again; nothing is saved
// here.
void SettingsEffects::SetToolbarsLocked(bool locked) {
  parts_.Settings.AllowDrag = !locked;
  ApplyToolbarSettings();
}

std::vector<std::string> SettingsEffects::ThemeNames() const {
  return app::ThemeNames(parts_.View.PlatformStyles());
}

std::string SettingsEffects::CurrentTheme() const {
  return Theme().Name;
}

void SettingsEffects::ChooseTheme(const std::string& name) {
  // The name ThemeFor resolves is stored, not the one passed in, so CurrentTheme and the selector
  // show the same entry.
  parts_.Settings.ThemeName = ThemeFor(name, parts_.View.PlatformStyles()).Name;
  ApplyTheme();
}

}  // namespace app
