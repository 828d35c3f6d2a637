// SPDX-License-Identifier: MIT
#include "app/startup/HandOff.h"

#include <filesystem>

#include "fetch/FeedAddress.h"
#include "platform/Ascii.h"
#include "text/Convert.h"

namespace app {
namespace {

// Both prefixes are five characters long. HandOffOfRequest relies on this when it strips either
// one with kFeedRequest.size().
constexpr std::string_view kFeedRequest = "feed ";
constexpr std::string_view kFileRequest = "file ";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Any other character gives -1, which PercentDecoded takes as "not an escape".
  return -1;
}

// "%XX" escapes decoded; a "%" without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // The check i + 2 < size makes sure both digits exist. "%2Fa" becomes "/a", while a "%2" at
    // the end or "%zz" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // For example, '4' and '1' give 4*16+1 = 65, the byte 'A'. i then skips the two digits.
      plain += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// The path of a "file:" address: "file:///path" or "file://localhost/path"; nothing for
// another host or a relative form.
std::optional<std::string> FileUrlPath(std::string_view address) {
  // Callers check the "file:" prefix first, so substr(5) starts right after it.
  std::string_view rest = address.substr(5);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);
  // Removes the nine characters of "localhost" (in any case) and keeps its '/', so the
  // absolute-path check below still applies.
  if (platform::StartsWithAsciiNoCase(rest, "localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  // The query and fragment are cut off before decoding, so an encoded "%3F" stays part of the
  // path.
  const size_t end = rest.find_first_of("?#");
  return PercentDecoded(rest.substr(0, end));
}

bool HasHttpScheme(std::string_view text) {
  return platform::StartsWithAsciiNoCase(text, "http:") || platform::StartsWithAsciiNoCase(text, "https:");
}

// "feeds:" stands for a feed over HTTPS: whatever "feed:" would give, with an explicit
// scheme kept.
std::string SecureFeedAddress(std::string_view argument) {
  std::string_view rest = argument.substr(6);
  std::string_view inner = rest.substr(0, 2) == "//" ? rest.substr(2) : rest;
  std::string address = fetch::NormalizeFeedUrl("feed:" + std::string(rest));
  if (!HasHttpScheme(inner) && platform::StartsWithAsciiNoCase(address, "http://")) {
    address = "https://" + address.substr(7);
  }
  return address;
}

std::optional<HandOff> Checked(HandOff handOff) {
  // An empty address after conversion or normalisation hands nothing over.
  if (handOff.Address.empty()) return std::nullopt;
  return handOff;
}

}  // namespace

std::optional<HandOff> HandOffOfArgument(std::string_view argument, const std::string& workingFolder,
                                         const FileTest& isFile) {
  // An empty argument, or one with an embedded NUL, is rejected before any scheme test.
  if (argument.empty() || argument.find('\0') != std::string_view::npos) return std::nullopt;
  if (platform::StartsWithAsciiNoCase(argument, "feeds:")) {
    return Checked({text::Utf8ToSjis(SecureFeedAddress(argument)), false});
  }
  if (platform::StartsWithAsciiNoCase(argument, "feed:")) {
    // Here the argument is converted to code page 932 before normalising. "feeds:" normalises the
    // UTF-8 text first and converts after.
    return Checked({fetch::NormalizeFeedUrl(text::Utf8ToSjis(argument)), false});
  }
  if (HasHttpScheme(argument)) return Checked({text::Utf8ToSjis(argument), false});
  if (platform::StartsWithAsciiNoCase(argument, "file:")) {
    const std::optional<std::string> path = FileUrlPath(argument);
    // A "file:" address whose file does not exist gives nothing; it is not tried again as a plain
    // path.
    if (!path || !isFile(*path)) return std::nullopt;
    return Checked({text::Utf8ToSjis(*path), true});
  }
  // A plain path: a switch ("/update", "-l") is no file, unless one of that name is
  // really there.
  std::filesystem::path path{std::string(argument)};
  // A relative path joins the working folder. lexically_normal resolves "." and ".." without
  // touching the disk, so "/w" with "../a.xml" gives "/a.xml".
  if (path.is_relative()) path = std::filesystem::path(workingFolder) / path;
  const std::string full = path.lexically_normal().string();
  if (!isFile(full)) return std::nullopt;
  return Checked({text::Utf8ToSjis(full), true});
}

std::string HandOffRequest(const std::optional<HandOff>& handOff) {
  // The empty string stands for a plain "come forward". An address with CR, LF or NUL would split
  // the one-line request, so it is dropped.
  if (!handOff || handOff->Address.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) return {};
  return std::string(handOff->File ? kFileRequest : kFeedRequest) + handOff->Address;
}

std::optional<HandOff> HandOffOfRequest(std::string_view request) {
  const bool file = request.substr(0, kFileRequest.size()) == kFileRequest;
  if (!file && request.substr(0, kFeedRequest.size()) != kFeedRequest) return std::nullopt;
  // Since both prefixes are five characters, one remove_prefix serves "file " and "feed " alike.
  request.remove_prefix(kFeedRequest.size());
  // A bare "feed " or "file " is no hand-off, and neither is text carrying a line end or NUL.
  if (request.empty() || request.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
    return std::nullopt;
  }
  return HandOff{std::string(request), file};
}

HandOffQueue::~HandOffQueue() {
  // Stops a waiting timer so that its callback, which captures `this`, cannot run after the queue
  // is gone.
  if (retry_ != 0) loop_.StopTimer(retry_);
}

void HandOffQueue::Receive(HandOff handOff) {
  pending_.push_back(std::move(handOff));
  TryNext();
}

void HandOffQueue::TryNext() {
  // Returns during Register, where a modal dialog's loop may call Receive again, and while a timer
  // is already waiting. This keeps at most one timer and one dialog at a time.
  if (pending_.empty() || registering_ || retry_ != 0) return;
  if (!hooks_.Ready()) {
    // retry_ is cleared inside the callback before TryNext runs, or TryNext would see its own
    // timer and return at once.
    retry_ = loop_.StartTimer(kRetryMs, platform::TimerKind::kOnce, [this] {
      retry_ = 0;
      TryNext();
    });
    return;
  }
  // The hand-off is taken off the queue before Register. A Receive during the dialog then queues
  // behind it, and Waiting() no longer counts it.
  const HandOff next = std::move(pending_.front());
  pending_.pop_front();
  // The dialog is modal: a hand-off that arrives while it is open waits for it.
  registering_ = true;
  hooks_.ComeForward();
  hooks_.Register(next);
  registering_ = false;
  if (pending_.empty()) return;
  // A zero-delay timer takes the next hand-off from the loop after this call returns, rather than
  // recursing inside it.
  retry_ = loop_.StartTimer(0, platform::TimerKind::kOnce, [this] {
    retry_ = 0;
    TryNext();
  });
}

}  // namespace app
