// SPDX-License-Identifier: MIT
// The settings applied to the window: at the start, again after a change, and through the
// commands of the view menu.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/settings/SettingsEffects.h"
#include "settings/Settings.h"
#include "shell/TabsFakes.h"
#include "store/ChannelStore.h"
#include "store/TSiteList.h"

namespace app {
namespace {

// What the window was asked to show, the last of each part.
class RecordingAppearance : public AppearanceView {
 public:
  // Each Apply call overwrites its field, so the fields hold only the most recent value of each
  // part, and a field stays empty until its part has been applied at least once.
  void ApplyTreeAppearance(const TreeAppearance& appearance) override { tree = appearance; }
  void ApplyListAppearance(const ListAppearance& appearance) override { list = appearance; }
  void ApplyToolbarAppearance(const ToolbarAppearance& appearance) override { toolbars = appearance; }
  void ApplyTooltipScope(TooltipScope scope) override { tooltips = scope; }
  void ApplyTheme(const ThemeChoice& choice) override { theme = choice; }
  std::vector<std::string> PlatformStyles() const override { return styles; }

  std::optional<TreeAppearance> tree;
  std::optional<ListAppearance> list;
  std::optional<ToolbarAppearance> toolbars;
  std::optional<TooltipScope> tooltips;
  std::optional<ThemeChoice> theme;
  // These are the styles the effects see from the platform; Dark is not among them, yet the theme
  // names in the theme test still end with Dark.
  std::vector<std::string> styles{"Windows", "Fusion"};
};

class SettingsEffectsTest : public ::testing::Test {
 protected:
  // One channel with a single unread item, so the channel node starts bold; the bold test asserts
  // that before changing TreeBold.
  SettingsEffectsTest() {
    auto list = std::make_unique<store::TSiteList>();
    channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel, std::move(list));
    store::TSiteRecord item;
    item.title = "unread";
    store.AddItemToChannel(*channel->Data(), item);
  }

  settings::Settings settings;
  store::ChannelStore store{settings};
  store::TTreeNodeExt* channel = nullptr;
  RecordingAppearance view;
  shell::testing::RecordingLauncher launcher;
  shell::OtherBrowser otherBrowser{launcher, "/usr/bin"};
  int tabSettingsApplied = 0;
  int rendered = 0;
  // Both callbacks only count calls: tabSettingsApplied counts each push of the tab settings, and
  // rendered counts each request to show the page again.
  SettingsEffects effects{SettingsEffectsParts{settings, view, store.Tree(), [this] { ++tabSettingsApplied; },
                                               otherBrowser, [this] { ++rendered; }}};
};

// Each expected field below traces back to one setting: NoBalloon 1 becomes kNotOnLists,
// BrowserIconB picks kLargeToolbarIcon, and ViewStyle 2 hands ViewName to the other browser.
TEST_F(SettingsEffectsTest, TheStartAppliesEveryPartFromTheSettings) {
  settings.TreeFontSize = 12;
  settings.OneClickEdit = true;
  settings.NoTreeFocus = true;
  settings.ListFontSize = 11;
  settings.LstWidth = {90, 300, 80, 70, 60};
  settings.Cscroll = false;
  settings.ListAdjust = true;
  settings.ListHeader = false;
  settings.GridLines = true;
  settings.AllowDrag = false;
  settings.ToolCaption = false;
  settings.BrowserIconB = true;
  settings.NoBalloon = 1;
  // The lower-case name still matches the platform's Fusion style, and the recorded choice carries
  // the platform's spelling.
  settings.ThemeName = "fusion";
  settings.ViewStyle = 2;
  settings.ViewName = "/opt/browser/run";
  effects.ApplySettings(ListStartLayout::kApply, TreeBoldRefresh::kKeep);

  // Font size 12 from TreeFontSize, followed by OneClickEdit and NoTreeFocus.
  EXPECT_EQ(view.tree, (TreeAppearance{12, true, true}));
  ListAppearance list;
  list.FontPointSize = 11;
  list.ColumnWidths = std::array<int, 5>{90, 300, 80, 70, 60};
  list.CentresCursor = false;
  list.TitleFillsWidth = true;
  list.ShowsHeader = false;
  list.ShowsGrid = true;
  EXPECT_EQ(view.list, list);
  // Captions and dragging are both off, following ToolCaption and AllowDrag being false.
  EXPECT_EQ(view.toolbars, (ToolbarAppearance{false, false, kLargeToolbarIcon}));
  EXPECT_EQ(view.tooltips, TooltipScope::kNotOnLists);
  EXPECT_EQ(view.theme, (ThemeChoice{"Fusion", "Fusion", false}));
  EXPECT_EQ(otherBrowser.Program(), "/opt/browser/run");
  EXPECT_EQ(tabSettingsApplied, 1);
  // Nothing was on screen in another theme yet.
  EXPECT_EQ(rendered, 0);
}

// After the settings dialog's OK the parts follow the new values; the list's font and its
// column widths wait for the next start.
TEST_F(SettingsEffectsTest, ChangedSettingsAreAppliedAgain) {
  // The first apply, with kApply, sets the list's font; the assertion below makes sure the later
  // nullopt comes from kKeep and not from a font that was never set.
  effects.ApplySettings(ListStartLayout::kApply, TreeBoldRefresh::kKeep);
  ASSERT_TRUE(view.list->FontPointSize.has_value());
  settings.TreeFontSize = 14;
  settings.Cscroll = false;
  settings.ListFontSize = 13;
  settings.LstWidth[1] = 500;
  settings.ToolCaption = false;
  settings.NoBalloon = 2;
  settings.ViewStyle = 1;
  // With kKeep, the recorded list appearance is replaced by one whose font and widths are empty,
  // even though ListFontSize and LstWidth changed; the other list fields still follow the
  // settings.
  effects.ApplySettings(ListStartLayout::kKeep, TreeBoldRefresh::kKeep);
  EXPECT_EQ(view.tree->FontPointSize, 14);
  EXPECT_FALSE(view.list->CentresCursor);
  EXPECT_EQ(view.list->FontPointSize, std::nullopt);
  EXPECT_EQ(view.list->ColumnWidths, std::nullopt);
  EXPECT_FALSE(view.toolbars->ShowsCaptions);
  // NoBalloon 2 hides tooltips everywhere, where 1 only hid them on lists.
  EXPECT_EQ(view.tooltips, TooltipScope::kNowhere);
  // With ViewStyle 1 the other browser is left with no program, unlike ViewStyle 2 with a ViewName
  // at the start.
  EXPECT_EQ(otherBrowser.Program(), "");
  EXPECT_EQ(tabSettingsApplied, 2);
}

TEST_F(SettingsEffectsTest, TheBoldOfTheTreeIsRecomputedOnlyWhenAsked) {
  store::TChannelTree& tree = store.Tree();
  ASSERT_TRUE(channel->Bold());
  settings.TreeBold = false;
  // A plain apply with kKeep leaves the node's bold as it was, even though TreeBold changed.
  effects.ApplySettings(ListStartLayout::kKeep, TreeBoldRefresh::kKeep);
  EXPECT_TRUE(channel->Bold());
  // Only the refresh recomputes it; with TreeBold false, neither the unread channel nor the root
  // is bold.
  effects.ApplyTreeSettings(TreeBoldRefresh::kRefresh);
  EXPECT_FALSE(channel->Bold());
  EXPECT_FALSE(tree.RootNode()->Bold());
}

TEST_F(SettingsEffectsTest, ChoosingAThemeStoresItAndShowsThePageInItsColours) {
  effects.ApplySettings(ListStartLayout::kApply, TreeBoldRefresh::kKeep);
  // Default comes first, then the platform styles in their order, then Dark.
  EXPECT_EQ(effects.ThemeNames(), (std::vector<std::string>{"Default", "Windows", "Fusion", "Dark"}));
  EXPECT_EQ(effects.CurrentTheme(), "Default");

  // Lower-case input is stored in the listed spelling; Dark rests on the Fusion style when the
  // platform offers it, and it sets the dark flag.
  effects.ChooseTheme("dark");
  EXPECT_EQ(settings.ThemeName, "Dark");
  EXPECT_EQ(view.theme, (ThemeChoice{"Dark", "Fusion", true}));
  // Each switch between dark and light asks once for the page to be shown again: going into Dark
  // gives 1, and going back to the light Windows theme gives 2.
  EXPECT_EQ(rendered, 1);
  effects.ChooseTheme("Windows");
  EXPECT_EQ(settings.ThemeName, "Windows");
  EXPECT_EQ(rendered, 2);
  // Another light theme leaves the page as it is.
  effects.ChooseTheme("Fusion");
  EXPECT_EQ(rendered, 2);
  // A name the system does not offer is the default.
  effects.ChooseTheme("Aqua");
  // The stored name falls back as well, and the choice has an empty platform style.
  EXPECT_EQ(settings.ThemeName, "Default");
  EXPECT_EQ(view.theme, (ThemeChoice{"Default", "", false}));
}

TEST_F(SettingsEffectsTest, LockingTheToolbarsIsTheOppositeOfAllowDrag) {
  effects.ApplySettings(ListStartLayout::kApply, TreeBoldRefresh::kKeep);
  // The start apply leaves AllowDrag true, so the bars are not locked.
  EXPECT_FALSE(effects.ToolbarsLocked());
  // Locking writes the opposite into AllowDrag and applies the toolbar appearance again, so
  // Movable follows in both directions.
  effects.SetToolbarsLocked(true);
  EXPECT_FALSE(settings.AllowDrag);
  EXPECT_TRUE(effects.ToolbarsLocked());
  EXPECT_FALSE(view.toolbars->Movable);
  effects.SetToolbarsLocked(false);
  EXPECT_TRUE(settings.AllowDrag);
  EXPECT_TRUE(view.toolbars->Movable);
}

struct TooltipCase {
  int noBalloon;
  bool onList;
  bool shown;
};

TEST(WindowAppearanceTest, TooltipsFollowNoBalloon) {
  // Read row by row: 0 shows tooltips everywhere, 1 hides them only on lists, 2 and 7 hide them
  // outside lists too, and -3 still shows them on lists.
  const TooltipCase cases[] = {{0, true, true},  {0, false, true},  {1, true, false},  {1, false, true},
                               {2, true, false}, {2, false, false}, {7, false, false}, {-3, true, true}};
  for (const TooltipCase& c : cases) {
    settings::Settings settings;
    settings.NoBalloon = c.noBalloon;
    EXPECT_EQ(TooltipShown(TooltipScopeOf(settings), c.onList), c.shown) << c.noBalloon << " " << c.onList;
  }
}

TEST(WindowAppearanceTest, ATaskbarButtonStaysOnlyWithTaskIconMode) {
  settings::Settings settings;
  // The second argument tells whether the notification-area icon is there; without TaskIconMode,
  // the window then goes to that area.
  EXPECT_EQ(MinimiseTargetOf(settings, true), MinimiseTarget::kNotificationArea);
  // Without the icon the window must stay reachable.
  EXPECT_EQ(MinimiseTargetOf(settings, false), MinimiseTarget::kTaskbar);
  settings.TaskIconMode = true;
  // With TaskIconMode, the taskbar button stays even while the icon is present.
  EXPECT_EQ(MinimiseTargetOf(settings, true), MinimiseTarget::kTaskbar);
}

TEST(WindowAppearanceTest, ThemesAreTheDefaultThePlatformsStylesAndDark) {
  const std::vector<std::string> styles{"Windows", "Fusion", "Dark"};
  EXPECT_EQ(ThemeNames(styles), (std::vector<std::string>{"Default", "Windows", "Fusion", "Dark"}));
  // Names match regardless of case and come back in the listed spelling.
  EXPECT_EQ(ThemeFor("WINDOWS", styles), (ThemeChoice{"Windows", "Windows", false}));
  // Dark does not need the platform to offer a style of that name; here, with no Fusion among the
  // styles, its platform style is empty.
  EXPECT_EQ(ThemeFor("Dark", {"Windows"}), (ThemeChoice{"Dark", "", true}));
  EXPECT_EQ(ThemeFor("", styles), (ThemeChoice{"Default", "", false}));
  // A name that is neither listed nor Dark gives Default with no platform style, the same as the
  // empty name.
  EXPECT_EQ(ThemeFor("Office2003", styles), (ThemeChoice{"Default", "", false}));
}

}  // namespace
}  // namespace app
