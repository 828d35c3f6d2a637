// SPDX-License-Identifier: MIT
#include "present/HeadlineAssembly.h"

namespace present {

// Members are built in declaration order, whatever the order listed here. Each part gets
// references to parts declared before it, and filters_ reads the moved-into services_ rather than
// the parameter, so that order must stay.
HeadlineAssembly::HeadlineAssembly(HeadlineServices services)
    : services_(std::move(services)),
      filters_(services_.settings, services_.now),
      list_(services_, filters_, life_, *this),
      status_(list_, services_, life_),
      commands_(list_, status_, services_, life_),
      navigator_(list_, commands_, status_, filters_, services_) {}

void HeadlineAssembly::SortByColumn(int column) {
  filters_.ChooseSortColumn(column);
  list_.Resort();
}

// The view hears of the stored filter before the selected node's list is shown again under it.
void HeadlineAssembly::SetReadFilter(int value) {
  filters_.StoreReadFilter(value);
  services_.view.FiltersChanged();
  list_.ShowNode(list_.SelectedNode(), true);
}

void HeadlineAssembly::SetDateFilterIndex(int index) {
  filters_.StoreDateFilterIndex(index);
  services_.view.FiltersChanged();
  list_.ShowNode(list_.SelectedNode(), true);
}

}  // namespace present
