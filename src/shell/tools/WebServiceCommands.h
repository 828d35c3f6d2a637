// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "settings/Settings.h"
#include "settings/ToolRecord.h"

namespace shell {

// The built-in commands that hand the article the user is looking at to services outside:
// bookmarking at two services, sending it by mail, and subscribing a page's feed at
// Bloglines. Each is a tool record run by the tool runner like a link button.
enum class WebService { kHatenaBookmark, kDelicious, kMail, kBloglinesSubscribe };

// The record of a command. The bookmarking services' addresses and the second one's name
// come from the settings (HatenabookAddress, DeliciousAddress, DeliciousName). Mail goes
// to the desktop's mail program through xdg-email, which encodes subject and body itself.
settings::ToolRecord WebServiceRecord(WebService service, const settings::Settings& settings);

// The menu caption of a command (with its access key).
std::string WebServiceCaption(WebService service, const settings::Settings& settings);

// Which commands the menus show and whether "機能(&N)" enables them (its "&Bloglines"
// submenu follows the synchronisation panel's buttons).
struct WebServiceMenuState {
  bool hatenaVisible = true;
  bool deliciousVisible = true;
  bool enabled = false;  // the three commands of "機能(&N)"
};

// The state of "機能(&N)" when it opens: the bookmark commands as the settings say; the
// three commands enabled in standard or list mode with a headline selected, or outside
// list mode with an address in the address box. The option menu of a headline page uses
// the same visibility and always enables its commands.
WebServiceMenuState WebServiceMenuStateFor(const settings::Settings& settings, bool headlineSelected,
                                           const std::string& addressBoxText);

// The address of the Bloglines service, whose subscribe page takes a feed address.
inline constexpr const char* kBloglinesAddress = "http://www.bloglines.com/";

}  // namespace shell
