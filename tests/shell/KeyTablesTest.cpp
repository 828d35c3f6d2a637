// SPDX-License-Identifier: MIT
// The window's keys as tables: which command a key runs in which context, and which keys
// the browser view lets the page have first.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "shell/keys/FocusCycle.h"
#include "shell/keys/KeyTables.h"

namespace shell::testing {
namespace {

using C = ShellCommand;
using settings::ViewMode;

// Gives a state where the browser view holds the focus in the given mode. All other fields keep
// KeyState's defaults, and the view-layer rows that need another value start from this state and
// change only that one field.
KeyState InView(ViewMode mode = ViewMode::kStandard) {
  KeyState state;
  state.mode = mode;
  state.focus = FocusControl::kView;
  return state;
}

// Same as InView, but for any control. The window-layer rows use it because that layer answers
// keys for the list, the trees, the edit boxes and the focus holder, not only the view.
KeyState Focused(FocusControl focus, ViewMode mode = ViewMode::kStandard) {
  KeyState state;
  state.mode = mode;
  state.focus = focus;
  return state;
}

// One view-layer row: a stroke, the state it is pressed in, and the action expected. std::nullopt
// means the view layer binds nothing for that stroke in that state; the row names call this "the
// page's" key.
struct ViewCase {
  const char* name;
  KeyStroke stroke;
  KeyState state;
  std::optional<KeyAction> expected;
};

// Arrows page through the summary only when the summary is shown and the mode is kView. The rows
// using this state with kStandard, and the row with kView but no summary, both expect no binding.
KeyState Summary(ViewMode mode) {
  KeyState state = InView(mode);
  state.summaryShown = true;
  return state;
}

// The rows fix the range of zoom levels. At 0, Ctrl+Up does nothing, and at 1 it zooms out. At 4,
// Ctrl+Down does nothing, and at 3 it zooms in. So Ctrl+Up runs only above 0 and Ctrl+Down only
// below 4.
KeyState AtZoom(int level) {
  KeyState state = InView();
  state.zoomLevel = level;
  return state;
}

// Plain F2 needs updateEnabled. With it false, F2 gets no binding, while Alt+F2 and Shift+F2 are
// tested on the ordinary InView state.
KeyState UpdateDisabled() {
  KeyState state = InView();
  state.updateEnabled = false;
  return state;
}

// Short names for the two PageOrder values, so each row fits its KeyAction on one line. An action
// marked kAfter waits for the page to have the key first, as Ctrl+Y, Ctrl+B and the zoom keys do.
constexpr PageOrder kBefore = PageOrder::kBeforePage;
constexpr PageOrder kAfter = PageOrder::kAfterPage;

class ViewLayerTest : public ::testing::TestWithParam<ViewCase> {};

// The optional KeyAction is compared as a whole, so a row fails if either the command or its
// PageOrder differs.
TEST_P(ViewLayerTest, RunsTheBindingOfTheKeyInItsContext) {
  const ViewCase& c = GetParam();
  EXPECT_EQ(ViewLayerKey(c.stroke, c.state), c.expected);
}

// The last argument turns each row's name into its test name. The names must therefore be unique
// and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewLayerTest,
    ::testing::Values(
        ViewCase{"CtrlWClosesTheTabBeforeThePage", {Letter('W'), kCtrl}, InView(), KeyAction{C::kCloseTab, kBefore}},
        ViewCase{"CtrlShiftWClosesTheOthers",
                 {Letter('W'), kCtrl | kShift},
                 InView(),
                 KeyAction{C::kCloseOtherTabs, kBefore}},
        ViewCase{"CtrlAltWIsNoBinding", {Letter('W'), kCtrl | kAlt}, InView(), std::nullopt},
        ViewCase{"CtrlYWaitsForThePage", {Letter('Y'), kCtrl}, InView(), KeyAction{C::kToggleKeywordFilter, kAfter}},
        ViewCase{"CtrlBWaitsForThePage", {Letter('B'), kCtrl}, InView(), KeyAction{C::kOrganiseFavourites, kAfter}},
        ViewCase{"AltDGoesToTheAddressBox", {Letter('D'), kAlt}, InView(), KeyAction{C::kFocusAddress, kBefore}},
        ViewCase{"CtrlNAndCtrlShiftNOpenATab", {Letter('N'), kCtrl | kShift}, InView(), KeyAction{C::kNewTab, kBefore}},
        ViewCase{"CtrlTabNeedsATab",
                 {Key::kTab, kCtrl},
                 [] {
                   // Built in place, since no helper sets tabCount. With no tab, Ctrl+Tab has
                   // nothing to cycle, and the row expects no binding.
                   KeyState s = InView();
                   s.tabCount = 0;
                   return s;
                 }(),
                 std::nullopt},
        ViewCase{"CtrlShiftTabCyclesLeftAndFocusesTheView",
                 {Key::kTab, kCtrl | kShift},
                 InView(),
                 KeyAction{C::kPreviousTabFocusView, kBefore}},
        ViewCase{"LeftPagesBackInViewModeOnTheSummary",
                 {Key::kLeft, kNoModifier},
                 Summary(ViewMode::kView),
                 KeyAction{C::kPagePrevious, kBefore}},
        ViewCase{"RightWithModifiersPagesOnToo",
                 {Key::kRight, kCtrl | kShift},
                 Summary(ViewMode::kView),
                 KeyAction{C::kPageNext, kBefore}},
        ViewCase{"LeftOnASiteInViewModeIsThePages", {Key::kLeft, kNoModifier}, InView(ViewMode::kView), std::nullopt},
        ViewCase{"LeftOnTheSummaryInStandardModeIsThePages",
                 {Key::kLeft, kNoModifier},
                 Summary(ViewMode::kStandard),
                 std::nullopt},
        ViewCase{"CtrlUpAtTheSmallestSizeDoesNothing", {Key::kUp, kCtrl}, AtZoom(0), std::nullopt},
        ViewCase{"CtrlUpMakesTheTextSmaller", {Key::kUp, kCtrl}, AtZoom(1), KeyAction{C::kZoomOut, kAfter}},
        ViewCase{"CtrlDownAtTheLargestSizeDoesNothing", {Key::kDown, kCtrl}, AtZoom(4), std::nullopt},
        ViewCase{"CtrlDownMakesTheTextLarger", {Key::kDown, kCtrl}, AtZoom(3), KeyAction{C::kZoomIn, kAfter}},
        ViewCase{"CtrlJInBrowserModeIsThePages", {Letter('J'), kCtrl}, InView(ViewMode::kBrowser), std::nullopt},
        ViewCase{"AltF2IsTheSelectedUpdate", {Key::kF2, kAlt}, InView(), KeyAction{C::kSelectedUpdate, kBefore}},
        ViewCase{"ShiftF2IsAFullUpdate", {Key::kF2, kShift}, InView(), KeyAction{C::kUpdateAll, kBefore}},
        ViewCase{"F2WaitsForTheUpdateButton", {Key::kF2, kNoModifier}, UpdateDisabled(), std::nullopt},
        ViewCase{"ShiftF6CyclesBackwards", {Key::kF6, kShift}, InView(), KeyAction{C::kCycleFocusBackward, kBefore}},
        ViewCase{"CtrlShiftF6CyclesForwards", {Key::kF6, kCtrl | kShift}, InView(), KeyAction{C::kCycleFocus, kBefore}},
        ViewCase{"F7GoesBackToWhereTheUserCameFrom",
                 {Key::kF7, kNoModifier},
                 InView(),
                 KeyAction{C::kFocusPrevious, kBefore}},
        ViewCase{"F7InListModeIsThePages", {Key::kF7, kNoModifier}, InView(ViewMode::kList), std::nullopt},
        ViewCase{
            "F11SwitchesBrowserMode", {Key::kF11, kNoModifier}, InView(), KeyAction{C::kToggleBrowserMode, kBefore}},
        ViewCase{"NothingWhenTheViewIsNotFocused", {Letter('W'), kCtrl}, Focused(FocusControl::kList), std::nullopt}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// A window-layer row expects only a ShellCommand or none, because this layer gives no PageOrder
// for the page.
struct WindowCase {
  const char* name;
  KeyStroke stroke;
  KeyState state;
  std::optional<ShellCommand> expected;
};

// Takes the state by value, so the lambda changes a copy. A row can then adjust a Focused state
// inline without naming a variable.
KeyState With(KeyState state, const std::function<void(KeyState&)>& change) {
  change(state);
  return state;
}

class WindowLayerTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowLayerTest, RunsTheWindowsCommandOfTheKey) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(WindowLayerKey(c.stroke, c.state), c.expected);
}

// Two kinds of "nothing" differ here. C::kNothing (arrows with no control focused) means the
// window takes the key and runs nothing. std::nullopt means the window leaves the key to the
// focused control or to the menus.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowLayerTest,
    ::testing::Values(
        WindowCase{"CtrlWInTheListClosesTheTab", {Letter('W'), kCtrl}, Focused(FocusControl::kList), C::kCloseTab},
        WindowCase{"CtrlTabKeepsTheFocus", {Key::kTab, kCtrl}, Focused(FocusControl::kList), C::kNextTab},
        WindowCase{"NothingWhileACaptionIsEdited",
                   {Letter('W'), kCtrl},
                   With(Focused(FocusControl::kChannelTree), [](KeyState& s) { s.captionEditing = true; }),
                   std::nullopt},
        WindowCase{"NothingWhileADropDownIsOpen",
                   {Letter('K'), kCtrl},
                   With(Focused(FocusControl::kOther), [](KeyState& s) { s.dropDownOpen = true; }),
                   std::nullopt},
        WindowCase{"ArrowsAreTakenWhenNothingHasTheFocus",
                   {Key::kDown, kNoModifier},
                   Focused(FocusControl::kNone),
                   C::kNothing},
        WindowCase{"ArrowsInTheListAreTheLists", {Key::kDown, kNoModifier}, Focused(FocusControl::kList), std::nullopt},
        WindowCase{"CtrlASelectsTheBoxsText", {Letter('A'), kCtrl}, Focused(FocusControl::kEditBox), C::kSelectAllText},
        WindowCase{"CtrlLCopiesTheBoxsText", {Letter('L'), kCtrl}, Focused(FocusControl::kEditBox), C::kCopyBoxText},
        WindowCase{"CtrlLOutsideABoxIsTheMenus", {Letter('L'), kCtrl}, Focused(FocusControl::kList), std::nullopt},
        WindowCase{"BackspaceInTheTreeGoesBack",
                   {Key::kBackspace, kShift},
                   With(Focused(FocusControl::kChannelTree), [](KeyState& s) { s.backEnabled = true; }),
                   C::kBack},
        WindowCase{"BackspaceWithoutHistoryIsTheTrees",
                   {Key::kBackspace, kNoModifier},
                   Focused(FocusControl::kChannelTree),
                   std::nullopt},
        WindowCase{"EscStopsABusyView",
                   {Key::kEscape, kNoModifier},
                   With(Focused(FocusControl::kList),
                        [](KeyState& s) {
                          // Esc stops only when the Stop command is enabled and the view is busy.
                          // The next row sets stopEnabled alone, and Esc stays with the list.
                          s.stopEnabled = true;
                          s.viewBusy = true;
                        }),
                   C::kStop},
        WindowCase{"EscWithAnIdleViewIsTheLists",
                   {Key::kEscape, kNoModifier},
                   With(Focused(FocusControl::kList), [](KeyState& s) { s.stopEnabled = true; }),
                   std::nullopt},
        WindowCase{"CtrlUpInTheListZooms", {Key::kUp, kCtrl}, Focused(FocusControl::kList), C::kZoomOut},
        WindowCase{"CtrlUpInABoxIsTheBoxs", {Key::kUp, kCtrl}, Focused(FocusControl::kEditBox), std::nullopt},
        WindowCase{"AltLeftGoesBackOutsideTheTrees",
                   {Key::kLeft, kAlt},
                   With(Focused(FocusControl::kList), [](KeyState& s) { s.backEnabled = true; }),
                   C::kBack},
        WindowCase{"AltLeftInTheTreeIsTheTrees",
                   {Key::kLeft, kAlt},
                   With(Focused(FocusControl::kChannelTree), [](KeyState& s) { s.backEnabled = true; }),
                   std::nullopt},
        WindowCase{"CtrlIOpensTheFavourites", {Letter('I'), kCtrl}, Focused(FocusControl::kList), C::kFavouritesPanel},
        WindowCase{"CtrlIInBrowserModeIsTheMenus",
                   {Letter('I'), kCtrl},
                   Focused(FocusControl::kOther, ViewMode::kBrowser),
                   std::nullopt},
        WindowCase{"CtrlNIsTheMenus", {Letter('N'), kCtrl}, Focused(FocusControl::kList), std::nullopt},
        WindowCase{"CtrlShiftNOpensTheRows",
                   {Letter('N'), kCtrl | kShift},
                   Focused(FocusControl::kList),
                   C::kOpenRowsInNewTabs},
        WindowCase{"CtrlUIsTheMenus", {Letter('U'), kCtrl}, Focused(FocusControl::kList), std::nullopt},
        WindowCase{"CtrlRReloadsCompletely", {Letter('R'), kCtrl}, Focused(FocusControl::kList), C::kReloadAll},
        WindowCase{"F5Reloads", {Key::kF5, kNoModifier}, Focused(FocusControl::kOther), C::kReload},
        WindowCase{"ShiftF5IsNothing", {Key::kF5, kShift}, Focused(FocusControl::kOther), std::nullopt},
        WindowCase{"F7FocusesTheView", {Key::kF7, kAlt}, Focused(FocusControl::kList), C::kFocusView},
        WindowCase{"TabInTheFocusHolderGoesToTheList",
                   {Key::kTab, kNoModifier},
                   Focused(FocusControl::kFocusHolder),
                   C::kFocusList},
        WindowCase{"ShiftTabInTheFocusHolderGoesBack",
                   {Key::kTab, kShift},
                   Focused(FocusControl::kFocusHolder),
                   C::kFocusSidePaneOrList},
        WindowCase{
            "TabElsewhereMovesTheFocusAsUsual", {Key::kTab, kNoModifier}, Focused(FocusControl::kList), std::nullopt},
        WindowCase{
            "F2RenamesInTheChannelTree", {Key::kF2, kNoModifier}, Focused(FocusControl::kChannelTree), std::nullopt},
        WindowCase{
            "F2RenamesInTheFavourites", {Key::kF2, kNoModifier}, Focused(FocusControl::kFavouritesTree), std::nullopt},
        WindowCase{
            "F2UpdatesInTheHistoryList", {Key::kF2, kNoModifier}, Focused(FocusControl::kHistoryList), C::kUpdateAll},
        WindowCase{"F2UpdatesInTheList", {Key::kF2, kNoModifier}, Focused(FocusControl::kList), C::kUpdateAll},
        WindowCase{"AltGIsTheMenus", {Letter('G'), kAlt}, Focused(FocusControl::kList), std::nullopt},
        WindowCase{"AltKFocusesTheFilter", {Letter('K'), kAlt}, Focused(FocusControl::kList), C::kFocusReadFilter}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Tests the control layer's keys, which depend on what the focused control holds. Enter on a group
// selects no channel and gets no binding. With a channel selected, Enter opens its site. While a
// caption is being edited, Enter is left to the edit.
TEST(ControlKeysTest, EnterOpensAChannelAndTheFocusHolderHandsOnTheArrows) {
  KeyState tree = Focused(FocusControl::kChannelTree);
  EXPECT_EQ(ControlLayerKey({Key::kEnter, kNoModifier}, tree), std::nullopt);  // a group
  tree.channelNodeSelected = true;
  EXPECT_EQ(ControlLayerKey({Key::kEnter, kNoModifier}, tree), C::kOpenChannelSite);
  tree.captionEditing = true;
  EXPECT_EQ(ControlLayerKey({Key::kEnter, kNoModifier}, tree), std::nullopt);
  EXPECT_EQ(ControlLayerKey({Key::kDelete, kNoModifier}, Focused(FocusControl::kFavouritesTree)), C::kDeleteFavourite);
  EXPECT_EQ(ControlLayerKey({Key::kDown, kNoModifier}, Focused(FocusControl::kFocusHolder)), C::kFocusHolderArrow);
  EXPECT_EQ(ControlLayerKey({Key::kDown, kNoModifier}, Focused(FocusControl::kList)), std::nullopt);
}

// Every key of a table is bound once in each context: the first binding wins, so a second
// one for the same key, modifiers and condition could never run.
TEST(KeyTablesTest, NoBindingHidesAnother) {
  // Each table is checked on its own: a key may be bound in both tables, but not twice within one.
  for (const auto* table : {&ViewKeyBindings(), &WindowKeyBindings()}) {
    // Keyed on the key, one exact modifier combination and the condition. A binding that accepts
    // several combinations adds one entry for each of them.
    std::set<std::tuple<Key, int, KeyCondition>> seen;
    for (const KeyBinding& binding : *table) {
      // Each of the eight combinations the loop covers is tried. Accepts keeps those that the
      // binding's modifier sets take.
      for (int modifiers = 0; modifiers < 8; ++modifiers) {
        if (!Accepts(binding.modifiers, static_cast<uint8_t>(modifiers))) continue;
        // insert's second member is false when an earlier binding already took this key,
        // combination and condition, so the later one could never run.
        EXPECT_TRUE(seen.insert({binding.key, modifiers, binding.condition}).second)
            << StrokeName({binding.key, static_cast<uint8_t>(modifiers)});
      }
    }
  }
}

// A menu row and the window's own key for the same stroke must mean the same: the window's
// table takes the key first, so a menu row naming another command would show a shortcut
// that runs something else.
TEST(KeyTablesTest, AMenuRowsKeyRunsTheRowsCommandWhereTheWindowAlsoBindsIt) {
  // Menu rows without a command are skipped. Only rows that name a command can disagree with the
  // window's binding.
  for (const MenuKey& row : MenuKeyBindings()) {
    if (!row.command) continue;
    for (const KeyBinding& binding : WindowKeyBindings()) {
      // The row's stroke has one exact modifier combination, so a window binding matches when it
      // accepts that combination for the same key. The condition is not looked at, so every
      // matching binding must name the row's command.
      if (binding.key != row.stroke.key || !Accepts(binding.modifiers, row.stroke.modifiers)) continue;
      EXPECT_EQ(binding.command, *row.command) << row.caption;
    }
  }
}

// The key a button shows for a command is one the window's table runs it with.
TEST(KeyTablesTest, TheShownKeyOfACommandRunsIt) {
  // The list has the focus, and both history directions are enabled. Back and Forward, like the
  // Alt+Left row above, need their flag before the window layer runs them.
  KeyState state;
  state.focus = FocusControl::kList;
  state.backEnabled = state.forwardEnabled = true;
  for (const ShellCommand command : {C::kBack, C::kForward, C::kReload, C::kFocusAddress, C::kAddFavourite,
                                     C::kOrganiseFavourites, C::kToggleKeywordFilter}) {
    // Shows the key a button advertises. Running that stroke back through WindowLayerKey must give
    // the same command, or the button would promise a key that does something else.
    const std::optional<KeyStroke> stroke = WindowKeyOf(command);
    ASSERT_TRUE(stroke.has_value()) << CommandSummary(command);
    EXPECT_EQ(WindowLayerKey(*stroke, state), command) << StrokeName(*stroke);
  }
  // Print is reached through the menu's Ctrl+P only. The window's table has no key for it, so
  // WindowKeyOf returns nothing.
  EXPECT_EQ(WindowKeyOf(C::kPrint), std::nullopt);  // a menu key alone
}

// One focus-cycle row: the control that has the focus, the direction, the panes' state, and the
// pane the focus should go to. Either tree counts as kSidePane when it is the target.
struct CycleCase {
  const char* name;
  FocusControl from;
  bool backwards;
  FocusCycleState state;
  FocusTarget expected;
};

// In list mode the rows show the focus moving only between the list and the side pane.
FocusCycleState ListMode() {
  FocusCycleState state;
  state.listMode = true;
  return state;
}

// With noTreeFocus, the cycle leaves the tree out while the channel tree is shown, so the list and
// the view alternate in both directions.
FocusCycleState NoTreeFocus() {
  FocusCycleState state;
  state.noTreeFocus = true;
  return state;
}

// A list that cannot take the focus is passed over: tree goes to view forwards, and view goes to
// side pane backwards.
FocusCycleState ListHidden() {
  FocusCycleState state;
  state.listCanTakeFocus = false;
  return state;
}

class FocusCycleTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(FocusCycleTest, GoesToTheNextPane) {
  const CycleCase& c = GetParam();
  EXPECT_EQ(CycleFocus(c.from, c.backwards, c.state), c.expected);
}

// From the default rows, forwards runs tree, list, view, side pane, and backwards runs the same
// order reversed. The focus holder moves on to the list.
INSTANTIATE_TEST_SUITE_P(
    Cycle, FocusCycleTest,
    ::testing::Values(
        CycleCase{"TreeToList", FocusControl::kChannelTree, false, {}, FocusTarget::kList},
        CycleCase{"ListToView", FocusControl::kList, false, {}, FocusTarget::kView},
        CycleCase{"ViewToSidePane", FocusControl::kView, false, {}, FocusTarget::kSidePane},
        CycleCase{"HolderToList", FocusControl::kFocusHolder, false, {}, FocusTarget::kList},
        CycleCase{"TreeToViewWhenTheListIsHidden", FocusControl::kChannelTree, false, ListHidden(), FocusTarget::kView},
        CycleCase{"BackFromTheTreeToTheView", FocusControl::kChannelTree, true, {}, FocusTarget::kView},
        CycleCase{"BackFromTheViewToTheList", FocusControl::kView, true, {}, FocusTarget::kList},
        CycleCase{"BackFromTheViewToTheTreeWhenTheListIsHidden", FocusControl::kView, true, ListHidden(),
                  FocusTarget::kSidePane},
        CycleCase{"BackFromTheListToTheTree", FocusControl::kList, true, {}, FocusTarget::kSidePane},
        CycleCase{"ListModeListToTree", FocusControl::kList, false, ListMode(), FocusTarget::kSidePane},
        CycleCase{"ListModeTreeToList", FocusControl::kFavouritesTree, false, ListMode(), FocusTarget::kList},
        CycleCase{"ListModeBackFromTheTree", FocusControl::kChannelTree, true, ListMode(), FocusTarget::kList},
        CycleCase{"NoTreeFocusListToView", FocusControl::kList, false, NoTreeFocus(), FocusTarget::kView},
        CycleCase{"NoTreeFocusViewToList", FocusControl::kView, false, NoTreeFocus(), FocusTarget::kList},
        CycleCase{"NoTreeFocusBackwardsToo", FocusControl::kView, true, NoTreeFocus(), FocusTarget::kList},
        CycleCase{"NoTreeFocusWithTheFavouritesShown", FocusControl::kView, false,
                  [] {
                    // With noTreeFocus but the channel tree not shown (the favourites are shown
                    // instead), the side pane is back in the cycle, and the view goes on to it.
                    FocusCycleState s = NoTreeFocus();
                    s.channelTreeShown = false;
                    return s;
                  }(),
                  FocusTarget::kSidePane}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// ModifierSetsName joins the exact sets of a union with "or". A set holding all combinations but
// one exact set reads "anything but" that set "alone". Here that is every combination except Alt
// by itself.
TEST(KeyNamesTest, NameKeysAsPeopleWriteThem) {
  EXPECT_EQ(StrokeName({Key::kTab, kCtrl | kShift}), "Ctrl+Shift+Tab");
  EXPECT_EQ(StrokeName({Letter('S'), kCtrl | kAlt}), "Ctrl+Alt+S");
  EXPECT_EQ(StrokeName({Key::kF11, kNoModifier}), "F11");
  EXPECT_EQ(ModifierSetsName(Exactly(kCtrl) | Exactly(kCtrl | kShift)), "Ctrl or Ctrl+Shift");
  EXPECT_EQ(ModifierSetsName(static_cast<ModifierSets>(kAnyModifiers & ~Exactly(kAlt))), "anything but Alt alone");
}

}  // namespace
}  // namespace shell::testing
