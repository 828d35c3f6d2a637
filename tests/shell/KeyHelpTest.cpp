// SPDX-License-Identifier: MIT
// The users' help page is made from the key tables: every binding has its row with its
// keys, what it does and when, every command is described in Japanese, and nothing of the
// developers' reference is left on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/keys/KeyHelp.h"
#include "shell/keys/KeyTables.h"

namespace shell {
namespace {

std::string Row(const std::string& keys, const KeyBinding& binding) {
  return "<tr><td>" + keys + "</td><td>" + CommandHelpText(binding.command) + "</td><td>" +
         ConditionHelpText(binding.condition) + "</td>";
}

TEST(KeyHelpTest, EveryCommandIsDescribedInJapanese) {
  for (int index = 0; index <= static_cast<int>(ShellCommand::kNothing); ++index) {
    const std::string text = CommandHelpText(static_cast<ShellCommand>(index));
    ASSERT_FALSE(text.empty()) << index;
    // At least one character outside ASCII: no English summary slipped in.
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << index << " " << text;
  }
}

TEST(KeyHelpTest, EveryBindingOfTheTablesHasItsRow) {
  const std::string page = KeyboardHelpHtml();
  for (const auto* table : {&ViewKeyBindings(), &WindowKeyBindings()}) {
    for (const KeyBinding& binding : *table) {
      // A binding of one exact stroke shows that stroke.
      for (uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
        if (binding.modifiers != Exactly(modifiers)) continue;
        const std::string keys = StrokeHelpName(KeyStroke{binding.key, modifiers});
        EXPECT_NE(page.find(Row(keys, binding)), std::string::npos) << keys;
      }
    }
  }
  for (const MenuKey& key : MenuKeyBindings()) {
    EXPECT_NE(page.find("<tr><td>" + StrokeHelpName(key.stroke) + "</td>"), std::string::npos)
        << StrokeHelpName(key.stroke);
  }
}

struct StrokeCase {
  const char* name;
  KeyStroke stroke;
  const char* expected;
};

class StrokeHelpNameTest : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeHelpNameTest, ReadsAsTheKeyboardLabelsIt) {
  EXPECT_EQ(StrokeHelpName(GetParam().stroke), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, StrokeHelpNameTest,
                         ::testing::Values(StrokeCase{"Letter", {Letter('W'), kCtrl | kShift}, "Ctrl+Shift+W"},
                                           StrokeCase{"Arrow", {Key::kLeft, kAlt}, "Alt+←"},
                                           StrokeCase{"Function", {Key::kF2, kNoModifier}, "F2"},
                                           StrokeCase{
                                               "AllThree", {Key::kTab, kCtrl | kAlt | kShift}, "Ctrl+Alt+Shift+Tab"}),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

TEST(KeyHelpTest, ThePageIsForUsersAndStandsAlone) {
  const std::string page = KeyboardHelpHtml();
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>キーボードの操作一覧</title>"), std::string::npos);
  // Nothing for developers, and nothing fetched from elsewhere.
  for (const char* absent : {"plover-cli", "src/", "test", "http:", "https:", "<script", "Markdown"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
  // A key that several strokes reach names them all; one any modifier reaches says so.
  EXPECT_NE(page.find("<tr><td>Ctrl+N、Ctrl+Shift+N</td><td>表示中のページを新しいタブで開く</td>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>F1（Ctrl・Alt・Shift を押していても同じ）</td><td>この操作一覧を開く</td>"),
            std::string::npos);
  // The gestures and the mouse commands are there by their Japanese names.
  EXPECT_NE(page.find("<td>前に戻る</td>"), std::string::npos);
}

}  // namespace
}  // namespace shell
