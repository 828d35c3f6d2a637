// SPDX-License-Identifier: MIT
#include "ui/channel/AddChannelView.h"

#include <QAction>
#include <QMainWindow>

#include "app/registration/RegistrationAssembly.h"
#include "settings/Settings.h"
#include "shell/tabs/BrowserTabs.h"
#include "ui/browser/BrowserPane.h"
#include "ui/channel/InputForm.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreePane.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {

// Registers this object as the registration's host, then routes three inputs into the
// registration: the add action, add requests from the browser pane, and drops on the channel tree.
AddChannelView::AddChannelView(app::RegistrationAssembly& registration, Parts parts)
    : QObject(&parts.window), registration_(registration), parts_(parts) {
  registration.SetHost(this);
  // The action belongs to the window, where FindCommand finds it.
  addAction_ = new QAction(J("チャンネル(Feed/OPML)の追加(&R)..."), &parts.window);
  connect(addAction_, &QAction::triggered, this, [&registration] { registration.AddChannelCommand(); });
  addAction_->setIconText(J("追加"));
  addAction_->setObjectName(QStringLiteral("Tb_Add"));
  connect(&parts.browser, &BrowserPane::AddChannelRequested, this,
          [&registration](const QString& address) { registration.AddChannel(FromQString(address)); });
  // A drop first brings the window to the front. A dropped file is converted with PathFromQString
  // and a dropped address with FromQString, so each arrives in its own form.
  connect(&parts.tree.View(), &ChannelTreeView::addressDropped, this,
          [this, &registration](const QString& dropped, bool file, store::TTreeNodeExt* node) {
            parts_.window.raise();
            parts_.window.activateWindow();
            registration.DropOnTree(file ? PathFromQString(dropped) : FromQString(dropped), file, node);
          });
}

bool AddChannelView::Drop(const std::string& dropped, bool file, store::TTreeNodeExt* node) {
  return registration_.DropOnTree(dropped, file, node);
}

void AddChannelView::EndLabelEdit() {
  parts_.tree.EndLabelEdit();
}

bool AddChannelView::TreeShown() const {
  // The tree counts as shown only when it is not hidden and the view mode is not the list-only
  // mode.
  return !parts_.tree.Hidden() && parts_.settings.FormViewMode != settings::ViewMode::kList;
}

// The selected node is taken from the headline list, not from the tree.
store::TTreeNodeExt* AddChannelView::SelectedNode() const {
  return parts_.list.SelectedNode();
}

void AddChannelView::ExpandNode(store::TTreeNodeExt* node) {
  parts_.tree.Expand(node);
}

std::unique_ptr<app::InputFormView> AddChannelView::CreateInputForm() {
  InputForm::Options options;
  options.bloglinesList = app::BloglinesListAddress(parts_.settings);
  options.openInTab = [this](const std::string& address) {
    // Opens an empty tab first and then navigates it, with no flags, to the address.
    const shell::ViewId view = parts_.tabs.OpenTab(std::string());
    parts_.tabs.Navigate(view, address, 0);
  };
  options.preview = registration_.MakePatternPreview();
  auto form = std::make_unique<InputForm>(&parts_.window, std::move(options));
  // The creation hook sees the form while it is still owned here, before the caller takes it.
  if (inputFormCreated_) inputFormCreated_(*form);
  return form;
}

}  // namespace ui
