// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Takes elements out of the body of a generated page before it is shown: the markup is
// read the way a browser reads a body (repairing what is broken), every element whose
// name is in `removedTags` (lower case) goes with everything inside it, and the rest is
// written out again. Code page 932 in and out; characters it cannot hold come back as
// character references.
//
// What is written is plain, balanced markup: text and attribute values escaped again,
// comments left out (browsers and the parser disagree about where some of them end),
// attributes with names no browser would read dropped. So no text of the page can turn
// into an element in the browser that was not one here, and a removed element cannot
// come back. Nothing when the parser could not be set up.
//
// Whatever the caller asks, nothing of the body runs as script, and nothing of it reaches
// a file of this computer unless the caller keeps local addresses: every `script` element
// goes but one that carries the caller's nonce, `base` elements go (they would bend every
// relative address of the page), event attributes (`on...`) and `srcdoc` go, and an
// attribute that holds an address (`href`, `src`, `action`, `formaction`, `srcset`, ...) goes
// when the address runs script (IsScriptAddress) or is a local file reference.
struct HtmlCleaning {
  // Elements removed with everything inside them, by their lower-case names.
  std::span<const std::string_view> removedTags;
  // The nonce of the page's own scripts: a script whose `nonce` attribute is exactly this
  // stays (unless "script" is among removedTags). Empty: every script goes.
  std::string_view scriptNonce;
  // Whether "file:" addresses and absolute paths stay in attributes (a page made only of
  // channels that are local files themselves).
  bool keepLocalAddresses = false;
  // The addresses of the program's own folders as the page names them (each ending with
  // "/"): a local address inside one of them stays (the page's own pictures), unless it
  // climbs out with a ".." segment.
  std::span<const std::string_view> ownFolders;
};

std::optional<std::string> CleanHtmlBody(std::string_view cp932Body, const HtmlCleaning& cleaning);

// The same with nothing but the removed elements named.
std::optional<std::string> CleanHtmlBody(std::string_view cp932Body, std::span<const std::string_view> removedTags);

}  // namespace platform
