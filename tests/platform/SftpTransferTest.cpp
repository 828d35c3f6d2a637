// SPDX-License-Identifier: MIT
// Whole-file transfers over SFTP against OpenSSH's sshd on the loopback address, started
// by the test with a host key, a user key and a known_hosts file of its own.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <thread>

#include "AppendAtOnce.h"
#include "platform/FileTransfer.h"
#include "platform/Files.h"
#include "support/ProgramRun.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace {

using platform::PlaceKind;
using platform::TransferOutcome;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// A port nobody listens on now (the server takes it a moment later).
int FreePort() {
  // sin_port stays 0 from the value initialisation, so bind lets the kernel pick a free loopback
  // port, and getsockname reads back which one it picked.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(fd);
  // The port is converted from network byte order; 0 means binding or reading it back failed.
  return bound ? ntohs(address.sin_port) : 0;
}

// Key makes an ed25519 key pair at path with an empty passphrase, so ssh-keygen never prompts. It
// returns the public key's type and key fields.
std::string Key(const std::string& path) {
  const testsupport::ProgramRun run =
      testsupport::RunProgram("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", path});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string key = ReadFile(path + ".pub");
  // "ssh-ed25519 AAAA... comment": the type and the key.
  const size_t second = key.find(' ', key.find(' ') + 1);
  return key.substr(0, second);
}

class SftpTest : public ::testing::Test {
 protected:
  // Keys and files are written before sshd starts, and HOME points at the temporary home so that
  // the transfers find its .ssh key and known_hosts; the refusal test below depends on that
  // known_hosts.
  void SetUp() override {
    // A missing HOME leaves oldHome_ empty, which makes the destructor unset HOME instead of
    // restoring it.
    if (const char* old = std::getenv("HOME")) oldHome_ = old;
    const std::string home = dir.Path() + "home/";
    ASSERT_TRUE(platform::CreateFolders(home + ".ssh"));
    ASSERT_TRUE(platform::CreateFolders(root));
    // The returned text is not needed here, because authorized_keys copies the whole .pub file.
    Key(home + ".ssh/id_ed25519");
    const std::string hostKey = Key(dir.Path() + "host_key");
    const int port = FreePort();
    WriteFile(dir.Path() + "authorized_keys", ReadFile(home + ".ssh/id_ed25519.pub"));
    WriteFile(home + ".ssh/known_hosts", "[127.0.0.1]:" + std::to_string(port) + " " + hostKey + "\n");
    // sshd listens only on loopback and allows only key logins, with PAM off. StrictModes is off
    // so the temporary folder's permissions are not checked, root may log in by key, and sftp runs
    // in-process as internal-sftp.
    WriteFile(dir.Path() + "sshd_config", "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " +
                                              dir.Path() + "host_key\nPidFile none\nAuthorizedKeysFile " + dir.Path() +
                                              "authorized_keys\nPasswordAuthentication no\n"
                                              "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
                                              "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n");
    // sshd started by root wants its privilege separation folder.
    if (::geteuid() == 0) ::mkdir("/run/sshd", 0755);
    ::setenv("HOME", home.c_str(), 1);
    // -D keeps sshd in the foreground and -e sends its log to stderr. The third argument is the
    // start of the line sshd logs once it listens, and place.port is then taken from
    // server->Port().
    server = std::make_unique<testsupport::ServerProcess>(
        "/usr/sbin/sshd", std::vector<std::string>{"-D", "-e", "-f", dir.Path() + "sshd_config"},
        "Server listening on 127.0.0.1 port ");
    place.kind = PlaceKind::kSftp;
    place.host = "127.0.0.1";
    place.port = server->Port();
    // Client and server share the machine, so the remote folder is the same path the test reads
    // and writes directly.
    place.folder = root + "shared";
    const passwd* user = ::getpwuid(::geteuid());
    // The login is the user who runs the test, whose key is in authorized_keys; an empty name is
    // used if the lookup fails.
    place.user = user != nullptr ? user->pw_name : "";
    place.timeoutMs = 20000;
  }

  // sshd is stopped before HOME is restored; the members, the temporary folder among them, are
  // destroyed only after this body.
  ~SftpTest() override {
    server.reset();
    if (oldHome_) {
      ::setenv("HOME", oldHome_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }

  TempDir dir;
  // root is initialised from dir, which works because members initialise in declaration order and
  // dir comes first.
  std::string root = dir.Path() + "files/";
  std::unique_ptr<testsupport::ServerProcess> server;
  platform::TransferPlace place;

 private:
  std::optional<std::string> oldHome_;
};

TEST_F(SftpTest, AnUploadReplacesTheFileAndADownloadReadsItBack) {
  ASSERT_TRUE(platform::CreateFolders(root + "shared"));
  WriteFile(root + "shared/plover.syn", "old list");
  // CRLF line ends and bytes above 0x7F check that the transfer copies bytes exactly, with no text
  // conversion.
  const std::string bytes = "[1.00]\r\nfeedtitle:\x93\xfa\x96\x7b\r\n*\r\n";
  // OpenSSH renames only onto a free name: the old file goes just before.
  const platform::TransferResult uploaded = platform::UploadFile(place, "plover.syn", bytes);
  ASSERT_EQ(uploaded.outcome, TransferOutcome::kDone) << uploaded.cause;
  EXPECT_EQ(ReadFile(root + "shared/plover.syn"), bytes);
  // Only the final name remains: neither a temporary file nor the set-aside old copy is left.
  EXPECT_EQ(platform::ListFiles(root + "shared"), std::vector<std::string>{"plover.syn"});
  struct stat info {};
  ASSERT_EQ(::stat((root + "shared/plover.syn").c_str(), &info), 0);
  // The uploaded file carries no group or other permission bits.
  EXPECT_EQ(info.st_mode & 077, 0u);

  const platform::TransferResult downloaded = platform::DownloadFile(place, "plover.syn");
  ASSERT_EQ(downloaded.outcome, TransferOutcome::kDone) << downloaded.cause;
  EXPECT_EQ(downloaded.bytes, bytes);
  // A missing file in an existing folder gives kMissing, while a missing folder gives kFailed, so
  // callers can tell "no list yet" from a broken place.
  EXPECT_EQ(platform::DownloadFile(place, "none.syn").outcome, TransferOutcome::kMissing);
  place.folder = root + "nowhere";
  EXPECT_EQ(platform::DownloadFile(place, "plover.syn").outcome, TransferOutcome::kFailed);
}

// Gives the file a modification time `seconds` back.
void MakeOlder(const std::string& path, int64_t seconds) {
  // utimes takes access and modification times as a pair; both are set to the same past moment.
  const timeval then{static_cast<time_t>(std::time(nullptr) - seconds), 0};
  const timeval times[2] = {then, then};
  ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// The order of ListFiles is not relied on, so results are sorted before comparing.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SftpTest, AListLeftAsideIsReadAndStaleTemporaryFilesGo) {
  // An upload killed after it set the old list aside (OpenSSH renames only onto a free
  // name), and another killed while it wrote its new file, both two hours ago.
  const std::string shared = root + "shared/";
  // With no plover.syn present, the .old copy is the only form of the list.
  WriteFile(shared + "plover.syn.0123456789ab.old", "the list aside");
  WriteFile(shared + "plover.syn.ba9876543210.tmp", "half a list");
  // This temporary file keeps its fresh time, so age, not the name, decides which .tmp files get
  // removed.
  WriteFile(shared + "plover.syn.aaaaaaaaaaaa.tmp", "an upload under way");
  MakeOlder(shared + "plover.syn.0123456789ab.old", 2 * 3600);
  MakeOlder(shared + "plover.syn.ba9876543210.tmp", 2 * 3600);

  const platform::TransferResult downloaded = platform::DownloadFile(place, "plover.syn");
  ASSERT_EQ(downloaded.outcome, TransferOutcome::kDone) << downloaded.cause;
  // The download falls back to the set-aside copy when the main name is missing.
  EXPECT_EQ(downloaded.bytes, "the list aside");
  // The list aside is the only copy: it stays until the list has its name again.
  EXPECT_EQ(Sorted(platform::ListFiles(shared)),
            (std::vector<std::string>{"plover.syn.0123456789ab.old", "plover.syn.aaaaaaaaaaaa.tmp"}));

  // The callback receives the current contents, taken here from the .old copy, and returns the
  // text to store.
  const platform::TransferResult replaced =
      platform::ReplaceFile(place, "plover.syn", [](const platform::TransferResult& current) {
        return platform::Replacement{true, current.bytes + " and more", {}};
      });
  ASSERT_EQ(replaced.outcome, TransferOutcome::kDone) << replaced.cause;
  EXPECT_EQ(ReadFile(shared + "plover.syn"), "the list aside and more");
  ASSERT_EQ(platform::UploadFile(place, "plover.syn", "newer").outcome, TransferOutcome::kDone);
  EXPECT_EQ(ReadFile(shared + "plover.syn"), "newer");
  // Once plover.syn exists again the .old copy is gone, while the recent .tmp file is still left
  // alone.
  EXPECT_EQ(Sorted(platform::ListFiles(shared)),
            (std::vector<std::string>{"plover.syn", "plover.syn.aaaaaaaaaaaa.tmp"}));
}

TEST_F(SftpTest, TwoUploadsAtOnceTakeTurns) {
  const std::string shared = root + "shared/";
  // The file exists before the first round, so every round appends to existing text.
  WriteFile(shared + "plover.syn", "start\n");
  // Each round starts two appends through AppendAtOnce, and both must report kDone.
  for (int round = 0; round < 3; ++round) {
    const std::string number = std::to_string(round);
    const auto [left, right] =
        platform::AppendAtOnce(place, "plover.syn", "left " + number + "\n", "right " + number + "\n");
    EXPECT_EQ(left.outcome, TransferOutcome::kDone) << left.cause;
    EXPECT_EQ(right.outcome, TransferOutcome::kDone) << right.cause;
  }
  const std::string list = ReadFile(shared + "plover.syn");
  for (int round = 0; round < 3; ++round) {
    for (const char* side : {"left ", "right "}) {
      // Only the presence of every line is checked, not their order, since either side may go
      // first.
      EXPECT_NE(list.find(side + std::to_string(round) + "\n"), std::string::npos) << list;
    }
  }
  EXPECT_EQ(platform::ListFiles(shared), std::vector<std::string>{"plover.syn"});
  // No plover.syn.lock folder may be left behind once the uploads are done.
  EXPECT_FALSE(platform::FolderExists(shared + "plover.syn.lock"));
}

TEST_F(SftpTest, AServerWhoseKeyIsNotKnownIsRefused) {
  ASSERT_TRUE(platform::CreateFolders(root + "shared"));
  WriteFile(root + "shared/plover.syn", "list");
  // An empty known_hosts makes the server's key unknown.
  WriteFile(dir.Path() + "home/.ssh/known_hosts", "");
  const platform::TransferResult downloaded = platform::DownloadFile(place, "plover.syn");
  EXPECT_EQ(downloaded.outcome, TransferOutcome::kFailed);
  EXPECT_TRUE(downloaded.bytes.empty());
  EXPECT_EQ(platform::UploadFile(place, "plover.syn", "new").outcome, TransferOutcome::kFailed);
  // The refused upload must leave the server's file unchanged.
  EXPECT_EQ(ReadFile(root + "shared/plover.syn"), "list");
}

}  // namespace
