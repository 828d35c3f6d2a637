// SPDX-License-Identifier: MIT
// Mouse gestures as tables: a right-button drag through points makes a string of arrows,
// and the binding of that string runs its command when the button comes up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/keys/MouseGestures.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

using Kind = MouseEventKind;

// Keeps every panel text and every command the gestures send, in the order they come, so a test
// can compare whole lists and read the last panel text with texts.back().
class RecordingHost : public GestureHost {
 public:
  void ShowGestureText(const std::string& text) override { texts.push_back(text); }
  void RunMouseCommand(ShellCommand command) override { commands.push_back(command); }

  std::vector<std::string> texts;
  std::vector<ShellCommand> commands;
};

// One row of the table below; its name also becomes the test's name through the lambda after the
// values, so it may hold only letters, digits and underscores.
struct GestureCase {
  const char* name;
  std::vector<std::pair<int, int>> points;  // the press, then the moves; released at the last
  const char* gesture;                      // the arrows when the button comes up (UTF-8)
  std::vector<ShellCommand> commands;       // what the built-in bindings run
  bool releaseHandled;                      // false: the view shows its context menu
};

class GestureTest : public ::testing::TestWithParam<GestureCase> {};

// Presses at the first point and moves through the others; the arrows are checked before the
// release, because the release runs the binding and then empties the gesture.
TEST_P(GestureTest, TheStrokesMakeTheArrowsAndTheirBindingRuns) {
  const GestureCase& c = GetParam();
  settings::Settings settings;
  // Gestures only take the right button with MouseAction on; with the default settings every
  // right-button event goes back to the view, as GestureSwitchTest shows.
  settings.MouseAction = true;
  RecordingHost host;
  MouseGestures gestures(settings, host);
  // ASSERT, not EXPECT: if the press is not taken, the moves and the release would test nothing.
  ASSERT_TRUE(gestures.HandleMouseEvent(Kind::kRightPressed, c.points.front().first, c.points.front().second));
  for (size_t i = 1; i < c.points.size(); ++i) {
    gestures.HandleMouseEvent(Kind::kRightMoved, c.points[i].first, c.points[i].second);
  }
  EXPECT_EQ(gestures.Gesture(), text::J(c.gesture));
  EXPECT_EQ(gestures.HandleMouseEvent(Kind::kRightReleased, c.points.back().first, c.points.back().second),
            c.releaseHandled);
  EXPECT_EQ(host.commands, c.commands);
  EXPECT_EQ(host.texts.back(), "");  // the panel is cleared at the end
  EXPECT_EQ(gestures.Gesture(), "");
}

using C = ShellCommand;

// Worked rows: 100 to 79 is 21 pixels, enough for an arrow, while 20 is not, so that row ends with
// no gesture and an unhandled release. At 30 by 30 both axes are equal and the horizontal arrow
// wins. Three downward moves of 25 add just one arrow. In the stroke-start row, the up move of 10
// alone is too short; measured from 100, where the right stroke ended, the next reaches 79, which
// is 21. Rows without a bound command still report the release as handled.
INSTANTIATE_TEST_SUITE_P(
    Strokes, GestureTest,
    ::testing::Values(
        GestureCase{"LeftGoesBack", {{100, 100}, {79, 100}}, "←", {C::kBack}, true},
        GestureCase{
            "LeftThenUpSwitchesBrowserMode", {{100, 100}, {79, 100}, {79, 79}}, "←↑", {C::kToggleBrowserMode}, true},
        GestureCase{"TwentyPixelsRecordNothing", {{100, 100}, {80, 100}, {80, 120}}, "", {}, false},
        GestureCase{"DiagonalCountsLeftOrRightFirst", {{100, 100}, {130, 130}}, "→", {C::kForward}, true},
        GestureCase{"TheSameDirectionTwiceIsOneArrow",
                    {{100, 100}, {100, 125}, {100, 150}, {100, 175}},
                    "↓",
                    {C::kCloseTab},
                    true},
        GestureCase{"LeftRightLeftIsAGestureOfThree", {{100, 100}, {70, 100}, {100, 100}, {70, 100}}, "←→←", {}, true},
        GestureCase{"EachStrokeStartsWhereTheLastEnded",
                    {{100, 100}, {121, 100}, {121, 90}, {121, 79}},  // right, then up in two small moves
                    "→↑",
                    {C::kToggleTabLock},
                    true},
        GestureCase{"AnUnboundGestureIsTakenSilently", {{0, 0}, {0, 30}, {30, 30}}, "↓→", {}, true}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

// The twelve moves alternate left and right, so each makes a new arrow; moves 0 to 9 are taken and
// moves 10 and 11 return false, leaving ten arrows.
TEST(GestureLimitTest, AfterTenArrowsFurtherStrokesAreIgnored) {
  settings::Settings settings;
  settings.MouseAction = true;
  // MouseAct pairs a gesture with an index into the table that MouseCommand reads; 29 is
  // kNextUnread there.
  settings.MouseAct = {{text::J("←→←→←→←→←→"), 29}};
  RecordingHost host;
  MouseGestures gestures(settings, host);
  gestures.HandleMouseEvent(Kind::kRightPressed, 0, 0);
  int x = 0;
  for (int stroke = 0; stroke < 12; ++stroke) {
    // x runs -30, 0, -30, 0 and so on: 30 pixels each time, flipping direction.
    x += stroke % 2 == 0 ? -30 : 30;
    const bool handled = gestures.HandleMouseEvent(Kind::kRightMoved, x, 0);
    EXPECT_EQ(handled, stroke < 10) << stroke;
  }
  EXPECT_EQ(gestures.Gesture(), text::J("←→←→←→←→←→"));
  // The panel shows the gesture after a leading space.
  EXPECT_EQ(host.texts.back(), text::J(" ←→←→←→←→←→"));
  EXPECT_TRUE(gestures.HandleMouseEvent(Kind::kRightReleased, x, 0));
  EXPECT_EQ(host.commands, std::vector<ShellCommand>{C::kNextUnread});
}

TEST(GestureBindingTest, TheFirstOfTwoBindingsForOneGestureRuns) {
  settings::Settings settings;
  settings.MouseAction = true;
  // Both rows for "↑" match; only the first, 26, runs, and it gives kAddChannelDialog.
  settings.MouseAct = {{text::J("↑"), 26}, {text::J("↑"), 3}, {text::J("↑↓"), 99}};
  RecordingHost host;
  MouseGestures gestures(settings, host);
  // The second pass moves up to -30 and then down to 30, a drop of 60, which makes "↑↓".
  for (const auto& moves : std::vector<std::vector<int>>{{-30}, {-30, 30}}) {
    gestures.HandleMouseEvent(Kind::kRightPressed, 0, 0);
    for (int y : moves) gestures.HandleMouseEvent(Kind::kRightMoved, 0, y);
    EXPECT_TRUE(gestures.HandleMouseEvent(Kind::kRightReleased, 0, 0));
  }
  // "↑↓" names command 99, which the table does not have: taken, and nothing runs.
  EXPECT_EQ(host.commands, std::vector<ShellCommand>{C::kAddChannelDialog});
}

TEST(GestureSwitchTest, WithGesturesOffTheRightButtonIsTheViewsAndTheButtonsStillWork) {
  settings::Settings settings;  // MouseAction off, MouseButtonFour 1, MouseButtonFive 2
  RecordingHost host;
  MouseGestures gestures(settings, host);
  // With gestures off, the right button's press, move and release are all left to the view.
  EXPECT_FALSE(gestures.HandleMouseEvent(Kind::kRightPressed, 0, 0));
  EXPECT_FALSE(gestures.HandleMouseEvent(Kind::kRightMoved, -50, 0));
  EXPECT_FALSE(gestures.HandleMouseEvent(Kind::kRightReleased, -50, 0));
  // MouseButtonFour 1 and MouseButtonFive 2 give commands 0 and 1, kBack and kForward: the table
  // index is the setting minus one.
  EXPECT_TRUE(gestures.HandleMouseEvent(Kind::kFourth, 0, 0));
  EXPECT_TRUE(gestures.HandleMouseEvent(Kind::kFifth, 0, 0));
  EXPECT_FALSE(gestures.HandleMouseEvent(Kind::kMiddle, 0, 0));  // 0: the view's own
  EXPECT_EQ(host.commands, (std::vector<ShellCommand>{C::kBack, C::kForward}));
}

// Pairs an event with a pointer to its int setting, so one loop can set each setting in turn.
struct ButtonCase {
  Kind kind;
  int settings::Settings::*setting;
};

// The settings are changed after the gestures are built, and the next event follows the change: 0
// hands the event back to the view, and 32 asks for index 31, which MouseCommand does not have.
TEST(ButtonCommandTest, EachCombinationRunsTheCommandItsSettingNames) {
  const std::vector<ButtonCase> cases = {
      {Kind::kLeftHeldRightClick, &settings::Settings::MouseButtonLR},
      {Kind::kRightHeldLeftClick, &settings::Settings::MouseButtonRL},
      {Kind::kLeftHeldWheelUp, &settings::Settings::MouseButtonLSU},
      {Kind::kLeftHeldWheelDown, &settings::Settings::MouseButtonLSD},
      {Kind::kRightHeldWheelUp, &settings::Settings::MouseButtonRSU},
      {Kind::kRightHeldWheelDown, &settings::Settings::MouseButtonRSD},
      {Kind::kMiddle, &settings::Settings::MouseButtonMid},
      {Kind::kFourth, &settings::Settings::MouseButtonFour},
      {Kind::kFifth, &settings::Settings::MouseButtonFive},
  };
  // Starts at 5 and ends at 13 across the nine cases, so each case names a different command that
  // is within the table.
  int value = 5;
  for (const ButtonCase& c : cases) {
    settings::Settings settings;
    settings.*c.setting = value;  // command value - 1
    RecordingHost host;
    MouseGestures gestures(settings, host);
    EXPECT_TRUE(gestures.HandleMouseEvent(c.kind, 0, 0));
    EXPECT_EQ(host.commands, std::vector<ShellCommand>{static_cast<ShellCommand>(value - 1)});
    settings.*c.setting = 0;
    EXPECT_FALSE(gestures.HandleMouseEvent(c.kind, 0, 0));
    settings.*c.setting = 32;  // past the table: taken, nothing runs
    EXPECT_TRUE(gestures.HandleMouseEvent(c.kind, 0, 0));
    EXPECT_EQ(host.commands.size(), 1u);
    ++value;
  }
}

// MouseCommand accepts only 0 to 30 and gives nullopt on either side; MouseCommandName gives an
// empty name for a command outside the table, such as kPagePrevious.
TEST(MouseCommandTest, TheTableHas31NamedCommands) {
  EXPECT_EQ(MouseCommand(0), ShellCommand::kBack);
  EXPECT_EQ(MouseCommand(29), ShellCommand::kNextUnread);
  EXPECT_EQ(MouseCommand(30), ShellCommand::kReadingMode);
  EXPECT_EQ(MouseCommand(31), std::nullopt);
  EXPECT_EQ(MouseCommandName(ShellCommand::kReadingMode), text::J("リーダーモード"));
  EXPECT_EQ(MouseCommand(-1), std::nullopt);
  EXPECT_EQ(MouseCommandName(ShellCommand::kCopyTitleAndAddress), text::J("タイトル+URLをクリップボードにコピー"));
  EXPECT_EQ(MouseCommandName(ShellCommand::kPagePrevious), "");
}

}  // namespace
}  // namespace shell::testing
