// SPDX-License-Identifier: MIT
// The log-on start entry as an XDG autostart file: where it goes, what it says, and its
// writing, query and removal on a folder of the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "app/settings/SettingsDialog.h"
#include "app/startup/StartupRegistration.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace app {
namespace {

// Each lookup is answered from a fixed map instead of the process environment, so a test sets
// exactly which variables exist. The map is captured by value, so the returned lookup stays valid
// after the argument is gone.
Environment Variables(std::map<std::string, std::string> values) {
  return [values](std::string_view name) -> std::optional<std::string> {
    // The map's key type is std::string and it has no transparent comparator, so the string_view
    // is copied into a string before the search.
    auto found = values.find(std::string(name));
    // A name missing from the map gives nullopt, which stands for an unset variable. A name mapped
    // to "" stays a present, empty value, and that is a different case.
    return found != values.end() ? std::optional<std::string>(found->second) : std::nullopt;
  };
}

// An absolute XDG_CONFIG_HOME wins over HOME. A relative or empty one falls back to HOME plus
// ".config". With neither variable the folder is an empty string.
TEST(StartupRegistrationTest, TheAutostartFolderFollowsTheXdgVariables) {
  EXPECT_EQ(AutostartFolder(Variables({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}})), "/cfg/autostart/");
  // A trailing slash in the variable still gives a single slash before "autostart/".
  EXPECT_EQ(AutostartFolder(Variables({{"XDG_CONFIG_HOME", "/cfg/"}})), "/cfg/autostart/");
  // A relative or empty XDG_CONFIG_HOME is not to be used.
  EXPECT_EQ(AutostartFolder(Variables({{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}})),
            "/home/u/.config/autostart/");
  EXPECT_EQ(AutostartFolder(Variables({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}})), "/home/u/.config/autostart/");
  // The empty result is what later tests treat as "nowhere to register".
  EXPECT_EQ(AutostartFolder(Variables({})), "");
}

// The name is the title lower-cased plus ".desktop". An empty title falls back to a fixed name.
// Non-ASCII text is kept as it is.
TEST(StartupRegistrationTest, TheEntryIsNamedAfterTheProgramTitle) {
  EXPECT_EQ(StartupEntryFileName("Plover"), "plover.desktop");
  EXPECT_EQ(StartupEntryFileName("PLOVER"), "plover.desktop");
  EXPECT_EQ(StartupEntryFileName(""), "plover.desktop");
  EXPECT_EQ(StartupEntryFileName(text::J("ニュース")), "ニュース.desktop");
  // Both '/' and the tab become '_', so the title cannot put a folder separator or a control
  // character into the file name.
  EXPECT_EQ(StartupEntryFileName("a/b\tc"), "a_b_c.desktop");
  // The title ".." gains a leading underscore, giving "_..desktop".
  EXPECT_EQ(StartupEntryFileName(".."), "_..desktop");
}

TEST(StartupRegistrationTest, TheEntryStartsTheProgramWithTheLogonSwitch) {
  const struct {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/opt/plover/plover", "Exec=/opt/plover/plover /startup"},
      {"/home/u/My Apps/plover", "Exec=\"/home/u/My Apps/plover\" /startup"},
      // Quoted: ", `, $ and \ get a backslash, and every backslash of the value is doubled.
      {"/a $b\\c\"d/plover", "Exec=\"/a \\\\$b\\\\\\\\c\\\\\"d/plover\" /startup"},
      {"/a/100%/plover", "Exec=/a/100%%/plover /startup"},
  };
  for (const auto& c : cases) {
    const std::string entry = StartupEntryText(c.path, "Plover");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\nName=Plover\n")) << entry;
    // Searching with the trailing "\n" matches the whole Exec line, not a prefix of a longer one.
    EXPECT_NE(entry.find(std::string(c.exec) + "\n"), std::string::npos) << entry;
  }
  EXPECT_NE(StartupEntryText("/p", text::J("ニュース")).find("Name=ニュース\n"), std::string::npos);
  // A line break in the path gives an empty text rather than a broken entry. An empty result is
  // the failure signal.
  EXPECT_EQ(StartupEntryText("/a\nb/plover", "Plover"), "") << "a line break cannot be written";
}

TEST(StartupRegistrationTest, RegisterQueryAndUnregister) {
  testsupport::TempDir config;
  // Two levels of this path do not exist yet, so registering has to create every missing parent
  // folder.
  const Environment environment = Variables({{"XDG_CONFIG_HOME", config.Path() + "missing/config"}});
  StartupEntry entry(environment, "/opt/plover/plover", "Plover");
  // The path is AutostartFolder plus StartupEntryFileName: ".../missing/config/" + "autostart/" +
  // "plover.desktop".
  EXPECT_EQ(entry.Path(), config.Path() + "missing/config/autostart/plover.desktop");
  EXPECT_FALSE(entry.StartupRegistration(StartupOperation::kQuery));
  EXPECT_TRUE(entry.StartupRegistration(StartupOperation::kRegister)) << "the folders are made";
  EXPECT_EQ(testsupport::ReadFile(entry.Path()), StartupEntryText("/opt/plover/plover", "Plover"));
  struct stat info {};
  ASSERT_EQ(stat(entry.Path().c_str(), &info), 0);
  // Masking with 0777 keeps the file-type bits out of the comparison. 0644 is read-write for the
  // owner and read-only for everyone else.
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "the desktop reads it like any desktop file";
  EXPECT_TRUE(entry.StartupRegistration(StartupOperation::kQuery));
  // In each call shown, the result reads as whether an entry is registered after the call. So a
  // successful removal returns false.
  EXPECT_FALSE(entry.StartupRegistration(StartupOperation::kUnregister));
  EXPECT_FALSE(testsupport::FileExists(entry.Path()));
  EXPECT_FALSE(entry.StartupRegistration(StartupOperation::kUnregister)) << "nothing left to remove";

  // A file that names nothing to start is no entry.
  testsupport::WriteFile(entry.Path(), "[Desktop Entry]\nExec=\n");
  // Query judges the content and not mere existence: a file whose Exec value is empty counts as
  // not registered.
  EXPECT_FALSE(entry.StartupRegistration(StartupOperation::kQuery));
}

TEST(StartupRegistrationTest, WithoutAnyConfigurationFolderNothingIsRegistered) {
  StartupEntry entry(Variables({}), "/opt/plover/plover", "Plover");
  EXPECT_EQ(entry.Path(), "");
  // Without a folder, Register fails and writes nothing.
  EXPECT_FALSE(entry.StartupRegistration(StartupOperation::kRegister));
}

TEST(StartupRegistrationTest, TheMenuCommandSwitchesTheEntryAndSaysSo) {
  testsupport::TempDir config;
  StartupEntry entry(Variables({{"XDG_CONFIG_HOME", config.Path()}}), "/opt/plover/plover", "Plover");
  testsupport::ScriptedDialogs dialogs;
  // The first toggle registers, because no entry exists yet. Each toggle shows exactly one
  // message.
  ToggleStartupRegistration(entry, dialogs);
  EXPECT_TRUE(entry.StartupRegistration(StartupOperation::kQuery));
  ToggleStartupRegistration(entry, dialogs);
  EXPECT_FALSE(entry.StartupRegistration(StartupOperation::kQuery));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, "スタートアップに登録しました。");
  EXPECT_EQ(dialogs.shown[1].text, "スタートアップから解除しました。");

  // A folder that cannot be written: the user is told that nothing changed.
  StartupEntry nowhere(Variables({{"XDG_CONFIG_HOME", "/proc/no-such-folder"}}), "/opt/plover/plover", "Plover");
  // On Linux no folder can be created under /proc, so registering fails and the state stays
  // unregistered.
  ToggleStartupRegistration(nowhere, dialogs);
  EXPECT_EQ(dialogs.shown.back().text, "スタートアップの登録を変更できませんでした。");
  // A failure is shown as a warning, while the two success messages above only have their text
  // checked.
  EXPECT_EQ(dialogs.shown.back().type, platform::MessageType::kWarning);
}

}  // namespace
}  // namespace app
