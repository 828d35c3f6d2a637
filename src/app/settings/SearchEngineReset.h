// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace app {

// The custom lists file plover.cst with its search-engine list emptied and the selected
// engine back at the first entry, so that the built-in search engines (with the overrides
// of plover.query) are in force again: the other sections, the link buttons and the
// search history among them, are kept as they are, comments included.
std::string WithBuiltInSearchEngines(std::string_view customLists);

// What the start after an update does when the user wants the latest search engines:
// rewrites plover.cst in the data folder that way. Without the file the built-in list is in
// force already. False when the file could not be read or written; it is then unchanged.
bool ResetSearchEngineList(const std::string& dataFolder);

}  // namespace app
