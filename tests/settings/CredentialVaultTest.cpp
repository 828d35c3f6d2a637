// SPDX-License-Identifier: MIT
// Credentials in the desktop's keyring: the vault's rules, and the FTP account of
// plover.ini, which keeps only the credential's name there when the keyring took it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/CredentialVault.h"
#include "settings/Credentials.h"
#include "settings/IniFile.h"
#include "settings/KeyringSettings.h"
#include "settings/SettingsStore.h"
#include "support/FakeKeyring.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace settings {
namespace {

// NewMarker is expected to give 32-character names that IsMarker accepts, and fifty draws must all
// differ, so no two credentials share a keyring entry by chance.
TEST(CredentialVaultTest, MarkersAreRandomAndOnlyPlainNamesCount) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string marker = CredentialVault::NewMarker();
    EXPECT_EQ(marker.size(), 32u);
    EXPECT_TRUE(CredentialVault::IsMarker(marker));
    seen.insert(marker);
  }
  EXPECT_EQ(seen.size(), 50u);
  // IsMarker refuses the empty string, spaces, path separators, line breaks and bytes outside
  // ASCII, so a marker can sit alone on an ini line.
  for (const char* bad : {"", "a b", "a/b", "x\r\n", "\x83\x41"}) EXPECT_FALSE(CredentialVault::IsMarker(bad)) << bad;
  // 64 characters is the upper bound: 65 fails and 64 passes.
  EXPECT_FALSE(CredentialVault::IsMarker(std::string(65, 'a')));
  EXPECT_TRUE(CredentialVault::IsMarker(std::string(64, 'a')));
}

TEST(CredentialVaultTest, KeepsFetchesAndNeverAsksTwiceForWhatItKnows) {
  testsupport::FakeKeyring keyring;
  CredentialVault vault(&keyring);
  const std::string stored = StoreCredential({"user", "pass"});
  EXPECT_TRUE(vault.Keep("m1", stored, "Plover: feed"));
  EXPECT_EQ(keyring.entries["m1"].secret, stored);
  EXPECT_EQ(keyring.entries["m1"].label, "Plover: feed");
  EXPECT_TRUE(vault.Keep("m1", stored, "Plover: feed"));
  // The vault remembers what it last stored under a marker and skips the keyring when the same
  // secret comes again; a changed secret is sent, so the count becomes 2.
  EXPECT_EQ(keyring.stores, 1) << "a credential the keyring holds is not sent again";
  EXPECT_TRUE(vault.Keep("m1", StoreCredential({"user", "new"}), "Plover: feed"));
  EXPECT_EQ(keyring.stores, 2);
  // Fetched reports only credentials read back from the keyring, not ones this vault kept.
  EXPECT_FALSE(vault.Fetched("m1"));

  // A fresh vault over the same keyring reads the entry back, much as a later run of the program
  // would.
  CredentialVault later(&keyring);
  EXPECT_EQ(later.Fetch("m1"), StoreCredential({"user", "new"}));
  EXPECT_TRUE(later.Fetched("m1"));
  EXPECT_EQ(later.Fetch("gone"), "");
  EXPECT_FALSE(later.Fetched("gone"));
  // An unknown marker and a string IsMarker rejects both give an empty result and leave Fetched
  // false.
  EXPECT_EQ(later.Fetch("not a marker"), "");

  // Keep fails when the keyring refuses, when the vault has no store, and when the secret is
  // empty.
  keyring.refuseStores = true;
  EXPECT_FALSE(later.Keep("m2", stored, "x"));
  EXPECT_FALSE(CredentialVault(nullptr).Keep("m3", stored, "x"));
  EXPECT_FALSE(later.Keep("m4", "", "x")) << "nothing to keep";
}

TEST(CredentialVaultTest, TheMessageNamesWhatIsMissingOnceAndStaysShort) {
  CredentialVault vault(nullptr);
  EXPECT_EQ(MissingCredentialsMessage(vault.Missing()), "");
  // Twenty-five notes over 23 distinct names leave 23 entries, so each name is listed once.
  for (int i = 0; i < 25; ++i) vault.NoteMissing("channel " + std::to_string(i % 23));
  ASSERT_EQ(vault.Missing().size(), 23u);
  const std::string message = MissingCredentialsMessage(vault.Missing());
  // The message starts with the fixed sentence, lists the first 20 names in noting order (channel
  // 0 to channel 19), and then counts the rest: 23 - 20 = 3.
  EXPECT_EQ(message.rfind(text::J("キーリングからパスワードを読み出せませんでした。"), 0), 0u);
  EXPECT_NE(message.find(text::J("・") + "channel 19"), std::string::npos);
  EXPECT_EQ(message.find(text::J("・") + "channel 20"), std::string::npos);
  EXPECT_NE(message.find(text::J("ほか 3 件")), std::string::npos);
}

// The FTP account through a save and a load of plover.ini.
class FtpAccountTest : public testing::Test {
 protected:
  // Saves `account` with a fresh state and vault over `keyring` (null: none).
  void Save(const std::string& account, platform::SecretStore* keyring, CredentialVault& vault) {
    Settings settings;
    settings.FTPServerName = "ftp.example.jp";
    settings.FTPUserName = account;
    SettingsState state;
    state.SettingsLoaded = true;
    state.Vault = &vault;
    // The vault gets the keyring before the save, so the save can move the account into it.
    vault.SetStore(keyring);
    ASSERT_TRUE(SaveSettings(ini, settings, state));
  }

  // Loads plover.ini with a fresh vault over `keyring` and takes the credential back.
  Settings Load(platform::SecretStore* keyring, CredentialVault& vault) {
    Settings settings;
    SettingsState state;
    state.Vault = &vault;
    EXPECT_TRUE(LoadSettings(ini, settings, state));
    // The keyring is attached only after the file is read; FetchSettingsCredentials then turns the
    // marker into the account or notes it as missing.
    vault.SetStore(keyring);
    FetchSettingsCredentials(settings, state);
    return settings;
  }

  std::string FileValue(const char* key) const {
    IniFile file;
    file.Load(ini);
    return file.ReadString("Ev_FTP", key, "<none>");
  }

  testsupport::TempDir dir;
  std::string ini = dir / "plover.ini";
  testsupport::FakeKeyring keyring;
  const std::string account = StoreCredential({"ftpuser", "secret"});
};

TEST_F(FtpAccountTest, TheKeyringHoldsItAndTheFileOnlyItsName) {
  CredentialVault vault;
  Save(account, &keyring, vault);
  EXPECT_EQ(FileValue("FTPUserName"), "");
  const std::string marker = FileValue("FTPUserNameKeyring");
  ASSERT_TRUE(CredentialVault::IsMarker(marker));
  EXPECT_EQ(keyring.entries[marker].secret, account);
  // The label is built from the server name set in Save.
  EXPECT_EQ(keyring.entries[marker].label, "Plover: FTP ftp.example.jp");

  CredentialVault next;
  EXPECT_EQ(Load(&keyring, next).FTPUserName, account);
  EXPECT_TRUE(next.Missing().empty());
  // Saved again unchanged: the same name, nothing sent to the keyring.
  const int stores = keyring.stores;
  Save(account, &keyring, next);
  EXPECT_EQ(FileValue("FTPUserNameKeyring"), marker);
  EXPECT_EQ(keyring.stores, stores);
}

TEST_F(FtpAccountTest, AKeyringThatRefusesOrIsNotThereLeavesTheScrambledValue) {
  // Whether the keyring is absent or refuses, the account stays in FTPUserName and no marker key
  // is written.
  for (bool available : {false, true}) {
    keyring.available = available;
    keyring.refuseStores = true;
    CredentialVault vault;
    Save(account, &keyring, vault);
    EXPECT_EQ(FileValue("FTPUserName"), account);
    EXPECT_EQ(FileValue("FTPUserNameKeyring"), "<none>");
    CredentialVault next;
    EXPECT_EQ(Load(&keyring, next).FTPUserName, account);
    EXPECT_TRUE(next.Missing().empty());
  }
}

TEST_F(FtpAccountTest, OnAMachineWithoutTheCredentialItIsAskedForAndItsNameKept) {
  CredentialVault vault;
  Save(account, &keyring, vault);
  const std::string marker = FileValue("FTPUserNameKeyring");

  testsupport::FakeKeyring elsewhere;
  CredentialVault there;
  // This keyring lacks the entry, so the account loads empty and the vault notes one missing
  // credential.
  const Settings loaded = Load(&elsewhere, there);
  EXPECT_EQ(loaded.FTPUserName, "");
  ASSERT_EQ(there.Missing().size(), 1u);
  EXPECT_EQ(there.Missing()[0], text::J("FTP同期のアカウント"));
  // A save there keeps the name for the machine that has the credential.
  Save("", &elsewhere, there);
  EXPECT_EQ(FileValue("FTPUserNameKeyring"), marker);
  EXPECT_EQ(FileValue("FTPUserName"), "");
  // Entered again, it goes into this keyring under the same name.
  Save(account, &elsewhere, there);
  EXPECT_EQ(elsewhere.entries[marker].secret, account);
}

TEST_F(FtpAccountTest, AnAccountTheUserRemovedLosesItsNameToo) {
  CredentialVault vault;
  Save(account, &keyring, vault);
  CredentialVault next;
  ASSERT_EQ(Load(&keyring, next).FTPUserName, account);
  Save("", &keyring, next);
  EXPECT_EQ(FileValue("FTPUserName"), "");
  EXPECT_EQ(FileValue("FTPUserNameKeyring"), "");
  CredentialVault last;
  EXPECT_EQ(Load(&keyring, last).FTPUserName, "");
  // With no marker left, loading has nothing to fetch, so nothing is reported missing.
  EXPECT_TRUE(last.Missing().empty());
}

}  // namespace
}  // namespace settings
