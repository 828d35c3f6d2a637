// SPDX-License-Identifier: MIT
#include "app/registration/CurrentSettingsWeb.h"

#include "fetch/HttpDocumentSource.h"

namespace app {

// A new HTTP source is made for each fetch from settings_ as they are now, so a settings change
// reaches the next fetch.
formats::FetchResult CurrentSettingsWeb::FetchDocument(const formats::FetchRequest& request) {
  fetch::HttpDocumentSource network(fetch::HttpSettings::FromSettings(settings_, fetch::AgentKind::kMain));
  return network.FetchDocument(request);
}

}  // namespace app
