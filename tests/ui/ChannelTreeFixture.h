// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <memory>
#include <string>
#include <vector>

#include "store/ChannelStore.h"
#include "store/ItemStates.h"
#include "store/TreeEditor.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "text/Literal.h"
#include "ui/tree/ChannelTreeModel.h"

namespace ui {

// Collects what the model tester reports, so that a broken signal sequence fails the
// test that caused it instead of ending the whole run.
class ModelTesterLog {
 public:
  // Clears the shared list before installing the handler, so each fixture starts with no messages
  // left over from an earlier test; the handler it replaces is kept for the destructor.
  ModelTesterLog() {
    Messages().clear();
    previous_ = qInstallMessageHandler(&ModelTesterLog::Handle);
  }
  // Puts back the handler that was active before this object was built.
  ~ModelTesterLog() { qInstallMessageHandler(previous_); }
  // A function-local static, because Handle is a plain function pointer with no object and can
  // reach only static state.
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  // Only messages from the "qt.modeltest" category are recorded; messages from any other category
  // are dropped here and not passed on.
  static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::string(context.category) == "qt.modeltest") {
      Messages().push_back(message.toStdString());
    }
  }
  QtMessageHandler previous_ = nullptr;
};

// RootNode > ニュース (group: 日本語チャンネル with 3 unread of 12) , B (group: Other with
// 1 unread), query (search item). The model tester watches every signal.
class ChannelTreeFixture : public ::testing::Test {
 protected:
  // ClearModified runs after the tree is built, so tests start with an unmodified store. The
  // tester is attached last, after the editor is set, and in Warning mode it reports through the
  // log instead of aborting.
  ChannelTreeFixture() {
    store::TChannelTree& tree = store.Tree();
    news = tree.AddChild(tree.RootNode(), text::J("ニュース"), store::NodeKind::kGroup);
    feed = Channel(news, text::J("日本語チャンネル"), 3, 9);
    groupB = tree.AddChild(tree.RootNode(), "B", store::NodeKind::kGroup);
    other = Channel(groupB, "Other", 1, 0);
    search = tree.AddChild(tree.RootNode(), "query", store::NodeKind::kSearch);
    store.ClearModified();
    model = std::make_unique<ChannelTreeModel>(tree);
    model->SetTreeEditor(&editor);
    tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                        QAbstractItemModelTester::FailureReportingMode::Warning);
  }

  // The tester is reset first so that anything it reports while detaching is in the log before the
  // check. The streamed front() runs only when the expectation fails, which means the list is not
  // empty.
  ~ChannelTreeFixture() override {
    tester.reset();
    EXPECT_TRUE(ModelTesterLog::Messages().empty()) << ModelTesterLog::Messages().front();
  }

  // Example: Channel(news, "日本語チャンネル", 3, 9) adds 12 records, indices 0 to 2 unread and 3 to 11
  // read, shown as "(3/12)".
  store::TTreeNodeExt* Channel(store::TTreeNodeExt* parent, const std::string& caption, int unread, int read) {
    store::TTreeNodeExt* node =
        store.Tree().AddChild(parent, caption, store::NodeKind::kChannel, std::make_unique<store::TSiteList>());
    for (int i = 0; i < unread + read; ++i) {
      store::TSiteRecord record;
      record.title = caption + std::to_string(i);
      record.link = "http://example.com/" + std::to_string(i);
      record.read = i < unread ? store::ItemState::kUnread : store::ItemState::kRead;
      store.AddItemToChannel(*node->Data(), record);
    }
    return node;
  }

  store::TTreeNodeExt* Root() { return store.Tree().RootNode(); }
  QString Shown(const store::TTreeNodeExt* node) const { return model->IndexOf(node).data().toString(); }

  // Declared first, so the handler is installed before the store and model exist and removed only
  // after they are destroyed.
  ModelTesterLog log;
  settings::Settings settings;
  // Members are initialized in declaration order: settings before store, store before context, and
  // everything the editor takes before the editor.
  store::ChannelStore store{settings};
  store::ItemStateContext context{store};
  testsupport::ScriptedDialogs dialogs;
  store::SearchCountControl searchCount;
  store::TreeEditHost host;
  testsupport::ManualUiLock lock;
  store::TreeEditor editor{context, dialogs, searchCount, host, lock};
  store::TTreeNodeExt* news = nullptr;
  store::TTreeNodeExt* feed = nullptr;
  store::TTreeNodeExt* groupB = nullptr;
  store::TTreeNodeExt* other = nullptr;
  store::TTreeNodeExt* search = nullptr;
  std::unique_ptr<ChannelTreeModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

}  // namespace ui
