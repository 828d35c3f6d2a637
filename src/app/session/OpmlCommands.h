// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "formats/xml/XmlContext.h"
#include "platform/Dialogs.h"
#include "platform/UiLock.h"
#include "store/ChannelStore.h"
#include "store/SearchCountControl.h"
#include "store/TTreeNodeExt.h"

namespace app {

// What the OPML commands of the window work with.
struct OpmlCommandParts {
  store::ChannelStore& Store;
  formats::XmlContext& Xml;
  platform::Dialogs& Dialogs;
  store::SearchCountControl& SearchCount;
  const platform::UiLock& Lock;
  // Selects the group an import made, so that its channels are in view.
  std::function<void(store::TTreeNodeExt*)> ShowNode;
  // Where the file choosers start (native file-system text).
  std::string StartFolder;
};

// The file name a save of `node` proposes (native file-system text): its caption, made
// safe for a file name, with ".opml"; "plover.opml" for the whole tree.
std::string OpmlFileNameFor(const store::TTreeNodeExt& node, const store::TTreeNodeExt& root);

// A chosen file name without an extension gets the default one, ".opml".
std::string WithOpmlExtension(const std::string& path);

// The window's commands that write the tree, or part of it, to an OPML file and take an
// OPML file in, as plover-cli export-opml and import-opml do.
class OpmlCommands {
 public:
  explicit OpmlCommands(OpmlCommandParts parts) : parts_(std::move(parts)) {}

  // "&OPMLで選択項目以下を保存...": the selected node and everything below it, after the
  // save dialog "OPMLファイルの保存"; the user is told when it is done or why not. Only a
  // node of the user's tree can be saved. True when a file was written.
  bool Mn_OpmlWriteClick(store::TTreeNodeExt* selected);

  // "OPMLファイルの読み込み(&I)...": the groups and channels of a chosen file become a new
  // group in the selected group (the group of a selected channel, the root otherwise), as
  // stopped channels. Not while an update run holds the window. True when something was
  // added.
  bool Mn_OpmlReadClick(store::TTreeNodeExt* selected);

 private:
  store::TTreeNodeExt* ImportTarget(store::TTreeNodeExt* selected) const;

  OpmlCommandParts parts_;
};

}  // namespace app
