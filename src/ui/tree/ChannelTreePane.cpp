// SPDX-License-Identifier: MIT
#include "ui/tree/ChannelTreePane.h"

#include "store/ChannelTree.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/tree/ChannelTreeModel.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {

ChannelTreePane::ChannelTreePane(store::TChannelTree& tree, QtEventLoop& loop, HeadlineListView& list, QWidget* parent)
    : tree_(tree), list_(list) {
  // The model belongs to the pane, which the window keeps until its widgets are gone.
  model_ = new ChannelTreeModel(tree, this);
  // The view becomes a child of `parent`, not of the pane, and shows the model the pane owns.
  view_ = new ChannelTreeView(*model_, loop, parent);
}

ChannelTreePane::~ChannelTreePane() = default;

void ChannelTreePane::SetTreeEditor(store::TreeEditor* editor) {
  model_->SetTreeEditor(editor);
}

void ChannelTreePane::SelectRoot() {
  store::TTreeNodeExt* root = tree_.RootNode();
  // The root's row is opened first, so its children show whichever branch below runs.
  view_->expand(model_->IndexOf(root));
  // Making the current node current again changes nothing and reports nothing, so rootShownAgain
  // asks for the headline list instead.
  if (view_->CurrentNode() == root) {
    emit rootShownAgain(root);
  } else {
    view_->SelectNode(root);  // the view reports the new current node
  }
}

void ChannelTreePane::Expand(store::TTreeNodeExt* node) {
  view_->expand(model_->IndexOf(node));
}

void ChannelTreePane::ScrollIntoView(store::TTreeNodeExt* node) {
  view_->scrollTo(model_->IndexOf(node));
}

void ChannelTreePane::EndLabelEdit() {
  // Giving the tree the focus takes it from the in-place editor, which ends the caption edit; with
  // no edit open, the focus is left alone.
  if (view_->IsEditing()) view_->setFocus();
}

bool ChannelTreePane::HasFocus() const {
  return view_->hasFocus();
}

bool ChannelTreePane::Hidden() const {
  return view_->isHidden();
}

// The leave rule belongs to the headline list; the pane only passes the flag on.
void ChannelTreePane::SuspendLeaveRule(bool suspend) {
  list_.SetLeaveRuleSuspended(suspend);
}

void ChannelTreePane::SelectNode(store::TTreeNodeExt* node) {
  view_->SelectNode(node);
}

void ChannelTreePane::StartCaptionEdit(store::TTreeNodeExt* node) {
  view_->StartCaptionEdit(node);
}

// The list of the selected node is the headline list, which reloads itself.
void ChannelTreePane::RebuildSelectedList() {
  list_.ReloadList();
}

void ChannelTreePane::FocusTree() {
  view_->setFocus();
}

}  // namespace ui
