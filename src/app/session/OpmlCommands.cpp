// SPDX-License-Identifier: MIT
#include "app/session/OpmlCommands.h"

#include "app/session/OpmlFileImport.h"
#include "formats/Opml.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {
namespace {

// The filter text is the description before the bar and the patterns after it; the open dialog
// appends a second pair that lists every file.
const char* const kOpmlFilter = "OPMLファイル|*.opml;*.xml";

// A path (native text) as part of a message.
std::string Shown(const std::string& path) {
  // An empty conversion result falls back to the path exactly as given, so an error message still
  // names the file.
  const std::string sjis = text::Utf8ToSjis(path);
  return sjis.empty() ? path : sjis;
}

}  // namespace

// The root always proposes the fixed name, whatever its caption; any other node uses its caption
// converted to UTF-8, byte by byte, so a caption "news/tech" becomes "news_tech.opml".
std::string OpmlFileNameFor(const store::TTreeNodeExt& node, const store::TTreeNodeExt& root) {
  if (&node == &root) return "plover.opml";
  std::string name = text::SjisToUtf8(node.Caption());
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Neither a folder separator nor a control character belongs in a file name.
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) c = '_';
  }
  // An empty caption gives "plover.opml" and a caption ".hidden" gives "plover.hidden.opml", so
  // the name never starts with a dot.
  if (name.empty() || name.front() == '.') name.insert(0, "plover");
  return name + ".opml";
}

// Only a dot after the first character of the last path part counts: "/u/list" gives
// "/u/list.opml", "/u/.list" gives "/u/.list.opml", "/u/a.xml" stays, and "/a.b/c" gives
// "/a.b/c.opml" because its dot lies before the name.
std::string WithOpmlExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A name that begins with a dot has no extension for it.
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > nameStart) return path;
  return path + ".opml";
}

bool OpmlCommands::Mn_OpmlWriteClick(store::TTreeNodeExt* selected) {
  store::TTreeNodeExt* root = parts_.Store.Tree().RootNode();
  // A null selection or a node outside the root's tree returns false before any dialog is shown.
  if (selected == nullptr || !selected->IsSameOrBelow(root)) return false;
  const std::optional<std::string> chosen = parts_.Dialogs.ChooseSaveFile(
      text::J("OPMLファイルの保存"), text::J(kOpmlFilter), parts_.StartFolder, OpmlFileNameFor(*selected, *root));
  // A cancelled dialog or an empty choice returns false without a message.
  if (!chosen || chosen->empty()) return false;
  const std::string path = WithOpmlExtension(*chosen);
  const std::string opml = formats::ExportOpml(selected, false, parts_.Dialogs);
  if (!formats::WriteOpmlFile(path, opml)) {
    parts_.Dialogs.ShowMessageBox(text::J("OPMLファイルを保存できませんでした。") + "\r\n" + Shown(path),
                                  platform::MessageType::kError);
    return false;
  }
  parts_.Dialogs.ShowMessageBox(text::J("OPMLファイルの保存は終了しました。") + "\r\n\r\n" +
                                    text::J("(保存したOPMLファイルはチャンネルリストにドラッグ＆ドロップすることで"
                                            "再利用できます)"),
                                platform::MessageType::kInformation);
  return true;
}

// A selected channel or other non-group node gives way to its parent, and a selected group is used
// as it is; null, no parent, or a node outside the tree falls back to the root.
store::TTreeNodeExt* OpmlCommands::ImportTarget(store::TTreeNodeExt* selected) const {
  store::TTreeNodeExt* root = parts_.Store.Tree().RootNode();
  store::TTreeNodeExt* node = selected;
  if (node != nullptr && node->Kind() != store::NodeKind::kGroup) node = node->Parent();
  return node != nullptr && node->IsSameOrBelow(root) ? node : root;
}

bool OpmlCommands::Mn_OpmlReadClick(store::TTreeNodeExt* selected) {
  // While the interface is locked the command returns before the file dialog opens.
  if (parts_.Lock.UiLocked()) return false;
  const std::optional<std::string> chosen = parts_.Dialogs.ChooseOpenFile(
      text::J("OPMLファイルの読み込み"), text::J(kOpmlFilter) + text::J("|全てのファイル|*"), parts_.StartFolder);
  if (!chosen || chosen->empty()) return false;
  store::TTreeNodeExt* target = ImportTarget(selected);
  // The saved searches are counted on a worker that reads the tree: it waits meanwhile.
  parts_.SearchCount.Stop();
  // The import sits between Stop and Restart with no early return, so the counting worker is
  // restarted on every outcome, failed ones included.
  const OpmlFileImport import = ImportOpmlFile(*chosen, target, parts_.Store, parts_.Xml, parts_.Dialogs);
  parts_.SearchCount.Restart();
  // Every outcome other than kImported, including a list that added nothing, is shown as an error
  // and gives false.
  if (import.outcome != OpmlFileImport::Outcome::kImported) {
    parts_.Dialogs.ShowMessageBox(OpmlImportFailureText(import, parts_.Xml, Shown(*chosen)),
                                  platform::MessageType::kError);
    return false;
  }
  // ShowNode may be empty, in which case the new group is not selected.
  if (parts_.ShowNode) parts_.ShowNode(import.group);
  parts_.Dialogs.ShowMessageBox(text::J("OPMLファイルの読み込みが完了しました ツールバーの[購読]で購読可能です。"),
                                platform::MessageType::kInformation);
  return true;
}

}  // namespace app
