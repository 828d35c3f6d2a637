// SPDX-License-Identifier: MIT
// Addresses the desktop hands over (a web browser's feed link, a feed file from a file
// manager) open the registration dialog with that address: given to the first start, or
// sent by a later start through the single-instance channel to the copy that runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>
#include <ctime>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "app/startup/Startup.h"
#include "ui/channel/InputForm.h"
#include "ui/qt/QtDialogs.h"
#include "ui/window/DesktopStart.h"

namespace ui {
namespace {

class HandOffTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeFolderWithTwoItems(data, scripted);
    testsupport::WriteFile(program / "plover.drv", data.Path() + "\r\n");
  }

  app::StartupInputs Inputs(std::vector<std::string> arguments) const {
    app::StartupInputs inputs;
    inputs.ProgramFolder = program.Path();
    inputs.AppDataFolder = program / "share";
    inputs.Arguments = std::move(arguments);
    inputs.Now = std::time(nullptr);
    return inputs;
  }

  // Starts the program as main() does and waits until the window has loaded its data;
  // every registration dialog that opens is noted with its address and cancelled.
  void StartFirst(std::vector<std::string> arguments) {
    first = std::make_unique<app::Startup>(
        loop, dialogs,
        app::Startup::Callbacks{[this] {
                                  desktop.Open(first->State(), loop, dialogs);
                                  desktop.window->SetInputFormCreated([this](InputForm& form) {
                                    QTimer::singleShot(0, &form, [this, &form] {
                                      offered.push_back(form.AddressBox().currentText().toStdString());
                                      form.reject();
                                    });
                                  });
                                },
                                [this](const std::string& message) { desktop.ComeForward(message); }});
    ASSERT_EQ(first->Run(Inputs(std::move(arguments))), app::StartupOutcome::kGoOn);
    ASSERT_TRUE(
        ProcessUntil([&] { return desktop.window && !desktop.window->Controller().Lifecycle().StartupRunning(); }));
  }

  testsupport::TempDir data;
  testsupport::TempDir program;
  testsupport::ScriptedDialogs scripted;
  QtEventLoop loop;
  QtDialogs dialogs{"Plover"};
  DesktopSession desktop;
  std::unique_ptr<app::Startup> first;
  std::vector<std::string> offered;
};

TEST_F(HandOffTest, AFeedLinkFromALaterStartOpensTheDialogInTheRunningCopy) {
  StartFirst({});
  EXPECT_TRUE(offered.empty());

  // A later start, as a web browser makes it for a feed link: it reaches the running
  // copy and ends.
  QtEventLoop laterLoop;
  testsupport::ScriptedDialogs laterDialogs;
  app::Startup later(laterLoop, laterDialogs, app::Startup::Callbacks{[] {}, [](const std::string&) {}});
  EXPECT_EQ(later.Run(Inputs({"feed://example.jp/news/rss.xml"})), app::StartupOutcome::kAnotherCopyRuns);
  ASSERT_TRUE(ProcessUntil([&] { return !offered.empty(); }));
  EXPECT_EQ(offered, std::vector<std::string>{"http://example.jp/news/rss.xml"});
  EXPECT_TRUE(desktop.window->isVisible());
}

TEST_F(HandOffTest, AFeedFileGivenToTheFirstStartOpensTheDialogOnceTheDataIsLoaded) {
  const std::string feed = data / "saved feed.rss";
  testsupport::WriteFile(feed, "<rss version=\"2.0\"><channel><title>t</title></channel></rss>");
  StartFirst({"-b", "file://" + data.Path() + "saved%20feed.rss"});
  ASSERT_TRUE(ProcessUntil([&] { return !offered.empty(); }));
  EXPECT_EQ(offered, std::vector<std::string>{feed});
  EXPECT_EQ(desktop.session->Settings().FormViewMode, settings::ViewMode::kBrowser) << "the other switches still count";
}

}  // namespace
}  // namespace ui
