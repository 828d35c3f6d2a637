// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fetch/UpdateRun.h"
#include "formats/html/HtmlExceptionList.h"
#include "formats/html/HtmlToFeed.h"
#include "settings/Settings.h"
#include "store/ChannelStore.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace fetch {

// A view that keeps what the run showed.
class RecordingView : public UpdateRunView {
 public:
  // Each override only stores what it was given; the tests read the public fields after a run.
  bool Minimised() const override { return minimised; }
  void ShowBalloon(const std::string&, const std::string& text) override { balloons.push_back(text); }
  void SetTrayTip(const std::string& tip) override { tips.push_back(tip); }
  std::string Title() const override { return title; }
  void SetTitle(const std::string& newTitle) override { title = newTitle; }
  // The first flag is ignored. The busy flag is kept so the concurrency test can see whether the
  // whole window was marked busy.
  void LockUserInterface(bool, bool busyWindow) override {
    locked = true;
    busy = busyWindow;
  }
  void UnlockUserInterface() override { locked = false; }
  void SetUpdateButtonCaption(const std::string& caption) override { buttonCaption = caption; }
  void ShowChecking(const std::string& text) override { checking.push_back(text); }
  // The bar counts as full once `done` reaches `total`: ShowProgress(3, 3) fills it, and
  // ShowProgress(2, 3) does not.
  void ShowProgress(int done, int total) override {
    progressShown = true;
    progressFull = done >= total;
  }
  void FinishProgress() override { progressFull = true; }
  void HideProgress() override { progressShown = false; }

  bool minimised = false;
  bool locked = false;
  bool busy = false;
  // The run sets a working title and must restore this one when it ends; the tests compare against
  // it.
  std::string title = "Plover";
  std::string buttonCaption;
  std::vector<std::string> balloons;
  std::vector<std::string> tips;
  std::vector<std::string> checking;  // the status lines while channels were visited
  bool progressShown = false;         // the status bar's progress bar
  bool progressFull = false;
};

// The tests set these flags before a click; the run reads them through ModifierKeys.
class HeldKeys : public ModifierKeys {
 public:
  bool ShiftHeld() const override { return shift; }
  bool CtrlHeld() const override { return ctrl; }
  bool shift = false;
  bool ctrl = false;
};

// The collaborators of a run over a tree of its own, with the clock at `today`.
struct RunWorld {
  // Only a reference to the loop is kept. Fixtures declare the loop before `world`, so it is built
  // first and destroyed last.
  explicit RunWorld(platform::EventLoop& loop) : loop_(loop) {
    settings.InternetPreConfig = 0;  // straight to the loopback server, whatever the environment says
  }

  store::TTreeNodeExt* AddChannel(const std::string& caption, const std::string& address,
                                  store::TTreeNodeExt* parent = nullptr) {
    // The new site list is owned by the tree after the move. A null `parent` puts the channel
    // under the root.
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = address;
    return store.Tree().AddChild(parent != nullptr ? parent : store.Tree().RootNode(), caption,
                                 store::NodeKind::kChannel, std::move(list));
  }

  // The run is built on the first call only. Settings, keys and view can therefore be changed
  // before it, and later calls return the same run. Now reads `today` on every call, so moving
  // `today` moves the run's clock.
  UpdateRun& Run() {
    if (!run) {
      UpdateRunServices services{loop_, store, settings, dialogs, xml, lock, data.Path()};
      services.Html = &html;
      services.Keys = &keys;
      services.Now = [this] { return today; };
      UpdateRunHooks hooks;
      // Counts the end first, then calls onEnded, which the network fixture uses to quit its loop.
      hooks.RunEnded = [this] {
        ++runsEnded;
        if (onEnded) onEnded();
      };
      run = std::make_unique<UpdateRun>(services, view, hooks);
    }
    return *run;
  }

  // Declared first because `html` and Run() use its path; members are built in declaration order,
  // which also puts `settings` before `store` and `exceptions` before `html`.
  testsupport::TempDir data;
  settings::Settings settings;
  store::ChannelStore store{settings};
  formats::XmlContext xml;
  testsupport::ScriptedDialogs dialogs;
  testsupport::ManualUiLock lock;
  formats::HtmlExceptionList exceptions;
  formats::HtmlToFeed html{formats::HtmlToFeedServices{settings, exceptions, data.Path(), {}, {}}};
  RecordingView view;
  HeldKeys keys;
  // The clock in days; the fraction is the time of day, so 10.0 / 1440 is ten minutes.
  double today = 46000.5;
  // RunAndWait compares this count before and after a start to know that exactly one run ended.
  int runsEnded = 0;
  std::function<void()> onEnded;
  std::unique_ptr<UpdateRun> run;

 private:
  platform::EventLoop& loop_;
};

// An RSS 2.0 document with items "<prefix>1".."<prefix>count", linked below http://example.jp/.
std::string RssDocument(const std::string& title, int count, const std::string& prefix = "item");

// The titles of the error log's entries.
std::vector<std::string> ErrorLogTitles(const store::TChannelTree& tree);

}  // namespace fetch
