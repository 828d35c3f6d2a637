// SPDX-License-Identifier: MIT
#include "present/HeadlineStatus.h"

#include "present/ItemAddress.h"
#include "store/TTreeNodeExt.h"
#include "text/Literal.h"

namespace present {

HeadlineStatus::HeadlineStatus(const HeadlineList& list, const HeadlineServices& services,
                               const HeadlineWindowLife& life)
    : list_(list),
      tree_(services.states.store.Tree()),
      settings_(services.settings),
      loop_(services.loop),
      view_(services.view),
      lock_(services.lock),
      life_(life) {
  tree_.AddObserver(this);
}

HeadlineStatus::~HeadlineStatus() {
  *alive_ = false;
  tree_.RemoveObserver(this);
}

void HeadlineStatus::Schedule() {
  if (pending_) return;
  pending_ = true;
  loop_.Post([this, alive = alive_] {
    if (!*alive) return;
    pending_ = false;
    ShowIfIdle();
  });
}

void HeadlineStatus::ShowIfIdle() {
  if (life_.shuttingDown || !life_.windowReady || lock_.UiLocked()) return;
  Show();
}

void HeadlineStatus::Show() {
  if (settings_.FormViewMode == settings::ViewMode::kBrowser) {
    view_.ShowStatus(std::string(), "Browser-mode", std::string());
    return;
  }
  std::string panel = Panel();
  if (life_.storeLoaded) panel += TreeCounts();
  view_.ShowStatus(panel, std::string(), Tip());
}

std::string HeadlineStatus::TreeCounts() const {
  int groups = 0, activeChannels = 0, channels = 0;
  store::TChannelTree::ForEachNode(tree_.RootNode(), [&](store::TTreeNodeExt* node) {
    if (node->Kind() == store::NodeKind::kGroup && node->Parent() != nullptr) ++groups;
    if (store::IsChannelKind(node->Kind())) {
      ++channels;
      if (node->Kind() != store::NodeKind::kStopped) ++activeChannels;
    }
  });
  std::string out = " - ";
  if (groups > 0) out += text::J(" グループ: ") + std::to_string(groups);
  if (channels > 0) out += text::J(" チャンネル: ") + std::to_string(activeChannels) + "/" + std::to_string(channels);
  const int searches = tree_.SearchItemCount();
  if (searches > 0) out += text::J(" 検索: ") + std::to_string(searches);
  return out;
}

std::string HeadlineStatus::Panel() const {
  if (view_.Focus() == FocusArea::kList) {
    const int row = list_.Selection().CommandRow();
    return row >= 0 ? " " + ItemAddress(*list_.Item(static_cast<size_t>(row))) : text::J(" 登録がありません");
  }
  const store::TTreeNodeExt* node = list_.SelectedNode();
  if (node == nullptr) return text::J(" 選択されていません");
  if (node == tree_.RootNode()) return " " + node->Caption();
  if (store::IsChannelKind(node->Kind()) && node->Data() != nullptr) return " " + node->Data()->Site.link;
  if (node->Kind() == store::NodeKind::kGroup) return " " + text::J("グループ : ") + node->Caption();
  if (node->IsSearchItem()) return " " + text::J("検索項目 : ") + node->Caption();
  return " " + node->Caption();
}

std::string HeadlineStatus::Tip() const {
  const int row = list_.Selection().CommandRow();
  if (view_.Focus() == FocusArea::kList && row >= 0) {
    return std::to_string(row + 1) + "/" + std::to_string(list_.RowCount()) + text::J("件 未読 ") +
           std::to_string(list_.UnreadInList()) + text::J("件");
  }
  const store::TTreeNodeExt* node = list_.SelectedNode();
  if (node != nullptr && node->ItemTotal() > 0) {
    return std::to_string(node->ItemTotal()) + text::J("件 未読 ") + std::to_string(node->UnreadTotal()) +
           text::J("件");
  }
  return std::string();
}

}  // namespace present
