// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// How far into an HTML text an XML declaration is looked for, in bytes.
inline constexpr size_t kXmlDeclarationReach = 255;

// The address as the "saved from url" mark writes it: every byte outside the printable
// ASCII range, and the blank, as %XX, so that the mark is the same text whatever the
// page's character set is and nothing in the address can end the comment early.
std::string MarkedAddress(std::string_view address);

// The mark of where a saved page came from: "<!-- saved from url=(" + the length of the
// marked address as four digits (its last four when longer) + ")" + the address + " -->"
// and CR LF.
std::string SavedFromComment(std::string_view address);

// The HTML text of a saved page as it is stored: an XML declaration ("<?xml" to "?>",
// both starting within the first 255 bytes) is removed, and the text starts with the
// "saved from url" mark instead.
std::string MarkHtmlBody(std::string_view body, std::string_view address);

// The web archive (MIME HTML) as the browser engine composed it, with its HTML part
// marked by MarkHtmlBody and put back in the transfer encoding it had. The other parts
// stay byte for byte. An archive without an HTML part is kept as it is, and so is an
// HTML part in UTF-16 or UTF-32, where an ASCII mark would break the text. Nothing when
// the bytes are no MIME message at all.
std::optional<std::string> MarkWebArchive(std::string_view archive, std::string_view address);

}  // namespace shell
