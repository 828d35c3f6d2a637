// SPDX-License-Identifier: MIT
#include "app/main/OfflineAssembly.h"

#include <ctime>

#include "store/LocalClock.h"

namespace app {

// Members are built in the order the header declares them, so each progress window exists before
// the service that is handed it: offlineWindow_ before saver_, fullTextWindow_ before fullText_,
// and saver_ before commands_, which takes it. Reordering the members would hand a service a
// reference to an unbuilt object. The saver reads the time through std::time, the full-text fetch
// through store::LocalNow.
OfflineAssembly::OfflineAssembly(const Parts& parts)
    : offlineWindow_(parts.Run, parts.Lock, parts.Headlines.List(), parts.Headlines.Status(), parts.PageCommands),
      saver_(shell::OfflineServices{parts.Session.Settings(), parts.Session.Store(), parts.Loop, offlineWindow_,
                                    parts.Session.DataFolder(), [] { return std::time(nullptr); },
                                    shell::ProcessEnvironment()}),
      fullTextWindow_(parts.Run, parts.Lock, parts.Headlines.List(), parts.Headlines.Status(), parts.Session.Settings(),
                      parts.RenderAgain),
      fullText_(shell::FullTextServices{parts.Session.Settings(), parts.Session.Store(), parts.Loop, fullTextWindow_,
                                        store::LocalNow}),
      commands_(shell::OfflineCommandServices{parts.Session.Settings(), parts.Session.Dialogs(), parts.Session.Store(),
                                              parts.Headlines.List(), parts.Tabs, saver_, parts.Desktop,
                                              parts.Session.DataFolder(), shell::ProcessEnvironment()}),
      media_(shell::MediaServices{parts.Session.Settings(), parts.Update.Media(), parts.Update.HandOver(),
                                  parts.Desktop}) {}

// Closes the offline-copy queue first, then the full-text queue, so that neither starts more work
// as the program ends.
void OfflineAssembly::EmptyQueues() {
  saver_.Close();
  fullText_.Close();
}

}  // namespace app
