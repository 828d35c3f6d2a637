// SPDX-License-Identifier: MIT
#include "ui/channel/PatternPreviewPane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

// Rows the list shows before it scrolls.
constexpr int kVisibleRows = 5;

}  // namespace

PatternPreviewPane::PatternPreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PN_PatternPreview"));
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("LB_PatternPreview"));
  message_->setWordWrap(true);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  items_ = new QTreeWidget(this);
  items_->setObjectName(QStringLiteral("LV_PatternPreview"));
  items_->setHeaderLabels({J("タイトル"), J("リンク"), J("本文")});
  items_->setRootIsDecorated(false);
  items_->setUniformRowHeights(true);
  items_->setSelectionMode(QAbstractItemView::NoSelection);
  items_->setFocusPolicy(Qt::NoFocus);
  items_->header()->setStretchLastSection(true);
  // One row is the font's line height plus 4 pixels.
  const int row = items_->fontMetrics().height() + 4;
  // The height is fixed to the header, plus kVisibleRows rows, plus both frame edges. With a
  // 16-pixel font a row is 20 pixels, so the rows take 100, and any further items scroll.
  items_->setFixedHeight(items_->header()->sizeHint().height() + row * kVisibleRows + 2 * items_->frameWidth());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(message_);
  layout->addWidget(items_);
  // Stays hidden until the preview reports a state other than kHidden.
  hide();
}

PatternPreviewPane::~PatternPreviewPane() = default;

void PatternPreviewPane::SetPreview(std::unique_ptr<app::PatternPreview> preview) {
  preview_ = std::move(preview);
  // Attaching lets the preview report its results back through ShowPatternPreview.
  if (preview_ != nullptr) preview_->Attach(this);
}

void PatternPreviewPane::Follow(const app::ChannelFormValues& values) {
  // Without a preview the values are dropped and the pane stays hidden.
  if (preview_ != nullptr) preview_->Changed(app::PatternPreviewInputOf(values));
}

void PatternPreviewPane::ShowPatternPreview(const app::PatternPreviewResult& result) {
  using State = app::PatternPreviewResult::State;
  if (result.state == State::kHidden) {
    hide();
    return;
  }
  const bool fault = result.state == State::kError || result.state == State::kFetchFailed;
  // Errors and failed fetches are shown in red; every other state resets to the default style.
  message_->setStyleSheet(fault ? QStringLiteral("color: #C00000;") : QString());
  message_->setText(ToQString(result.message));
  // A faulty pattern keeps the items of the last one that ran, so that the list does not
  // jump while a pattern is being typed.
  if (result.state == State::kItems || result.state == State::kFetchFailed) {
    items_->clear();
    for (const app::PatternPreviewItem& item : result.items) {
      // Each item is one row; its title and link are repeated as the tooltips of their columns.
      auto* line = new QTreeWidgetItem(items_, {ToQString(item.title), ToQString(item.link), ToQString(item.text)});
      line->setToolTip(0, ToQString(item.title));
      line->setToolTip(1, ToQString(item.link));
    }
  }
  // Every state but kHidden shows the pane, kError included, with the last items kept.
  show();
}

}  // namespace ui
