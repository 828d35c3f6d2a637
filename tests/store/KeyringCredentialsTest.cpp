// SPDX-License-Identifier: MIT
// Channel credentials in the desktop's keyring: plover.dat keeps only their name there
// and an empty authorize, the load takes them back, and no save ever loses one.
#include <gtest/gtest.h>

#include <string>

#include "DataFileSupport.h"
#include "settings/CredentialVault.h"
#include "settings/Credentials.h"
#include "store/datafile/KeyringCredentials.h"
#include "support/FakeKeyring.h"

namespace store::testing {
namespace {

using testsupport::ReadFile;

// The value of `key` in the record of the channel with that caption; "<none>" without it.
std::string FieldOf(const std::string& file, const std::string& caption, const std::string& key) {
  const size_t record = file.find("dispname:" + caption + "\r\n");
  if (record == std::string::npos) return "<no channel>";
  const size_t end = file.find("\r\n*\r\n", record);
  const std::string block = file.substr(record, end - record);
  const size_t at = block.find("\r\n" + key + ":");
  if (at == std::string::npos) return "<none>";
  const size_t from = at + key.size() + 3;
  return block.substr(from, block.find("\r\n", from) - from);
}

class KeyringCredentialsTest : public ::testing::Test {
 protected:
  KeyringCredentialsTest() {
    feed = AddChannel(run.store, run.Root(), "Feed", 1);
    feed->Data()->authorize = account;
    AddChannel(run.store, run.Root(), "Open", 1);
    run.store.SetModified();
  }

  // A later run on the same folder whose vault reaches `keyring`.
  struct LaterRun {
    LaterRun(const std::string& folder, platform::SecretStore* keyring) : run(folder), vault(keyring) {
      run.dataFile.SetCredentialVault(&vault);
      loaded = run.Load();
    }
    TSiteList& Channel(size_t index) { return *run.Root()->Child(index)->Data(); }
    ProgramRun run;
    settings::CredentialVault vault;
    bool loaded = false;
  };

  testsupport::TempDir dir;
  ProgramRun run{dir.Path()};
  testsupport::FakeKeyring keyring;
  settings::CredentialVault vault{&keyring};
  TTreeNodeExt* feed = nullptr;
  const std::string account = settings::StoreCredential({"user", "pass"});
};

TEST_F(KeyringCredentialsTest, TheKeyringHoldsTheCredentialAndTheFileItsName) {
  run.dataFile.SetCredentialVault(&vault);
  ASSERT_EQ(run.Save(), SaveResult::kSaved);
  const std::string file = ReadFile(dir / "plover.dat");
  EXPECT_EQ(FieldOf(file, "Feed", "authorize"), "<none>");
  const std::string marker = FieldOf(file, "Feed", "keyring");
  ASSERT_TRUE(settings::CredentialVault::IsMarker(marker));
  EXPECT_EQ(keyring.entries[marker].secret, account);
  EXPECT_EQ(keyring.entries[marker].label, "Plover: Feed");
  EXPECT_EQ(FieldOf(file, "Open", "keyring"), "<none>");
  EXPECT_EQ(keyring.entries.size(), 1u);

  LaterRun later(dir.Path(), &keyring);
  ASSERT_TRUE(later.loaded);
  EXPECT_EQ(later.Channel(0).authorize, account);
  EXPECT_EQ(later.Channel(0).authkeyring, marker);
  EXPECT_TRUE(later.vault.Missing().empty());
  // Saved again: the same name, and the keyring is not asked to store it again.
  const int stores = keyring.stores;
  later.run.store.SetModified();
  ASSERT_EQ(later.run.Save(), SaveResult::kSaved);
  EXPECT_EQ(FieldOf(ReadFile(dir / "plover.dat"), "Feed", "keyring"), marker);
  EXPECT_EQ(keyring.stores, stores);
}

TEST_F(KeyringCredentialsTest, WithoutAKeyringThatTakesItTheCredentialStaysInTheFile) {
  for (bool available : {false, true}) {
    keyring.available = available;
    keyring.refuseStores = true;
    run.store.SetModified();
    run.dataFile.SetCredentialVault(&vault);
    ASSERT_EQ(run.Save(), SaveResult::kSaved);
    const std::string file = ReadFile(dir / "plover.dat");
    EXPECT_EQ(FieldOf(file, "Feed", "authorize"), account) << available;
    LaterRun later(dir.Path(), &keyring);
    EXPECT_EQ(later.Channel(0).authorize, account);
    EXPECT_TRUE(later.vault.Missing().empty());
  }
  // Without any vault the file is as it always was.
  run.store.SetModified();
  run.dataFile.SetCredentialVault(nullptr);
  ASSERT_EQ(run.Save(), SaveResult::kSaved);
  EXPECT_EQ(FieldOf(ReadFile(dir / "plover.dat"), "Feed", "authorize"), account);
}

TEST_F(KeyringCredentialsTest, OnAMachineWithoutTheCredentialItIsAskedForAndNeverLost) {
  run.dataFile.SetCredentialVault(&vault);
  ASSERT_EQ(run.Save(), SaveResult::kSaved);
  const std::string marker = FieldOf(ReadFile(dir / "plover.dat"), "Feed", "keyring");

  for (bool available : {false, true}) {
    testsupport::FakeKeyring elsewhere;
    elsewhere.available = available;
    LaterRun there(dir.Path(), &elsewhere);
    ASSERT_TRUE(there.loaded);
    EXPECT_EQ(there.Channel(0).authorize, "");
    ASSERT_EQ(there.vault.Missing(), std::vector<std::string>{"Feed"}) << available;
    // Saves there keep the name for the machine that has the credential.
    there.run.store.SetModified();
    ASSERT_EQ(there.run.Save(), SaveResult::kSaved);
    const std::string file = ReadFile(dir / "plover.dat");
    EXPECT_EQ(FieldOf(file, "Feed", "keyring"), marker);
    EXPECT_EQ(FieldOf(file, "Feed", "authorize"), "<none>");
    if (!available) continue;
    // Entered again in the property panel, it goes into this keyring under that name.
    const std::string entered = settings::StoreCredential({"user", "again"});
    there.Channel(0).authorize = entered;
    there.run.store.SetModified();
    ASSERT_EQ(there.run.Save(), SaveResult::kSaved);
    EXPECT_EQ(elsewhere.entries[marker].secret, entered);
  }

  // Back home the credential is still there.
  LaterRun home(dir.Path(), &keyring);
  EXPECT_EQ(home.Channel(0).authorize, account);
}

TEST_F(KeyringCredentialsTest, ACredentialTheUserRemovedLosesItsName) {
  run.dataFile.SetCredentialVault(&vault);
  ASSERT_EQ(run.Save(), SaveResult::kSaved);
  LaterRun later(dir.Path(), &keyring);
  later.Channel(0).authorize.clear();
  later.run.store.SetModified();
  ASSERT_EQ(later.run.Save(), SaveResult::kSaved);
  const std::string file = ReadFile(dir / "plover.dat");
  EXPECT_EQ(FieldOf(file, "Feed", "keyring"), "<none>");
  EXPECT_EQ(FieldOf(file, "Feed", "authorize"), "<none>");
  LaterRun last(dir.Path(), &keyring);
  EXPECT_EQ(last.Channel(0).authorize, "");
  EXPECT_TRUE(last.vault.Missing().empty());
}

TEST_F(KeyringCredentialsTest, TwoChannelsNeverShareANameForDifferentCredentials) {
  // A copy of a channel carries its name along; the credential of the copy changes.
  TTreeNodeExt* copy = AddChannel(run.store, run.Root(), "Copy", 1);
  feed->Data()->authkeyring = "shared";
  copy->Data()->authkeyring = "shared";
  copy->Data()->authorize = settings::StoreCredential({"other", "pw"});
  run.dataFile.SetCredentialVault(&vault);
  ASSERT_EQ(run.Save(), SaveResult::kSaved);
  const std::string file = ReadFile(dir / "plover.dat");
  const std::string first = FieldOf(file, "Feed", "keyring");
  const std::string second = FieldOf(file, "Copy", "keyring");
  EXPECT_EQ(first, "shared");
  EXPECT_NE(second, first);
  EXPECT_EQ(keyring.entries[first].secret, account);
  EXPECT_EQ(keyring.entries[second].secret, settings::StoreCredential({"other", "pw"}));
}

// A name in the file that the program could not have written is left alone and never
// handed to the keyring.
TEST_F(KeyringCredentialsTest, AStrangeNameIsNeitherLookedUpNorKept) {
  testsupport::WriteFile(dir / "plover.dat",
                         "[000001]\r\n*\r\nflag:001001\r\ndispname:Odd\r\nrdfurl:http://example.com/o\r\n"
                         "keyring:../x y\r\n*\r\n");
  LaterRun later(dir.Path(), &keyring);
  ASSERT_TRUE(later.loaded);
  EXPECT_EQ(later.Channel(0).authkeyring, "../x y");
  EXPECT_EQ(keyring.lookups, 0);
  EXPECT_TRUE(later.vault.Missing().empty());
}

}  // namespace
}  // namespace store::testing
