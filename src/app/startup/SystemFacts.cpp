// SPDX-License-Identifier: MIT
#include "app/startup/SystemFacts.h"

#include "app/startup/CommandLine.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "store/datafile/BackupFiles.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {

namespace {

// Gives the value for one data file. When RegularFileSize reports a size, the value is that size
// as ByteSizeText writes it; otherwise it is the "なし" text. A missing file still gets its own line
// rather than being left out of the list.
std::string SizeOrNone(const std::string& path) {
  const std::optional<uint64_t> size = platform::RegularFileSize(path);
  return size ? ByteSizeText(*size) : text::J("なし");
}

// Tallies gathered in one walk of the channel tree. Each count starts at zero and goes up by one
// for each matching node.
struct TreeCounts {
  long channels = 0;
  long stopped = 0;
  long groups = 0;
  long searches = 0;
};

// Visits every node below the root. The root itself is skipped, so it never adds to a count. The
// four kind checks are independent ifs rather than an else chain, so one node can add to more than
// one count whenever its kind passes more than one check.
TreeCounts CountNodes(const store::TChannelTree& tree) {
  TreeCounts counts;
  store::TTreeNodeExt* root = tree.RootNode();
  store::TChannelTree::ForEachNode(root, [&](store::TTreeNodeExt* node) {
    if (node == root) return;
    const store::NodeKind kind = node->Kind();
    if (kind == store::NodeKind::kGroup) ++counts.groups;
    if (kind == store::NodeKind::kSearch) ++counts.searches;
    if (store::IsChannelKind(kind)) ++counts.channels;
    if (kind == store::NodeKind::kStopped) ++counts.stopped;
  });
  return counts;
}

}  // namespace

// Groups the digits in threes from the right. For 1234567 there are 7 digits, so pos starts at 4
// and then 1: the string becomes "1234,567" and then "1,234,567". Working from the right keeps the
// lower positions valid after each insert. The pos > 0 test keeps a comma off the front, so 999
// and 0 get no comma.
std::string ByteSizeText(unsigned long long bytes) {
  std::string digits = std::to_string(bytes);
  for (int pos = static_cast<int>(digits.size()) - 3; pos > 0; pos -= 3) digits.insert(static_cast<size_t>(pos), ",");
  return digits + text::J(" バイト");
}

std::vector<SystemFact> ProgramFacts(const std::string& dataFolder, const store::TChannelTree& tree,
                                     const std::vector<SystemFact>& platformFacts) {
  // The facts are shown in the order they are pushed here: the program version first, then the
  // platform facts in the order given, then the data folder and file facts.
  std::vector<SystemFact> facts;
  facts.push_back({text::J("Plover のバージョン"), ProgramVersion()});
  facts.insert(facts.end(), platformFacts.begin(), platformFacts.end());
  // A folder name is a native path; it is shown as text of the program.
  facts.push_back(
      {text::J("データフォルダ"), platform::IsValidUtf8(dataFolder) ? text::Utf8ToSjis(dataFolder) : dataFolder});
  facts.push_back({"plover.dat", SizeOrNone(dataFolder + "plover.dat")});
  facts.push_back({"plover.ini", SizeOrNone(dataFolder + "plover.ini")});
  facts.push_back({"system/recovery.dat", SizeOrNone(dataFolder + "system/recovery.dat")});
  // A backup whose size cannot be read adds 0 bytes to the total. It is still counted in the
  // number of backups shown beside the total.
  unsigned long long backupBytes = 0;
  const std::vector<std::string> backups = store::ListBackupFiles(dataFolder);
  for (const std::string& name : backups) backupBytes += platform::RegularFileSize(dataFolder + name).value_or(0);
  facts.push_back(
      {text::J("バックアップ"), std::to_string(backups.size()) + text::J(" 個 (") + ByteSizeText(backupBytes) + ")"});
  const TreeCounts counts = CountNodes(tree);
  facts.push_back({text::J("チャンネル"), std::to_string(counts.channels) + text::J(" (うち購読停止 ") +
                                              std::to_string(counts.stopped) + ")"});
  facts.push_back({text::J("グループ"), std::to_string(counts.groups)});
  facts.push_back({text::J("検索項目"), std::to_string(counts.searches)});
  const store::TTreeNodeExt* root = tree.RootNode();
  // The item and unread totals are read from the root node's own totals, not tallied in the
  // CountNodes walk.
  facts.push_back({text::J("記事"), std::to_string(root->ItemTotal())});
  facts.push_back({text::J("未読"), std::to_string(root->UnreadTotal())});
  return facts;
}

}  // namespace app
