// SPDX-License-Identifier: MIT
#include "app/main/ReadingAssembly.h"

#include "app/settings/ViewModes.h"
#include "store/LocalClock.h"

namespace app {
namespace {

// Where the desktop serves the program's own pages and the files of system/.
const std::string kPageAddress = "plover://page/";

}  // namespace

// Initialisation follows the header's member order: states_ and searchCount_ come before editor_
// and headlines_, and styles_ comes before pages_ because MakePageServices sets and reads the
// styles' paths. The styles' callback redraws through headlines_ and pages_, which are built after
// styles_, so it must not fire during construction. Parts may be a temporary; only references,
// copies and the hand-over below are kept.
ReadingAssembly::ReadingAssembly(const Parts& parts)
    : settings_(parts.Session.Settings()),
      states_(parts.Session.Store(), &parts.Session.Journal()),
      searchCount_(parts.Loop, parts.Session.Store().Tree(), settings_),
      editor_(states_, parts.Session.Dialogs(), searchCount_, parts.TreeHost, parts.Lock),
      query_(settings_),
      styles_(settings_, parts.Session.Dialogs(), parts.Web, parts.ProgramFolder, parts.Session.DataFolder(),
              [this] { RenderSummaryAgain(); }),
      pages_(MakePageServices(parts)),
      headlines_(present::HeadlineServices{states_, editor_, settings_, parts.Loop, parts.Session.Dialogs(),
                                           searchCount_, parts.ListView, pages_, parts.Opener, query_, parts.Lock,
                                           store::LocalNow}),
      keywordBox_(settings_, headlines_) {}

present::PageServices ReadingAssembly::MakePageServices(const Parts& parts) {
  // The pages reach the program's images and styles through the desktop's page scheme.
  styles_.SetPaths(
      present::StylePaths{kPageAddress + "program/", kPageAddress + "system/", kPageAddress + "system/styles/"});
  const present::StylePaths& paths = styles_.Paths();
  present::PageServices services{settings_,
                                 styles_,
                                 parts.Display,
                                 parts.Opener,
                                 states_,
                                 searchCount_,
                                 parts.Session.Dialogs(),
                                 present::PageLocations{paths.ProgramPath, paths.SystemPath, paths.StylesPath}};
  // The lambda keeps a reference to the hand-over, so the MediaHandOver given in Parts must
  // outlive the page services.
  formats::MediaHandOver& handOver = parts.HandOver;
  services.podhallInstalled = [&handOver] { return handOver.PodhallInstalled(); };
  return services;
}

void ReadingAssembly::RenderSummaryAgain() {
  present::HeadlineList& list = headlines_.List();
  if (settings_.FormViewMode == settings::ViewMode::kView) {
    pages_.RenderViewPage(list.Page());
    return;
  }
  // Focused() is -1 when no row has the focus. Several selected rows, or none focused, give the
  // node's message page instead of one headline's summary.
  const int row = list.Selection().Focused();
  if (row >= 0 && list.Selection().Count() == 1) {
    pages_.RenderSummaryPage(*list.Item(static_cast<size_t>(row)));
  } else {
    pages_.RenderMessagePage(list.SelectedNode());
  }
}

void ReadingAssembly::ReloadList() {
  present::HeadlineList& list = headlines_.List();
  // Does nothing while no node is selected.
  if (store::TTreeNodeExt* node = list.SelectedNode()) list.ShowNode(node, true);
}

}  // namespace app
