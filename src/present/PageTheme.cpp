// SPDX-License-Identifier: MIT
#include "present/PageTheme.h"

#include "platform/Ascii.h"

namespace present {

bool DarkPages(std::string_view themeName) {
  return platform::EqualsAsciiNoCase(themeName, kDarkTheme);
}

std::string PageThemeSheet(std::string_view themeName) {
  if (!DarkPages(themeName)) return std::string();
  // The page is drawn over white, so that a style without a background turns dark too;
  // the inversion is turned back for what carries its own colours.
  return "\r\nhtml { background: #ffffff; filter: invert(90%) hue-rotate(180deg) }\r\n"
         "img, video, picture, canvas, svg, iframe, object, embed { filter: invert(100%) hue-rotate(180deg) }\r\n";
}

}  // namespace present
