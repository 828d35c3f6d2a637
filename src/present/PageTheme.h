// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace present {

// The theme (ThemeName) whose headline pages are dark as well as the window.
inline constexpr std::string_view kDarkTheme = "Dark";

// Whether pages follow a dark theme: ThemeName "Dark", letter case aside.
bool DarkPages(std::string_view themeName);

// The style rules that follow a style's own sheet on every headline page: for a dark theme
// the page is shown with its lightness turned over (pictures and videos keep their own
// colours), so that every style, built-in or the user's, reads as light text on a dark
// ground; nothing for the other themes.
std::string PageThemeSheet(std::string_view themeName);

}  // namespace present
