// SPDX-License-Identifier: MIT
// Whole-file transfers against a real FTP server (pyftpdlib) on the loopback address, with
// and without TLS, and against a local folder.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileTransfer.h"
#include "platform/Files.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace {

using platform::FtpSecurity;
using platform::PlaceKind;
using platform::TransferOutcome;
using platform::TransferPlace;
using testsupport::FtpServer;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Bytes that an ASCII-mode transfer or a text conversion would change: CR LF and bare LF
// line ends, Shift_JIS bytes, a NUL.
const std::string kBinaryBytes = std::string("[1.00]\r\nfeedtitle:\x93\xfa\x96\x7b\r\nline\nend\x00\xff\r\n", 36);

TransferPlace FtpPlace(int port, const std::string& folder = "/") {
  TransferPlace place;
  place.kind = PlaceKind::kFtp;
  place.host = "127.0.0.1";
  place.port = port;
  place.folder = folder;
  place.user = FtpServer::kUser;
  place.password = FtpServer::kPassword;
  place.security = FtpSecurity::kNone;
  place.timeoutMs = 20000;
  return place;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names = platform::ListFiles(folder);
  std::sort(names.begin(), names.end());
  return names;
}

struct ModeCase {
  const char* name;
  bool passive;
  const char* folder;  // on the server, below its root
};

class FtpModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FtpModeTest, AnUploadReplacesTheFileByteForByteAndADownloadReadsItBack) {
  TempDir root;
  const std::string folder = GetParam().folder;
  // With an empty folder the path is root itself, so the top-folder cases create nothing new
  // before the server starts.
  ASSERT_TRUE(platform::CreateFolders(root.Path() + folder));
  // An existing file with other content shows that the upload replaces a file rather than creating
  // one.
  WriteFile(root.Path() + folder + "/plover.syn", "old list");
  FtpServer server(root.Path());
  // The case's folder overrides the "/" default, so the top-folder cases pass an empty folder to
  // the place.
  TransferPlace place = FtpPlace(server.Port(), folder);
  place.passive = GetParam().passive;

  const platform::TransferResult uploaded = platform::UploadFile(place, "plover.syn", kBinaryBytes);
  // This is an ASSERT, not an EXPECT, because every later check reads the uploaded file and would
  // mislead if the upload had failed. The cause is printed to explain a failure.
  ASSERT_EQ(uploaded.outcome, TransferOutcome::kDone) << uploaded.cause;
  EXPECT_EQ(ReadFile(root.Path() + folder + "/plover.syn"), kBinaryBytes);
  // The temporary file took the name: nothing else is left in the folder.
  EXPECT_EQ(NamesIn(root.Path() + folder), std::vector<std::string>{"plover.syn"});
  // SITE CHMOD made it the owner's alone.
  struct stat info {};
  ASSERT_EQ(::stat((root.Path() + folder + "/plover.syn").c_str(), &info), 0);
  // Masking with 077 keeps only the group and other permission bits, and all of them must be
  // clear. For example, mode 0600 gives 0 and mode 0644 gives 044.
  EXPECT_EQ(info.st_mode & 077, 0u);

  // The download reuses the same place, so it goes through the same passive or active mode and the
  // same nested folder as the upload.
  const platform::TransferResult downloaded = platform::DownloadFile(place, "plover.syn");
  ASSERT_EQ(downloaded.outcome, TransferOutcome::kDone) << downloaded.cause;
  EXPECT_EQ(downloaded.bytes, kBinaryBytes);
}

// The name lambda turns each case's name into the test's suffix. The nested cases use a folder
// with a non-ASCII name, which must reach the server unchanged in both data-connection modes.
INSTANTIATE_TEST_SUITE_P(Modes, FtpModeTest,
                         ::testing::Values(ModeCase{"PassiveTopFolder", true, ""},
                                           ModeCase{"ActiveTopFolder", false, ""},
                                           ModeCase{"PassiveNestedFolder", true, "/sync/ホーム"},
                                           ModeCase{"ActiveNestedFolder", false, "/sync/ホーム"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server is started with --no-replace. The upload must still end with the new content and with
// only one name in the folder, so no temporary file is left behind.
TEST(FileTransferTest, AServerThatRenamesOnlyOntoAFreeNameGetsTheOldFileRemovedFirst) {
  TempDir root;
  WriteFile(root.Path() + "plover.syn", "old list");
  FtpServer server(root.Path(), {"--no-replace"});
  const platform::TransferResult uploaded = platform::UploadFile(FtpPlace(server.Port()), "plover.syn", "new list");
  ASSERT_EQ(uploaded.outcome, TransferOutcome::kDone) << uploaded.cause;
  EXPECT_EQ(ReadFile(root.Path() + "plover.syn"), "new list");
  EXPECT_EQ(NamesIn(root.Path()), std::vector<std::string>{"plover.syn"});
}

// A missing file in an existing folder gives kMissing with empty bytes. A missing folder gives
// kFailed with a cause, so callers can tell the two apart.
TEST(FileTransferTest, AMissingFileIsToldApartFromAMissingFolder) {
  TempDir root;
  FtpServer server(root.Path());
  const platform::TransferResult missingFile = platform::DownloadFile(FtpPlace(server.Port()), "plover.syn");
  EXPECT_EQ(missingFile.outcome, TransferOutcome::kMissing) << missingFile.cause;
  EXPECT_TRUE(missingFile.bytes.empty());

  const platform::TransferResult missingFolder = platform::DownloadFile(FtpPlace(server.Port(), "/nowhere"), "x");
  EXPECT_EQ(missingFolder.outcome, TransferOutcome::kFailed);
  EXPECT_FALSE(missingFolder.cause.empty());
  const platform::TransferResult uploadNowhere = platform::UploadFile(FtpPlace(server.Port(), "/nowhere"), "x", "y");
  EXPECT_EQ(uploadNowhere.outcome, TransferOutcome::kFailed);
  // A failed upload into a missing folder must not create that folder on the server's side.
  EXPECT_FALSE(platform::FolderExists(root.Path() + "nowhere"));
}

TEST(FileTransferTest, ARefusedLoginFailsWithTheServersReason) {
  TempDir root;
  WriteFile(root.Path() + "plover.syn", "list");
  FtpServer server(root.Path());
  TransferPlace place = FtpPlace(server.Port());
  place.password = "wrong";
  const platform::TransferResult downloaded = platform::DownloadFile(place, "plover.syn");
  EXPECT_EQ(downloaded.outcome, TransferOutcome::kFailed);
  EXPECT_TRUE(downloaded.bytes.empty());
  // 530 is FTP's "not logged in" reply, so the check expects the server's own reply to be carried
  // into cause.
  EXPECT_NE(downloaded.cause.find("530"), std::string::npos) << downloaded.cause;
  const platform::TransferResult uploaded = platform::UploadFile(place, "plover.syn", "new");
  EXPECT_EQ(uploaded.outcome, TransferOutcome::kFailed);
  // The upload with the wrong password must leave the old content untouched.
  EXPECT_EQ(ReadFile(root.Path() + "plover.syn"), "list");
}

TEST(FileTransferTest, AServerThatGoesAwayDuringAnUploadLeavesTheOldFileInPlace) {
  TempDir root;
  WriteFile(root.Path() + "plover.syn", "the list of yesterday");
  FtpServer server(root.Path(), {"--die-after", "1000"});
  // 400 * 1024 = 409600 bytes keeps the upload running while the server goes away.
  const std::string big(400 * 1024, 'x');
  const platform::TransferResult uploaded = platform::UploadFile(FtpPlace(server.Port()), "plover.syn", big);
  EXPECT_EQ(uploaded.outcome, TransferOutcome::kFailed);
  EXPECT_FALSE(uploaded.cause.empty());
  EXPECT_EQ(server.WaitForExit(), 3);  // it went away as asked, in the middle of the upload
  // The upload goes to a temporary name first, so the server's exit mid-transfer leaves the target
  // with yesterday's content.
  EXPECT_EQ(ReadFile(root.Path() + "plover.syn"), "the list of yesterday");
}

TEST(FileTransferTest, ASilentServerEndsTheTransferAfterTheTimeOut) {
  // A port that accepts connections (the kernel's backlog) but never says a word.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The zero-initialized address has port 0, so the kernel picks a free port, and getsockname
  // reads that port back afterwards.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The kernel completes connections into the backlog without accept, so the client connects but
  // never receives a greeting.
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  TransferPlace place = FtpPlace(ntohs(address.sin_port));
  // A 1000 ms time-out keeps the test short. The call must return kFailed instead of waiting
  // forever for a reply.
  place.timeoutMs = 1000;
  const platform::TransferResult result = platform::DownloadFile(place, "plover.syn");
  ::close(listener);
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  EXPECT_FALSE(result.cause.empty());
}

// Two back-to-back calls for the same file must give different names, each with the file's name as
// a prefix and ".tmp" as a suffix.
TEST(FileTransferTest, TemporaryNamesDifferFromUploadToUpload) {
  const std::string first = platform::TemporaryUploadName("plover.syn");
  EXPECT_TRUE(first.starts_with("plover.syn.")) << first;
  EXPECT_TRUE(first.ends_with(".tmp")) << first;
  EXPECT_NE(first, platform::TemporaryUploadName("plover.syn"));
}

// Explicit FTPS (AUTH TLS) against a server with a certificate made for the test.
struct TlsCase {
  const char* name;
  FtpSecurity security;
  // When set, the server gets --tls with the keys folder. serverRequiresTls below is only read
  // when this is set.
  bool serverOffersTls;
  bool serverRequiresTls;
  bool trusted;  // the test's certificate is handed in as trusted
  // When set, both upload and download must end kDone. Otherwise both must fail and leave the file
  // unchanged.
  bool works;
  bool encrypted;     // the server saw AUTH TLS
  const char* cause;  // a failure's cause says this
};

class FtpsTest : public ::testing::TestWithParam<TlsCase> {};

TEST_P(FtpsTest, TlsIsUsedAsTheSettingAndTheServerAllow) {
  const TlsCase& test = GetParam();
  TempDir root;
  TempDir keys;
  WriteFile(root.Path() + "plover.syn", "list");
  // Every case logs the server's commands into the keys folder, so the test can see whether AUTH
  // TLS or PASS reached the server.
  std::vector<std::string> options{"--log", keys.Path() + "commands.log"};
  if (test.serverOffersTls) {
    options.insert(options.end(), {"--tls", keys.Path()});
    if (test.serverRequiresTls) options.push_back("--tls-required");
  }
  FtpServer server(root.Path(), options);
  TransferPlace place = FtpPlace(server.Port());
  place.security = test.security;
  // Without extraCaFile, the certificate made for the test is not trusted, which the untrusted
  // cases rely on.
  if (test.trusted) place.extraCaFile = keys.Path() + "cert.pem";

  // Both transfers run in every case, even the failing ones, so that both outcomes can be checked.
  const platform::TransferResult uploaded = platform::UploadFile(place, "plover.syn", "new list");
  const platform::TransferResult downloaded = platform::DownloadFile(place, "plover.syn");
  // A missing log is read as an empty string, which counts as "AUTH TLS was not sent".
  const std::string log =
      testsupport::FileExists(keys.Path() + "commands.log") ? ReadFile(keys.Path() + "commands.log") : std::string();
  // The table expects AUTH TLS even for WhenOfferedFallsBackOnAPlainServer and
  // RequiredRefusesAPlainServer. In both cases the client asks for TLS first, and only the plain
  // server's answer decides what happens next.
  EXPECT_EQ(log.find("AUTH TLS") != std::string::npos, test.encrypted) << log;
  if (test.works) {
    EXPECT_EQ(uploaded.outcome, TransferOutcome::kDone) << uploaded.cause;
    EXPECT_EQ(downloaded.bytes, "new list") << downloaded.cause;
  } else {
    EXPECT_EQ(uploaded.outcome, TransferOutcome::kFailed);
    EXPECT_EQ(downloaded.outcome, TransferOutcome::kFailed);
    EXPECT_EQ(ReadFile(root.Path() + "plover.syn"), "list");
    // The cause must contain the case's text. For example, "certificate" for an untrusted
    // certificate, or "550" when plain FTP meets a server that requires TLS.
    EXPECT_NE(uploaded.cause.find(test.cause), std::string::npos) << uploaded.cause;
    // The password never went out in the clear to a server that wanted TLS.
    EXPECT_EQ(log.find("PASS"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Security, FtpsTest,
    ::testing::Values(
        TlsCase{"RequiredWithATrustedCertificate", FtpSecurity::kRequired, true, true, true, true, true, ""},
        TlsCase{"WhenOfferedUsesTlsWhenTheServerHasIt", FtpSecurity::kWhenOffered, true, false, true, true, true, ""},
        TlsCase{"WhenOfferedFallsBackOnAPlainServer", FtpSecurity::kWhenOffered, false, false, false, true, true, ""},
        TlsCase{"AnUntrustedCertificateIsRefused", FtpSecurity::kRequired, true, true, false, false, true,
                "certificate"},
        TlsCase{"AnUntrustedCertificateIsRefusedWhenOffered", FtpSecurity::kWhenOffered, true, false, false, false,
                true, "certificate"},
        TlsCase{"RequiredRefusesAPlainServer", FtpSecurity::kRequired, false, false, false, false, true, "SSL"},
        TlsCase{"PlainFtpAgainstAServerThatRequiresTls", FtpSecurity::kNone, true, true, true, false, false, "550"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder place sets no host or login. A download before any upload reports kMissing, just like a
// missing file on an FTP server.
TEST(FileTransferTest, ALocalFolderHoldsTheFileAsAServerWould) {
  TempDir folder;
  TransferPlace place;
  place.kind = PlaceKind::kFolder;
  place.folder = folder.Path();
  EXPECT_EQ(platform::DownloadFile(place, "plover.syn").outcome, TransferOutcome::kMissing);
  ASSERT_EQ(platform::UploadFile(place, "plover.syn", kBinaryBytes).outcome, TransferOutcome::kDone);
  EXPECT_EQ(ReadFile(folder.Path() + "plover.syn"), kBinaryBytes);
  // As with FTP, the upload leaves no temporary file next to the target.
  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"plover.syn"});
  EXPECT_EQ(platform::DownloadFile(place, "plover.syn").bytes, kBinaryBytes);

  // folder.Path() ends in a separator, as the "plover.syn" joins show, so this names a subfolder
  // that does not exist.
  place.folder = folder.Path() + "gone";
  EXPECT_EQ(platform::DownloadFile(place, "plover.syn").outcome, TransferOutcome::kFailed);
  EXPECT_EQ(platform::UploadFile(place, "plover.syn", "x").outcome, TransferOutcome::kFailed);
  // Neither the failed download nor the failed upload may create the missing folder.
  EXPECT_FALSE(platform::FolderExists(folder.Path() + "gone"));
}

}  // namespace
