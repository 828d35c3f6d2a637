// SPDX-License-Identifier: MIT
#include "app/session/OpmlFileImport.h"

#include "formats/Opml.h"
#include "formats/feeds/DocumentSource.h"
#include "formats/xml/XmlListBuilder.h"
#include "formats/xml/XmlLoader.h"
#include "platform/Files.h"
#include "text/Compare.h"
#include "text/Literal.h"

namespace app {
namespace {

// Only nodes of a channel kind are counted; groups met in the walk add nothing.
int CountChannels(store::TTreeNodeExt* node) {
  int count = 0;
  store::TChannelTree::ForEachNode(node, [&count](store::TTreeNodeExt* each) {
    if (store::IsChannelKind(each->Kind())) ++count;
  });
  return count;
}

}  // namespace

OpmlFileImport ImportOpmlFile(const std::string& path, store::TTreeNodeExt* target, store::ChannelStore& store,
                              formats::XmlContext& xml, platform::Dialogs& dialogs) {
  OpmlFileImport result;
  // A list is a local document like any other: a regular file within the same limit, so
  // a device or a pipe named as the list cannot hold the program.
  std::string bytes;
  // A null target, or any read result other than kOk, returns the default outcome kUnreadable.
  if (target == nullptr ||
      platform::ReadRegularFile(path, formats::kMaxLocalDocumentBytes, bytes) != platform::DocumentRead::kOk) {
    return result;
  }
  formats::XmlLoad load = formats::LoadXmlDocumentRepaired(xml, bytes);
  // On failure the XML context keeps the parse error's line and reason, which
  // OpmlImportFailureText reads.
  if (!load) {
    result.outcome = OpmlFileImport::Outcome::kNotXml;
    return result;
  }
  const formats::TXMLList list = formats::BuildXmlList(*load.Document);
  // The document is released once the list is built, so only the list is held during the import.
  load.Document.reset();
  // The list's first entry stands for the document's root, and only a root named "opml" is taken.
  if (list.empty() || !text::SameTextTrimmed(list.front()->Name, "opml")) {
    result.outcome = OpmlFileImport::Outcome::kNotOpml;
    return result;
  }

  store::TChannelTree& tree = store.Tree();
  // The flag is read before the group is added, so that an import which adds nothing can put it
  // back as it was.
  const bool wasModified = store.DataModified();
  store::TTreeNodeExt* group = tree.AddChildFirst(target, text::J("OPMLリスト"), store::NodeKind::kGroup);
  // If the group cannot be added, the outcome stays kUnreadable.
  if (group == nullptr) return result;
  formats::OpmlImportContext context;
  context.SourceAddress = path;
  // ImportOpml reports through the context whether anything changed, along with the list's title
  // and owner.
  formats::ImportOpml(list, group, 0, context, store, dialogs);
  if (!context.Changed) {
    store.DeleteNode(group);
    // The empty group came and went: the data is as it was.
    if (!wasModified) store.ClearModified();
    result.outcome = OpmlFileImport::Outcome::kNothingAdded;
    return result;
  }
  std::string caption = context.Title;
  if (caption.empty()) caption = context.OwnerName;
  // Without a title or an owner the group keeps the caption it was created with.
  if (!caption.empty()) tree.SetCaption(group, caption);
  store.SetModified();
  result.outcome = OpmlFileImport::Outcome::kImported;
  // The count walks the new group after the import, so it holds only channels this list added.
  result.channelsAdded = CountChannels(group);
  result.group = group;
  return result;
}

std::string OpmlImportFailureText(const OpmlFileImport& import, const formats::XmlContext& xml,
                                  const std::string& fileName) {
  using Outcome = OpmlFileImport::Outcome;
  switch (import.outcome) {
    case Outcome::kNotXml:
      return text::J("XMLとして読み込めませんでした: ") + fileName + " (" + std::to_string(xml.ParseError.Line) +
             text::J("行目: ") + xml.ParseError.Reason + ")";
    case Outcome::kNotOpml:
      return text::J("OPMLファイルではありません: ") + fileName;
    case Outcome::kNothingAdded:
      return text::J("追加できるグループやチャンネルがありませんでした: ") + fileName;
    case Outcome::kUnreadable:
    case Outcome::kImported:
      break;
  }
  return text::J("ファイルを読み込めませんでした: ") + fileName;
}

}  // namespace app
