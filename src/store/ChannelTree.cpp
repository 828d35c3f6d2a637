// SPDX-License-Identifier: MIT
#include "store/ChannelTree.h"

#include <algorithm>

#include "store/BloglinesAddress.h"
#include "store/TSortList.h"
#include "store/TreeObserver.h"
#include "text/Literal.h"

namespace store {

namespace {

// Totals are 32-bit like the stored counters; the sum wraps instead of overflowing.
int32_t AddTotal(int32_t total, int32_t delta) {
  // For example, 2147483647 + 1 is computed in 64 bits and comes back as -2147483648.
  return static_cast<int32_t>(static_cast<int64_t>(total) + static_cast<int64_t>(delta));
}

bool ShowsItemCounts(NodeKind kind) {
  // Groups and channel kinds show "(unread/total)"; search items follow their own rules in
  // CountText.
  return kind == NodeKind::kGroup || IsChannelKind(kind);
}

}  // namespace

int BloglinesImageIndex(NodeKind kind, bool isBloglinesItemAddress, bool bloglinesClone) {
  // A channel whose feed address is not a Bloglines item address uses the plain image of its kind;
  // otherwise the kind and the BloglinesClone setting choose from a separate set.
  if (!isBloglinesItemAddress) return KindImage(kind);
  switch (kind) {
    case NodeKind::kStopped:
      return 12;
    case NodeKind::kUpdating:
      return bloglinesClone ? 16 : 13;
    case NodeKind::kError:
      return bloglinesClone ? 17 : 14;
    default:
      return bloglinesClone ? 15 : 11;
  }
}

TChannelTree::TChannelTree(const settings::Settings& settings) : settings_(settings) {
  // The user's root is created first, so it comes before the error log, which EnsureErrorLogNode
  // appends later.
  topLevel_.push_back(std::unique_ptr<TTreeNodeExt>(new TTreeNodeExt(text::J("ヘッドライン"), NodeKind::kGroup)));
}

TChannelTree::~TChannelTree() {
  // Observers are told nothing more; the nodes simply go with the tree.
  observers_.clear();
}

TTreeNodeExt* TChannelTree::TopLevelNode(size_t index) const {
  return index < topLevel_.size() ? topLevel_[index].get() : nullptr;
}

// Created on first use; later calls return the same node until DeleteNode clears errorLog_.
TTreeNodeExt* TChannelTree::EnsureErrorLogNode() {
  if (errorLog_ != nullptr) return errorLog_;
  auto node = std::unique_ptr<TTreeNodeExt>(new TTreeNodeExt(text::J("エラーログ"), NodeKind::kErrorLog));
  node->imageIndex_ = node->selectedIndex_ = KindImage(NodeKind::kErrorLog);
  // The log gets its own list whose Node points back to it, just like a channel's list.
  node->data_ = std::make_unique<TSiteList>();
  node->data_->Node = node.get();
  errorLog_ = node.get();
  topLevel_.push_back(std::move(node));
  Notify([this](TreeObserver& o) { o.NodeAdded(errorLog_); });
  return errorLog_;
}

void TChannelTree::AddObserver(TreeObserver* observer) {
  // Null and repeated registrations are ignored, so each observer is told about each event once.
  if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void TChannelTree::RemoveObserver(TreeObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

template <typename Call>
void TChannelTree::Notify(Call call) {
  // A copy, so an observer may unregister itself while it is being told.
  std::vector<TreeObserver*> observers = observers_;
  // Observers that register during the loop are not told about this event.
  for (TreeObserver* observer : observers) call(*observer);
}

// Shared by AddChild, AddChildFirst and InsertBefore. index must not exceed the parent's child
// count. The data is attached before ImageFor runs, because the image depends on the list's
// rdfurl.
TTreeNodeExt* TChannelTree::LinkNew(TTreeNodeExt* parent, size_t index, std::string caption, NodeKind kind,
                                    std::unique_ptr<TSiteList> data) {
  auto owned = std::unique_ptr<TTreeNodeExt>(new TTreeNodeExt(std::move(caption), kind));
  TTreeNodeExt* node = owned.get();
  node->data_ = std::move(data);
  if (node->data_) node->data_->Node = node;
  node->imageIndex_ = node->selectedIndex_ = ImageFor(node);
  node->parent_ = parent;
  parent->children_.insert(parent->children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  // searchItemCount_ counts kSearch nodes; SetNodeKind and DeleteNode keep it in step.
  if (kind == NodeKind::kSearch) ++searchItemCount_;
  Notify([node](TreeObserver& o) { o.NodeAdded(node); });
  return node;
}

TTreeNodeExt* TChannelTree::AddChild(TTreeNodeExt* parent, std::string caption, NodeKind kind,
                                     std::unique_ptr<TSiteList> data) {
  // Nothing is added under a node that is being deleted, for example by an observer during
  // NodeRemoving.
  if (parent == nullptr || parent->deleting_) return nullptr;
  return LinkNew(parent, parent->children_.size(), std::move(caption), kind, std::move(data));
}

TTreeNodeExt* TChannelTree::AddChildFirst(TTreeNodeExt* parent, std::string caption, NodeKind kind,
                                          std::unique_ptr<TSiteList> data) {
  if (parent == nullptr || parent->deleting_) return nullptr;
  return LinkNew(parent, 0, std::move(caption), kind, std::move(data));
}

TTreeNodeExt* TChannelTree::InsertBefore(TTreeNodeExt* sibling, std::string caption, NodeKind kind,
                                         std::unique_ptr<TSiteList> data) {
  // Top-level nodes have no parent, so nothing can be inserted before them.
  if (sibling == nullptr || sibling->deleting_ || sibling->parent_ == nullptr) return nullptr;
  size_t index = static_cast<size_t>(sibling->IndexInParent());
  return LinkNew(sibling->parent_, index, std::move(caption), kind, std::move(data));
}

bool TChannelTree::MoveNode(TTreeNodeExt* node, TTreeNodeExt* newParent, TTreeNodeExt* before) {
  if (node == nullptr || newParent == nullptr || node->parent_ == nullptr) return false;
  // A node cannot be moved into its own subtree.
  if (node->deleting_ || newParent->deleting_ || newParent->IsSameOrBelow(node)) return false;
  if (before != nullptr && before->parent_ != newParent) return false;
  // Nothing crosses between the user's tree and the error log.
  if (TopLevelAncestor(node) != TopLevelAncestor(newParent)) return false;
  // Moving a node in front of itself counts as success but sends no notification.
  if (before == node) return true;
  TTreeNodeExt* oldParent = node->parent_;
  size_t oldIndex = static_cast<size_t>(node->IndexInParent());
  std::unique_ptr<TTreeNodeExt> owned = std::move(oldParent->children_[oldIndex]);
  oldParent->children_.erase(oldParent->children_.begin() + static_cast<std::ptrdiff_t>(oldIndex));
  // The position of before is taken after the erase. With children [a,n,b,c], moving n before c
  // erases n to give [a,b,c]; c is then at 2, and the result is [a,b,n,c].
  size_t newIndex = before != nullptr ? static_cast<size_t>(before->IndexInParent()) : newParent->children_.size();
  newParent->children_.insert(newParent->children_.begin() + static_cast<std::ptrdiff_t>(newIndex), std::move(owned));
  node->parent_ = newParent;
  Notify([&](TreeObserver& o) { o.NodeMoved(node, oldParent, oldIndex); });
  return true;
}

void TChannelTree::ForgetErrorLogOwners(const TSiteList* list) {
  // Does nothing when there is no log, when the log is being deleted, or when the list is the
  // log's own.
  if (errorLog_ == nullptr || errorLog_->deleting_ || errorLog_->data_.get() == list) return;
  for (const auto& entry : errorLog_->data_->Items()) {
    // Log entries from this list lose their Owner, so they never refer to a list that is about to
    // be destroyed.
    if (entry->Owner == list) entry->Owner = nullptr;
  }
}

std::unique_ptr<TSiteList> TChannelTree::DetachData(TTreeNodeExt* node) {
  if (node == nullptr || !node->data_ || node == errorLog_) return nullptr;
  // Observers are told while the data is still attached; clearing Node afterwards leaves the
  // returned list with no link into the tree.
  Notify([node](TreeObserver& o) { o.DataReleasing(node); });
  ForgetErrorLogOwners(node->data_.get());
  node->data_->Node = nullptr;
  return std::move(node->data_);
}

void TChannelTree::NotifyItemRemoving(const TSiteRecord* item) {
  Notify([item](TreeObserver& o) { o.ItemRemoving(item); });
}

bool TChannelTree::DeleteNode(TTreeNodeExt* node) {
  if (node == nullptr || node == RootNode() || node->deleting_) return false;
  // Three passes: mark the whole subtree so no call can add under it or move it, notify while
  // every node still exists, then fix searchItemCount_, log owners and the count queue before
  // anything is destroyed.
  ForEachNode(node, [](TTreeNodeExt* n) { n->deleting_ = true; });
  ForEachNode(node, [this](TTreeNodeExt* n) { Notify([n](TreeObserver& o) { o.NodeRemoving(n); }); });
  ForEachNode(node, [this](TTreeNodeExt* n) {
    if (n->kind_ == NodeKind::kSearch) --searchItemCount_;
    if (n->data_) ForgetErrorLogOwners(n->data_.get());
    // pendingCounts_ must not keep a pointer to a node that is about to be destroyed.
    if (n->countsPending_) std::erase(pendingCounts_, n);
  });
  TTreeNodeExt* parent = node->parent_;
  // A top-level node has no parent, so it is looked up in topLevel_.
  auto& siblings = parent != nullptr ? parent->children_ : topLevel_;
  auto found = std::find_if(siblings.begin(), siblings.end(), [node](const auto& n) { return n.get() == node; });
  size_t index = static_cast<size_t>(found - siblings.begin());
  std::unique_ptr<TTreeNodeExt> owned = std::move(*found);
  siblings.erase(found);
  // Cleared so that EnsureErrorLogNode builds a new log the next time it is called.
  if (node == errorLog_) errorLog_ = nullptr;
  owned.reset();
  // index is where the node used to sit; observers hear about it only after the whole subtree is
  // gone.
  Notify([parent, index](TreeObserver& o) { o.NodeRemoved(parent, index); });
  return true;
}

void TChannelTree::ClearUserTree() {
  TTreeNodeExt* root = RootNode();
  LockTreePaint(true);
  while (root->HasChildren()) DeleteNode(root->LastChild());
  // The tree's DeleteNode leaves totals alone, so the root's totals are zeroed directly.
  root->itemTotal_ = 0;
  root->unreadTotal_ = 0;
  SetNodeBold(root, false);
  // The outermost unlock sends a single BulkUpdateEnded for the whole clearing.
  LockTreePaint(false);
}

void TChannelTree::SetCaption(TTreeNodeExt* node, std::string caption) {
  if (node == nullptr || node->caption_ == caption) return;
  node->caption_ = std::move(caption);
  Notify([node](TreeObserver& o) { o.CaptionChanged(node); });
}

void TChannelTree::SetExpanded(TTreeNodeExt* node, bool expanded) {
  if (node == nullptr || node->expanded_ == expanded) return;
  node->expanded_ = expanded;
  Notify([node](TreeObserver& o) { o.ExpandedChanged(node); });
}

void TChannelTree::ExpandIfMarked(TTreeNodeExt* parent) {
  // A parent whose stateIndex_ is not -1 is expanded once and its mark is set to -1, so a second
  // call does nothing.
  if (parent == nullptr || parent->stateIndex_ == -1) return;
  parent->stateIndex_ = -1;
  SetExpanded(parent, true);
}

void TChannelTree::AddItemCount(TTreeNodeExt* node, int32_t delta) {
  // Walks from the node up to its top-level node, so every ancestor's total includes its whole
  // subtree.
  for (TTreeNodeExt* n = node; n != nullptr; n = n->parent_) {
    n->itemTotal_ = AddTotal(n->itemTotal_, delta);
    CountsChangedAt(n);
  }
}

void TChannelTree::AddUnreadCount(TTreeNodeExt* node, int32_t delta) {
  for (TTreeNodeExt* n = node; n != nullptr; n = n->parent_) {
    n->unreadTotal_ = AddTotal(n->unreadTotal_, delta);
    // Bold is recomputed at each level as the unread total changes.
    SetNodeBold(n, UnreadBold(n));
    CountsChangedAt(n);
  }
}

void TChannelTree::CountsChangedAt(TTreeNodeExt* node) {
  // While painting is locked, nothing is notified or queued; once unlocked, observers only get
  // BulkUpdateEnded.
  if (paintLock_ > 0) return;
  if (countBatch_ == 0) {
    Notify([node](TreeObserver& o) { o.CountsChanged(node); });
  } else if (!node->countsPending_) {
    node->countsPending_ = true;
    pendingCounts_.push_back(node);
  }
}

void TChannelTree::EndCountBatch() {
  // With nested batches, only the end of the outermost one flushes the queue; an end without a
  // matching batch does nothing.
  if (countBatch_ == 0 || --countBatch_ > 0) return;
  // Taken first: an observer may change counts again while it is told.
  std::vector<TTreeNodeExt*> changed;
  changed.swap(pendingCounts_);
  for (TTreeNodeExt* node : changed) node->countsPending_ = false;
  // If painting is locked at the flush, the queued nodes are dropped without notifying anyone.
  if (paintLock_ > 0) return;
  for (TTreeNodeExt* node : changed) Notify([node](TreeObserver& o) { o.CountsChanged(node); });
}

void TChannelTree::SetNodeBold(TTreeNodeExt* node, bool bold) {
  if (node == nullptr || node->bold_ == bold) return;
  node->bold_ = bold;
  Notify([node](TreeObserver& o) { o.BoldChanged(node); });
}

int TChannelTree::ImageFor(const TTreeNodeExt* node) const {
  // Nodes without a list, such as groups, use the image of their kind.
  if (!node->data_) return KindImage(node->kind_);
  bool isItemAddress = IsBloglinesItemAddress(node->data_->Site.rdfurl, settings_);
  return BloglinesImageIndex(node->kind_, isItemAddress, settings_.BloglinesClone);
}

void TChannelTree::SetNodeKind(TTreeNodeExt* node, NodeKind kind) {
  if (node == nullptr || node->deleting_) return;
  bool changed = false;
  if (kind != node->kind_) {
    if (node->kind_ == NodeKind::kSearch) --searchItemCount_;
    if (kind == NodeKind::kSearch) ++searchItemCount_;
    node->kind_ = kind;
    changed = true;
  }
  int image = ImageFor(node);
  // The image is recomputed even when the kind is unchanged, so calling again with the same kind
  // picks up a changed address or BloglinesClone setting.
  if (image != node->imageIndex_ || image != node->selectedIndex_) {
    node->imageIndex_ = node->selectedIndex_ = image;
    changed = true;
  }
  // A change of kind, of image, or of both sends a single KindChanged.
  if (changed) Notify([node](TreeObserver& o) { o.KindChanged(node); });
}

void TChannelTree::SetSearchItemCounts(TTreeNodeExt* node, int32_t itemTotal, int32_t unreadTotal) {
  // Search totals are set rather than added, because they are not part of any ancestor's totals.
  if (node == nullptr || node->deleting_ || node->kind_ != NodeKind::kSearch) return;
  node->itemTotal_ = itemTotal;
  node->unreadTotal_ = unreadTotal;
  // A zero delta leaves every number as it is, but walks up to refresh bold and report counts for
  // the node and its ancestors.
  AddUnreadCount(node, 0);
}

bool TChannelTree::UnreadBold(const TTreeNodeExt* node) const {
  return node->unreadTotal_ > 0 &&
         (settings_.TreeBold || settings_.SearchThread == settings::SearchDisplay::kHighlight);
}

bool TChannelTree::RefreshedBold(const TTreeNodeExt* node) const {
  // Search items keep the highlight rule. Any other node is bold only with TreeBold and at least
  // one unread item.
  if (node->IsSearchItem()) return UnreadBold(node);
  return node->unreadTotal_ > 0 && settings_.TreeBold;
}

void TChannelTree::RefreshTreeBold(TTreeNodeExt* node) {
  ForEachNode(node, [this](TTreeNodeExt* n) { SetNodeBold(n, RefreshedBold(n)); });
}

void TChannelTree::ExpandAncestors(TTreeNodeExt* node) {
  for (TTreeNodeExt* n = node; n != nullptr; n = n->parent_) {
    // The loop starts at the node itself; nodes without children are never expanded.
    if (n->HasChildren() && !n->expanded_) SetExpanded(n, true);
  }
}

void TChannelTree::LockTreePaint(bool lock) {
  if (lock) {
    // Locks nest; an unlock while nothing is locked is ignored.
    ++paintLock_;
  } else if (paintLock_ > 0) {
    if (--paintLock_ == 0) Notify([](TreeObserver& o) { o.BulkUpdateEnded(); });
  }
}

void TChannelTree::CollectAllItems(const TTreeNodeExt* node, TSortList& list) const {
  if (node == nullptr) return;
  // Only channel-kind nodes that have a list add items, but the walk still descends into every
  // child.
  if (IsChannelKind(node->kind_) && node->data_) {
    for (const auto& item : node->data_->Items()) list.Add(item.get());
  }
  for (const auto& child : node->children_) CollectAllItems(child.get(), list);
}

TTreeNodeExt* TChannelTree::TopLevelAncestor(TTreeNodeExt* node) {
  while (node != nullptr && node->parent_ != nullptr) node = node->parent_;
  return node;
}

std::string TChannelTree::DisplayedCaption(const TTreeNodeExt* node) const {
  if (node == nullptr) return std::string();
  const std::string counts = CountText(node);
  // For example, a caption "News" with 3 unread of 10 items is shown as "News (3/10)".
  return counts.empty() ? node->caption_ : node->caption_ + " " + counts;
}

std::string TChannelTree::CountText(const TTreeNodeExt* node) const {
  if (node == nullptr) return std::string();
  std::string unread = std::to_string(node->unreadTotal_);
  std::string total = std::to_string(node->itemTotal_);
  // A group or channel with no items shows no counts.
  if (ShowsItemCounts(node->kind_)) return node->itemTotal_ > 0 ? "(" + unread + "/" + total + ")" : std::string();
  if (node->kind_ == NodeKind::kSearch) {
    // With kUnreadCount a search shows "(3)" only when something is unread; with kAllCounts it
    // shows "(3/10)" when it has any items; any other setting shows nothing.
    if (settings_.SearchThread == settings::SearchDisplay::kUnreadCount && node->unreadTotal_ > 0)
      return "(" + unread + ")";
    if (settings_.SearchThread == settings::SearchDisplay::kAllCounts && node->itemTotal_ > 0)
      return "(" + unread + "/" + total + ")";
  }
  return std::string();
}

TTreeNodeExt* TChannelTree::NextNode(const TTreeNodeExt* node) const {
  if (node == nullptr) return nullptr;
  // Pre-order: the first child, or else the next sibling of the node or of its nearest ancestor
  // that has one. After the last node of one top-level tree comes the next top-level node, and
  // after the last one nullptr.
  if (node->HasChildren()) return node->FirstChild();
  for (const TTreeNodeExt* n = node; n != nullptr; n = n->parent_) {
    if (n->parent_ != nullptr) {
      if (TTreeNodeExt* sibling = n->NextSibling()) return sibling;
      continue;
    }
    auto found = std::find_if(topLevel_.begin(), topLevel_.end(), [n](const auto& top) { return top.get() == n; });
    if (found == topLevel_.end() || ++found == topLevel_.end()) return nullptr;
    return found->get();
  }
  return nullptr;
}

void TChannelTree::ForEachNode(TTreeNodeExt* node, const std::function<void(TTreeNodeExt*)>& visit) {
  if (node == nullptr) return;
  // Pre-order, with each parent visited before its children; visit must not change the child lists
  // while they are being walked.
  visit(node);
  for (const auto& child : node->children_) ForEachNode(child.get(), visit);
}

}  // namespace store
