// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "app/settings/SettingsEffects.h"

class QMainWindow;
class QPalette;

namespace ui {

class ChannelTreeView;
class HeadlineListView;

// The dark palette of the "Dark" theme.
QPalette DarkPalette();

// Puts the appearance the settings give on the main window's widgets: the tree and the
// list get theirs, the toolbars of the window their mobility, captions and icon size, the
// application its style, palette and tooltips. Which values those are is decided below
// the user interface (app::SettingsEffects); this class only applies them.
class SettingsApplier : public QObject, public app::AppearanceView {
  Q_OBJECT

 public:
  SettingsApplier(QMainWindow& window, ChannelTreeView& tree, HeadlineListView& list);
  ~SettingsApplier() override;

  // app::AppearanceView
  void ApplyTreeAppearance(const app::TreeAppearance& appearance) override;
  void ApplyListAppearance(const app::ListAppearance& appearance) override;
  void ApplyToolbarAppearance(const app::ToolbarAppearance& appearance) override;
  void ApplyTooltipScope(app::TooltipScope scope) override;
  void ApplyTheme(const app::ThemeChoice& theme) override;
  std::vector<std::string> PlatformStyles() const override;

 protected:
  // Keeps tooltips where the settings want none, and hands the focus on after a click in
  // the tree.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnList(const QObject* watched) const;

  QMainWindow& window_;
  ChannelTreeView& tree_;
  HeadlineListView& list_;
  // The style the program started with, which the default theme goes back to.
  QString platformStyle_;
  app::TooltipScope tooltips_ = app::TooltipScope::kEverywhere;
  bool keepsFocusOffTree_ = false;
};

}  // namespace ui
