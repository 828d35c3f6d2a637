// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "app/settings/SettingsDialog.h"

class QWebEngineProfile;
class QWidget;

namespace settings {
struct Settings;
}

// The two small dialogs the settings dialog opens beside its pages, and the engine's side
// of "インターネットオプション".
namespace ui {

// The toolkit's and the web engine's versions, for the program's facts.
std::vector<app::SystemFact> PlatformFacts();

// "システム情報": the facts in a list, with a button that copies them as text.
void ShowSystemFacts(const std::vector<app::SystemFact>& facts, QWidget* parent);

// "インターネットオプション": the engine's options, starting from `current`; the options
// chosen with OK, nothing for Cancel. Its buttons clear the browsing data of `profile` at
// once.
std::optional<app::InternetOptions> EditInternetOptions(const app::InternetOptions& current, QWebEngineProfile* profile,
                                                        QWidget* parent);

// The profile takes the cookie and cache options of the settings.
void ApplyEngineOptions(QWebEngineProfile& profile, const settings::Settings& settings);

}  // namespace ui
