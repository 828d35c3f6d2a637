// SPDX-License-Identifier: MIT
// What whole-file transfers do when the place misbehaves: servers that refuse renames,
// servers that trickle, a file another computer replaces in the middle of an upload, two
// programs writing one shared folder at once, and the temporary files that uploads cut
// short leave behind. Against pyftpdlib on the loopback address and a local folder.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <thread>

#include "AppendAtOnce.h"
#include "platform/FileTransfer.h"
#include "platform/Files.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace {

using platform::PlaceKind;
using platform::Replacement;
using platform::TemporaryKind;
using platform::TransferOutcome;
using platform::TransferPlace;
using platform::TransferResult;
using testsupport::FtpServer;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::vector<std::string> kListOnly{"plover.syn"};

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names = platform::ListFiles(folder);
  std::sort(names.begin(), names.end());
  return names;
}

// Gives the file a modification time `seconds` back.
void MakeOlder(const std::string& path, int64_t seconds) {
  const timeval then{static_cast<time_t>(std::time(nullptr) - seconds), 0};
  const timeval times[2] = {then, then};
  ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// A place over the folder `root`: through an FTP server (with the server's options) or
// as the local folder itself.
struct Place {
  Place(PlaceKind kind, const std::string& root, const std::vector<std::string>& options = {}) {
    if (kind == PlaceKind::kFtp) {
      server = std::make_unique<FtpServer>(root, options);
      place.host = "127.0.0.1";
      place.port = server->Port();
      place.user = FtpServer::kUser;
      place.password = FtpServer::kPassword;
      place.security = platform::FtpSecurity::kNone;
      place.folder = "/";
    } else {
      place.folder = root;
    }
    place.kind = kind;
    place.timeoutMs = 20000;
  }
  std::unique_ptr<FtpServer> server;
  TransferPlace place;
};

// What a rename-refusing server leaves of the list, with and without a list before.
struct RefusalCase {
  const char* name;
  const char* option;
  bool oldListThere;
  bool uploaded;
};

class RenameRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RenameRefusalTest, TheOldListStaysWholeUnlessTheNewOneTookItsPlace) {
  const RefusalCase& test = GetParam();
  TempDir root;
  if (test.oldListThere) WriteFile(root / "plover.syn", "the list of yesterday");
  Place place(PlaceKind::kFtp, root.Path(), {test.option});
  for (int run = 0; run < 3; ++run) {
    const TransferResult uploaded = platform::UploadFile(place.place, "plover.syn", "the list of today");
    EXPECT_EQ(uploaded.outcome == TransferOutcome::kDone, test.uploaded) << uploaded.cause;
    if (!test.uploaded) {
      EXPECT_NE(uploaded.cause.find("RNTO"), std::string::npos) << uploaded.cause;
    }
  }
  if (test.uploaded) {
    EXPECT_EQ(ReadFile(root / "plover.syn"), "the list of today");
  } else if (test.oldListThere) {
    EXPECT_EQ(ReadFile(root / "plover.syn"), "the list of yesterday");
  }
  // Neither the new file nor one set aside is left over, run after run.
  EXPECT_EQ(NamesIn(root.Path()), test.oldListThere || test.uploaded ? kListOnly : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Servers, RenameRefusalTest,
    ::testing::Values(RefusalCase{"RefusesEveryRename", "--refuse-rename", true, false},
                      RefusalCase{"RefusesEveryRenameOfAFirstList", "--refuse-rename", false, false},
                      RefusalCase{"RenamesOnlyOntoAFreeName", "--no-replace", true, true},
                      RefusalCase{"RenamesOnlyOntoAFreeNameAFirstList", "--no-replace", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
  const char* name;
  PlaceKind kind;
};

const auto kKinds = ::testing::Values(KindCase{"Ftp", PlaceKind::kFtp}, KindCase{"Folder", PlaceKind::kFolder});
const auto kKindName = [](const auto& info) { return std::string(info.param.name); };

class PlaceKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PlaceKindTest, TheProgramsOwnTemporaryFilesGoOnceTheyAreAnHourOld) {
  TempDir root;
  WriteFile(root / "plover.syn", "list");
  // Left by uploads that were cut short: two hours old, and one of a moment ago.
  const std::vector<std::string> stale{"plover.syn.0123456789ab.tmp", "plover.syn.ba9876543210.old",
                                       ".plover.syn.tmp-Ab3xYz"};
  const std::vector<std::string> kept{"plover.syn.aaaaaaaaaaaa.tmp",  // fresh: an upload under way
                                      "plover.syn.0123456789AB.tmp",  // not a name the program makes
                                      "plover.syn.tmp", "other.syn.0123456789ab.tmp", "notes.txt"};
  for (const std::string& name : stale) WriteFile(root / name, "x");
  for (const std::string& name : kept) WriteFile(root / name, "x");
  for (const std::string& name : stale) MakeOlder(root / name, 2 * 3600);
  for (size_t index = 1; index < kept.size(); ++index) MakeOlder(root / kept[index], 2 * 3600);
  Place place(GetParam().kind, root.Path());

  const TransferResult downloaded = platform::DownloadFile(place.place, "plover.syn");
  ASSERT_EQ(downloaded.outcome, TransferOutcome::kDone) << downloaded.cause;
  EXPECT_EQ(downloaded.bytes, "list");
  std::vector<std::string> expected = kept;
  expected.push_back("plover.syn");
  if (GetParam().kind == PlaceKind::kFtp) {
    // A server is not asked about the names of a local folder's own temporary files.
    expected.push_back(".plover.syn.tmp-Ab3xYz");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(root.Path()), expected);

  // An upload cleans up as well, and leaves only what it found that was not stale.
  WriteFile(root / "plover.syn.cccccccccccc.tmp", "x");
  MakeOlder(root / "plover.syn.cccccccccccc.tmp", 3601);
  ASSERT_EQ(platform::UploadFile(place.place, "plover.syn", "new").outcome, TransferOutcome::kDone);
  EXPECT_EQ(NamesIn(root.Path()), expected);
  EXPECT_EQ(ReadFile(root / "plover.syn"), "new");
}

TEST_P(PlaceKindTest, AListLeftAsideByAnUploadThatEndedIsReadAndKeptUntilTheNextUpload) {
  // An upload that set the old list aside and was killed before the new one took the
  // name: the list aside is the only copy, however old.
  TempDir root;
  WriteFile(root / "plover.syn.00000000000a.old", "older aside");
  WriteFile(root / "plover.syn.00000000000b.old", "the list aside");
  MakeOlder(root / "plover.syn.00000000000a.old", 3 * 3600);
  MakeOlder(root / "plover.syn.00000000000b.old", 2 * 3600);
  Place place(GetParam().kind, root.Path());

  const TransferResult downloaded = platform::DownloadFile(place.place, "plover.syn");
  ASSERT_EQ(downloaded.outcome, TransferOutcome::kDone) << downloaded.cause;
  EXPECT_EQ(downloaded.bytes, "the list aside");
  EXPECT_EQ(NamesIn(root.Path()),
            (std::vector<std::string>{"plover.syn.00000000000a.old", "plover.syn.00000000000b.old"}));

  // The next replacement starts from it; once the list has its name again, the copies go.
  std::string seen;
  const TransferResult replaced = platform::ReplaceFile(place.place, "plover.syn", [&](const TransferResult& current) {
    seen = current.bytes;
    return Replacement{true, current.bytes + " and more", {}};
  });
  ASSERT_EQ(replaced.outcome, TransferOutcome::kDone) << replaced.cause;
  EXPECT_EQ(seen, "the list aside");
  EXPECT_EQ(ReadFile(root / "plover.syn"), "the list aside and more");
  ASSERT_EQ(platform::DownloadFile(place.place, "plover.syn").outcome, TransferOutcome::kDone);
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

TEST(ReplaceFileTest, AFileReplacedByAnotherComputerMeanwhileIsReadAgainBeforeItIsReplaced) {
  TempDir root;
  TempDir other;
  WriteFile(root / "plover.syn", "first\n");
  // The other computer's upload lands right after this one's new file arrived.
  WriteFile(other / "theirs", "first\ntheirs\n");
  Place place(PlaceKind::kFtp, root.Path(), {"--swap-after-upload", other / "theirs"});
  std::vector<std::string> seen;
  const TransferResult replaced = platform::ReplaceFile(place.place, "plover.syn", [&](const TransferResult& current) {
    seen.push_back(current.bytes);
    return Replacement{true, current.bytes + "mine\n", {}};
  });
  ASSERT_EQ(replaced.outcome, TransferOutcome::kDone) << replaced.cause;
  EXPECT_EQ(seen, (std::vector<std::string>{"first\n", "first\ntheirs\n"}));
  EXPECT_EQ(ReadFile(root / "plover.syn"), "first\ntheirs\nmine\n");
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

TEST_P(PlaceKindTest, AReplacementThatDeclinesLeavesEverythingAsItWas) {
  TempDir root;
  WriteFile(root / "plover.syn", "not what the maker expects");
  Place place(GetParam().kind, root.Path());
  const TransferResult replaced = platform::ReplaceFile(place.place, "plover.syn", [](const TransferResult& current) {
    EXPECT_EQ(current.outcome, TransferOutcome::kDone);
    return Replacement{false, {}, "damaged"};
  });
  EXPECT_EQ(replaced.outcome, TransferOutcome::kFailed);
  EXPECT_EQ(replaced.cause, "damaged");
  EXPECT_EQ(ReadFile(root / "plover.syn"), "not what the maker expects");
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceKindTest, kKinds, kKindName);

TEST(ReplaceFileTest, TwoProgramsReplacingOneLocalFolderTakeTurns) {
  TempDir root;
  WriteFile(root / "plover.syn", "start\n");
  TransferPlace place;
  place.kind = PlaceKind::kFolder;
  place.folder = root.Path();
  // While one replacement is between its read and its rename, another cannot start: it
  // waits for the folder until its deadline.
  TransferResult blocked;
  const TransferResult first = platform::ReplaceFile(place, "plover.syn", [&](const TransferResult& current) {
    std::thread other([&] {
      TransferPlace impatient = place;
      platform::StartDeadline(impatient, 300);
      blocked = platform::ReplaceFile(impatient, "plover.syn", [](const TransferResult& seen) {
        return Replacement{true, seen.bytes + "lost\n", {}};
      });
    });
    other.join();
    return Replacement{true, current.bytes + "first\n", {}};
  });
  ASSERT_EQ(first.outcome, TransferOutcome::kDone) << first.cause;
  EXPECT_EQ(blocked.outcome, TransferOutcome::kFailed);
  EXPECT_EQ(blocked.cause, "time limit 0.3 s exceeded");

  // Two at once: whichever comes second reads what the first wrote.
  const auto [second, third] = platform::AppendAtOnce(place, "plover.syn", "a\n", "b\n");
  EXPECT_EQ(second.outcome, TransferOutcome::kDone) << second.cause;
  EXPECT_EQ(third.outcome, TransferOutcome::kDone) << third.cause;
  const std::string list = ReadFile(root / "plover.syn");
  EXPECT_TRUE(list == "start\nfirst\na\nb\n" || list == "start\nfirst\nb\na\n") << list;
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

// Uploads through one FTP server take turns: a lock folder beside the file keeps the
// others waiting until the one that holds it has renamed its new file into place.
TEST(ReplaceFileTest, TwoUploadsToOneServerAtOnceTakeTurns) {
  TempDir root;
  WriteFile(root / "plover.syn", "start\n");
  Place place(PlaceKind::kFtp, root.Path());
  for (int round = 0; round < 4; ++round) {
    const std::string number = std::to_string(round);
    const auto [left, right] =
        platform::AppendAtOnce(place.place, "plover.syn", "left " + number + "\n", "right " + number + "\n");
    EXPECT_EQ(left.outcome, TransferOutcome::kDone) << left.cause;
    EXPECT_EQ(right.outcome, TransferOutcome::kDone) << right.cause;
  }
  const std::string list = ReadFile(root / "plover.syn");
  for (int round = 0; round < 4; ++round) {
    for (const char* side : {"left ", "right "}) {
      EXPECT_NE(list.find(side + std::to_string(round) + "\n"), std::string::npos) << list;
    }
  }
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
  EXPECT_FALSE(platform::FolderExists(root / "plover.syn.lock"));
}

TEST(ReplaceFileTest, ALockLeftByAKilledUploadIsTakenAwayAfterHalfTheTime) {
  TempDir root;
  WriteFile(root / "plover.syn", "old");
  ASSERT_TRUE(platform::CreateFolders(root / "plover.syn.lock"));
  Place place(PlaceKind::kFtp, root.Path());
  platform::StartDeadline(place.place, 3000);
  const TransferResult uploaded = platform::UploadFile(place.place, "plover.syn", "new");
  ASSERT_EQ(uploaded.outcome, TransferOutcome::kDone) << uploaded.cause;
  EXPECT_EQ(ReadFile(root / "plover.syn"), "new");
  EXPECT_FALSE(platform::FolderExists(root / "plover.syn.lock"));
}

TEST(ReplaceFileTest, AnAccountThatMayNotMakeFoldersUploadsWithoutALock) {
  TempDir root;
  WriteFile(root / "plover.syn", "old");
  Place place(PlaceKind::kFtp, root.Path(), {"--no-folders"});
  const TransferResult uploaded = platform::UploadFile(place.place, "plover.syn", "new");
  ASSERT_EQ(uploaded.outcome, TransferOutcome::kDone) << uploaded.cause;
  EXPECT_EQ(ReadFile(root / "plover.syn"), "new");
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

// A server that sends and takes a few bytes a second: every operation ends at its
// deadline with the limit in its cause, however steadily the bytes come.
struct SlowCase {
  const char* name;
  bool upload;
};

class SlowServerTest : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowServerTest, TheTransferEndsAtItsDeadline) {
  TempDir root;
  const std::string old(3000, 'o');
  WriteFile(root / "plover.syn", old);
  Place place(PlaceKind::kFtp, root.Path(), {"--throttle", "8"});
  // Bytes come every moment (an upload's answer waits for the last of them): only the
  // deadline ends the transfer.
  place.place.timeoutMs = 20000;
  platform::StartDeadline(place.place, 2500);
  const TransferResult result = GetParam().upload
                                    ? platform::UploadFile(place.place, "plover.syn", std::string(3000, 'n'))
                                    : platform::DownloadFile(place.place, "plover.syn");
  EXPECT_EQ(result.outcome, TransferOutcome::kFailed);
  EXPECT_EQ(result.cause, "time limit 2.5 s exceeded");
  EXPECT_TRUE(result.bytes.empty());
  EXPECT_EQ(ReadFile(root / "plover.syn"), old);
  // The part of the new file that arrived is removed after the limit.
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

INSTANTIATE_TEST_SUITE_P(Directions, SlowServerTest,
                         ::testing::Values(SlowCase{"Download", false}, SlowCase{"Upload", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeadlineTest, AnOperationGivenUpEndsWithoutTouchingThePlace) {
  TempDir root;
  WriteFile(root / "plover.syn", "list");
  Place place(PlaceKind::kFtp, root.Path());
  std::atomic<bool> abort{true};
  place.place.abort = &abort;
  EXPECT_EQ(platform::UploadFile(place.place, "plover.syn", "new").outcome, TransferOutcome::kFailed);
  EXPECT_EQ(platform::DownloadFile(place.place, "plover.syn").outcome, TransferOutcome::kFailed);
  EXPECT_EQ(ReadFile(root / "plover.syn"), "list");
  EXPECT_EQ(NamesIn(root.Path()), kListOnly);
}

struct CauseCase {
  int64_t ms;
  const char* cause;
};

class DeadlineCauseTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(DeadlineCauseTest, SaysTheLimitInSeconds) {
  EXPECT_EQ(platform::DeadlineCause(GetParam().ms), GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(Limits, DeadlineCauseTest,
                         ::testing::Values(CauseCase{60000, "time limit 60 s exceeded"},
                                           CauseCase{2500, "time limit 2.5 s exceeded"},
                                           CauseCase{300, "time limit 0.3 s exceeded"},
                                           CauseCase{5994000, "time limit 5994 s exceeded"}));

struct KindOfCase {
  const char* entry;
  TemporaryKind kind;
};

class TemporaryKindTest : public ::testing::TestWithParam<KindOfCase> {};

TEST_P(TemporaryKindTest, OnlyTheNamesTheProgramMakesAreItsOwn) {
  EXPECT_EQ(platform::TemporaryKindOf("plover.syn", GetParam().entry), GetParam().kind) << GetParam().entry;
}

INSTANTIATE_TEST_SUITE_P(Names, TemporaryKindTest,
                         ::testing::Values(KindOfCase{"plover.syn.0123456789ab.tmp", TemporaryKind::kUpload},
                                           KindOfCase{"plover.syn.0123456789ab.old", TemporaryKind::kAside},
                                           KindOfCase{".plover.syn.tmp-a1B2c3", TemporaryKind::kLocal},
                                           KindOfCase{"plover.syn", TemporaryKind::kNone},
                                           KindOfCase{"plover.syn.0123456789AB.tmp", TemporaryKind::kNone},
                                           KindOfCase{"plover.syn.0123456789a.tmp", TemporaryKind::kNone},
                                           KindOfCase{"plover.syn.0123456789abc.tmp", TemporaryKind::kNone},
                                           KindOfCase{"plover.synx0123456789ab.tmp", TemporaryKind::kNone},
                                           KindOfCase{"plover.syn.0123456789ab.tmpx", TemporaryKind::kNone},
                                           KindOfCase{"plover.dat.0123456789ab.tmp", TemporaryKind::kNone},
                                           KindOfCase{".plover.syn.tmp-a1B2c", TemporaryKind::kNone}));

TEST(TemporaryKindTest, TheProgramsTemporaryNamesAreKnownAsItsOwn) {
  EXPECT_EQ(platform::TemporaryKindOf("plover.syn", platform::TemporaryUploadName("plover.syn")),
            TemporaryKind::kUpload);
}

}  // namespace
