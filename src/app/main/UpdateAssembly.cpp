// SPDX-License-Identifier: MIT
#include "app/main/UpdateAssembly.h"

#include <utility>

#include "app/session/DataFolder.h"
#include "formats/feeds/FeedDate.h"

namespace app {

// exceptions_ is constructed before html_, which is built with it. report_ is constructed before
// run_, whose construction calls MakeServices and MakeHooks. Those hand run_ addresses of the
// members made before it.
UpdateAssembly::UpdateAssembly(platform::EventLoop& loop, DataSession& session, UpdateFrontEnd frontEnd)
    : session_(session),
      html_(formats::HtmlToFeedServices{session.Settings(), exceptions_, session.DataFolder(), {}, {}}),
      launcher_(platform::MakeProcessLauncher()),
      handOver_(formats::MediaHandOver::kProgramFilesFolder, AppDataFolder(ProcessEnvironment()), *launcher_),
      alerts_(session.Store().Tree(), session.Settings()),
      report_(UpdateReport::FromEnvironment(loop)),
      run_(MakeServices(loop, frontEnd), frontEnd.View, MakeHooks(std::move(frontEnd.Hooks))) {}

void UpdateAssembly::LoadExceptionList() {
  // This assigns into the same member object html_ was constructed with, rather than making a new
  // one.
  exceptions_ = formats::HtmlExceptionList::Load(session_.DataFolder());
}

fetch::UpdateRunServices UpdateAssembly::MakeServices(platform::EventLoop& loop, const UpdateFrontEnd& frontEnd) {
  // The required services go into the initialiser. The optional ones are set afterwards, and most
  // of them point into this assembly, so they stay valid as long as it does.
  fetch::UpdateRunServices services{loop,           session_.Store(), session_.Settings(),  frontEnd.Dialogs,
                                    session_.Xml(), frontEnd.Lock,    session_.DataFolder()};
  services.Journal = &session_.Journal();
  services.Html = &html_;
  services.Media = &media_;
  services.HandOver = &handOver_;
  services.Keys = &frontEnd.Keys;
  services.Alerts = &alerts_;
  services.LocalZone = formats::ZoneRules::Machine();
  services.ThreadLimitOverride = frontEnd.ThreadLimitOverride;
  services.FtpPreRun = frontEnd.FtpPreRun;
  services.Sync = frontEnd.Sync;
  services.ItemsArrived = frontEnd.ItemsArrived;
  return services;
}

fetch::UpdateRunHooks UpdateAssembly::MakeHooks(fetch::UpdateRunHooks hooks) {
  // The title as the settings hold it when the run is made: the window's default one, for
  // a window made before its settings are read.
  hooks.ProgramTitle = session_.Settings().ProgramTitle;
  // report_ is null unless the environment asked for a report, and then the hooks pass through
  // unchanged.
  if (report_) report_->Attach(hooks);
  return hooks;
}

}  // namespace app
