// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace formats {

// A text a document parser hands out (UTF-8: an XML text or attribute value, a JSON
// string) as the program keeps it: code page 932 through the look-alike repair table,
// decimal character references for what code page 932 lacks, then the character filter
// (control characters dropped). Every reader of documents converts its texts here, so
// that the same characters come out alike whatever the format.
std::string DocumentText(std::string_view utf8);

}  // namespace formats
