// SPDX-License-Identifier: MIT
// The gesture page of the settings dialog: the list of bindings, the editor of one
// gesture, which buttons work, and the bindings the rows stand for.
#include <gtest/gtest.h>

#include "app/settings/GestureEditor.h"
#include "settings/MouseCommands.h"
#include "support/ScriptedDialogs.h"
#include "text/Literal.h"

namespace app {
namespace {

using settings::TMouseActionType;

std::string Name(int command) {
  return settings::MouseCommandNames()[static_cast<size_t>(command)];
}

class GestureEditorTest : public testing::Test {
 protected:
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(GestureEditorTest, RowsShowEachBindingWithItsCommandsName) {
  GestureEditor editor({{text::J("←"), 0}, {text::J("→↓"), 25}, {text::J("↑"), 31}, {text::J("↓"), 30}}, dialogs);
  ASSERT_EQ(editor.Rows().size(), 4u);
  EXPECT_EQ(editor.Rows()[0], (GestureRow{text::J("←"), text::J("前に戻る")}));
  EXPECT_EQ(editor.Rows()[1], (GestureRow{text::J("→↓"), text::J("タイトル+URLをクリップボードにコピー")}));
  EXPECT_EQ(editor.Rows()[2].Command, "") << "a command the program does not have";
  EXPECT_EQ(editor.Rows()[3], (GestureRow{text::J("↓"), text::J("リーダーモード")})) << "the last of the table";
  // Nothing edited: the stored bindings are kept as they are, the unknown one included.
  EXPECT_FALSE(editor.Edited());
}

TEST_F(GestureEditorTest, AnArrowIsNeverRepeatedAndTheGestureEndsAtTenArrows) {
  GestureEditor editor({}, dialogs);
  editor.AppendArrow(GestureArrow::kLeft);
  editor.AppendArrow(GestureArrow::kLeft);
  EXPECT_EQ(editor.Gesture(), text::J("←"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "同じコマンドは連続で指定できません。");
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
  EXPECT_EQ(dialogs.beeps, 1);

  for (int i = 0; i < 9; ++i) editor.AppendArrow(i % 2 == 0 ? GestureArrow::kRight : GestureArrow::kLeft);
  EXPECT_EQ(editor.Gesture(), text::J("←→←→←→←→←→"));
  EXPECT_EQ(dialogs.shown.size(), 1u) << "alternating arrows are allowed";
  EXPECT_FALSE(editor.Enabling(true).Arrows);
  editor.AppendArrow(GestureArrow::kUp);
  EXPECT_EQ(editor.Gesture(), text::J("←→←→←→←→←→")) << "no eleventh arrow";

  // BS takes whole characters off, and nothing when there is nothing.
  editor.Backspace();
  EXPECT_EQ(editor.Gesture(), text::J("←→←→←→←→←"));
  EXPECT_TRUE(editor.Enabling(true).Arrows);
  for (int i = 0; i < 12; ++i) editor.Backspace();
  EXPECT_EQ(editor.Gesture(), "");
  EXPECT_FALSE(editor.Enabling(true).Back);
}

TEST_F(GestureEditorTest, ALastCharacterThatOnlyEndsInAnArrowsBytesIsNoArrow) {
  // "＝" (81 81) followed by the half-width "ｨ" (A8): its last two bytes spell "→" (81 A8).
  GestureEditor editor({{"\x81\x81\xA8", 1}}, dialogs);
  editor.SelectRow(0);
  editor.AppendArrow(GestureArrow::kRight);
  EXPECT_EQ(editor.Gesture(), "\x81\x81\xA8" + text::J("→"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GestureEditorTest, ChoosingARowLoadsItsGestureAndCommand) {
  GestureEditor editor({{text::J("↓"), 6}, {text::J("←↑"), 20}}, dialogs);
  editor.SelectRow(1);
  EXPECT_EQ(editor.Gesture(), text::J("←↑"));
  EXPECT_EQ(editor.Command(), 20);
  editor.SelectRow(-1);
  EXPECT_EQ(editor.Gesture(), "");
  EXPECT_EQ(editor.Command(), -1);
}

TEST_F(GestureEditorTest, AddEditAndDeleteChangeTheRowsAndTheBindings) {
  GestureEditor editor({{text::J("←"), 0}, {text::J("→"), 1}, {text::J("↑"), 5}}, dialogs);
  // Add: only with a gesture and a command.
  editor.AppendArrow(GestureArrow::kDown);
  editor.Add();
  EXPECT_EQ(editor.Rows().size(), 3u) << "no command chosen";
  editor.SelectCommand(29);
  editor.Add();
  ASSERT_EQ(editor.Rows().size(), 4u);
  EXPECT_EQ(editor.Rows()[3], (GestureRow{text::J("↓"), Name(29)}));
  EXPECT_EQ(editor.SelectedRow(), 3);
  EXPECT_TRUE(editor.Edited());

  // Edit: the chosen row takes the editor's gesture and command.
  editor.SelectRow(1);
  editor.Backspace();
  editor.AppendArrow(GestureArrow::kUp);
  editor.AppendArrow(GestureArrow::kRight);
  editor.SelectCommand(12);
  editor.Edit();
  EXPECT_EQ(editor.Rows()[1], (GestureRow{text::J("↑→"), Name(12)}));

  // Delete: the row that takes its place is chosen; after the last row, the new last.
  editor.Delete();
  ASSERT_EQ(editor.Rows().size(), 3u);
  EXPECT_EQ(editor.SelectedRow(), 1);
  EXPECT_EQ(editor.Gesture(), text::J("↑"));
  editor.SelectRow(2);
  editor.Delete();
  EXPECT_EQ(editor.SelectedRow(), 1);
  editor.Delete();
  editor.Delete();
  EXPECT_TRUE(editor.Rows().empty());
  EXPECT_EQ(editor.SelectedRow(), -1);
  EXPECT_FALSE(editor.Enabling(true).Delete);
}

TEST_F(GestureEditorTest, TheBindingsTakeTheFirstCommandOfTheRowsName) {
  GestureEditor editor({{text::J("←"), 0}, {text::J("→"), 99}}, dialogs);
  editor.SelectRow(0);
  editor.Delete();
  // The row now chosen is the other one: its gesture is in the editor and grows.
  EXPECT_EQ(editor.Gesture(), text::J("→"));
  editor.SelectCommand(7);
  editor.AppendArrow(GestureArrow::kDown);
  editor.Add();
  // The row of a command the program does not have becomes command 0.
  EXPECT_EQ(editor.Bindings(), (std::vector<TMouseActionType>{{text::J("→"), 0}, {text::J("→↓"), 7}}));
}

TEST_F(GestureEditorTest, WhichButtonsWorkFollowsGesturesAndTheEditor) {
  GestureEditor editor({{text::J("←"), 0}}, dialogs);
  editor.SelectRow(0);
  // Gestures off: nothing works, and the list loses its selection and the editor its
  // gesture and command.
  EXPECT_EQ(editor.Enabling(false), GestureEnabling{});
  EXPECT_EQ(editor.SelectedRow(), -1);
  EXPECT_EQ(editor.Gesture(), "");
  EXPECT_EQ(editor.Command(), -1);

  struct Step {
    const char* name;
    std::function<void()> act;
    GestureEnabling expected;
  };
  const Step steps[] = {
      {"nothing chosen", [] {}, {.List = true, .Editor = true, .Arrows = true}},
      {"a row",
       [&] { editor.SelectRow(0); },
       {.List = true, .Editor = true, .Arrows = true, .Back = true, .Add = true, .Edit = true, .Delete = true}},
      {"no command",
       [&] { editor.SelectCommand(-1); },
       {.List = true, .Editor = true, .Arrows = true, .Back = true, .Delete = true}},
      {"no gesture",
       [&] {
         editor.Backspace();
         editor.SelectCommand(3);
       },
       {.List = true, .Editor = true, .Arrows = true, .Delete = true}},
      {"no row",
       [&] {
         editor.SelectRow(-1);
         editor.AppendArrow(GestureArrow::kUp);
         editor.SelectCommand(3);
       },
       {.List = true, .Editor = true, .Arrows = true, .Back = true, .Add = true}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(editor.Enabling(true), step.expected) << step.name;
  }
}

}  // namespace
}  // namespace app
