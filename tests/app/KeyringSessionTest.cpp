// SPDX-License-Identifier: MIT
// A data folder whose passwords the keyring holds: the session takes them back on both
// sides (channels and the FTP account), and on a machine whose keyring lacks them the
// user is asked to enter them again instead of meeting failing fetches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/session/DataSession.h"
#include "settings/Credentials.h"
#include "settings/SettingsStore.h"
#include "support/FakeKeyring.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace app {
namespace {

class KeyringSessionTest : public ::testing::Test {
 protected:
  // A session over the folder that keeps credentials in `keyring`, opened for writing.
  std::unique_ptr<DataSession> Open(testsupport::FakeKeyring& keyring) {
    auto session = std::make_unique<DataSession>(dir.Path(), loop, dialogs);
    session->UseKeyring(keyring);
    EXPECT_TRUE(session->Open(DataAccess::kReadWrite));
    return session;
  }

  void SaveAccounts() {
    auto session = Open(home);
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = "http://example.jp/members.xml";
    list->authorize = channelAccount;
    session->Tree().AddChild(session->Tree().RootNode(), text::J("会員限定"), store::NodeKind::kChannel,
                             std::move(list));
    session->Store().SetModified();
    session->Settings().FTPUserName = ftpAccount;
    ASSERT_EQ(session->Save(false), store::SaveResult::kSaved);
    ASSERT_TRUE(settings::SaveSettings(session->IniFileName(), session->Settings(), session->SettingsState()));
    session->Close();
  }

  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  testsupport::FakeKeyring home;
  const std::string channelAccount = settings::StoreCredential({"member", "pw"});
  const std::string ftpAccount = settings::StoreCredential({"ftp", "pw"});
};

TEST_F(KeyringSessionTest, TheCredentialsComeBackFromTheKeyring) {
  SaveAccounts();
  ASSERT_EQ(home.entries.size(), 2u);
  auto session = Open(home);
  EXPECT_EQ(session->Tree().RootNode()->FirstChild()->Data()->authorize, channelAccount);
  EXPECT_EQ(session->Settings().FTPUserName, ftpAccount);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(KeyringSessionTest, AMachineWithoutThemAsksForThemAgain) {
  SaveAccounts();
  testsupport::FakeKeyring elsewhere;
  elsewhere.available = false;
  auto session = Open(elsewhere);
  EXPECT_EQ(session->Tree().RootNode()->FirstChild()->Data()->authorize, "");
  EXPECT_EQ(session->Settings().FTPUserName, "");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
  const std::string& message = dialogs.shown[0].text;
  EXPECT_NE(message.find("キーリングからパスワードを読み出せませんでした。"), std::string::npos);
  EXPECT_NE(message.find("・会員限定"), std::string::npos);
  EXPECT_NE(message.find("・FTP同期のアカウント"), std::string::npos);
}

}  // namespace
}  // namespace app
