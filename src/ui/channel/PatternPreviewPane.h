// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

#include "app/registration/PatternPreview.h"

class QLabel;
class QTreeWidget;

namespace ui {

// Under the pattern box of the registration settings: what the pattern written takes
// from the page right now, a line saying where the items come from (or the pattern's
// fault, in red) and the items with their link and the start of their text. It is
// hidden while there is no pattern to try.
class PatternPreviewPane : public QWidget, public app::PatternPreviewView {
  Q_OBJECT

 public:
  explicit PatternPreviewPane(QWidget* parent = nullptr);
  ~PatternPreviewPane() override;

  // The preview that reads the pages; without one the pane stays hidden.
  void SetPreview(std::unique_ptr<app::PatternPreview> preview);
  // The settings changed: the preview follows them a moment later.
  void Follow(const app::ChannelFormValues& values);

  // app::PatternPreviewView
  void ShowPatternPreview(const app::PatternPreviewResult& result) override;

  // For tests.
  QLabel& Message() const { return *message_; }
  QTreeWidget& Items() const { return *items_; }

 private:
  QLabel* message_ = nullptr;     // LB_PatternPreview
  QTreeWidget* items_ = nullptr;  // LV_PatternPreview
  std::unique_ptr<app::PatternPreview> preview_;
};

}  // namespace ui
