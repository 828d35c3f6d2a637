// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The scheme of an address read the way a browser reads it, for the decisions about
// addresses that came from outside (a feed, a page): which of them may run script, which
// reach the files of this computer. Works on code page 932 and UTF-8 alike: a scheme is
// ASCII, and reading stops at the first byte that cannot be part of one.
namespace platform {

// The scheme in lower case, without its colon: blanks and control characters in front are
// passed over and tabs and line breaks anywhere ignored, as a browser does
// ("  Java\tScript:x" is "javascript"). Empty when the address has no scheme (a relative
// address, a path).
std::string AddressScheme(std::string_view address);

// Whether opening or embedding the address runs script or shows a document made by the
// address itself: "javascript:", "vbscript:", and every "data:" address but a picture
// (an SVG picture can carry script when it is shown as a page, so it counts too).
bool IsScriptAddress(std::string_view address);

// Whether the address reaches the files of this computer: a "file:" address, or an
// absolute path without a scheme (which a browser's address box reads as a file).
bool IsLocalFileReference(std::string_view address);

}  // namespace platform
