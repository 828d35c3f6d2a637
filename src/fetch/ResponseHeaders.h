// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a server's answer says about the next request for the same document: the entity
// tag to send back, how long the document stays fresh (Cache-Control), and how long to
// wait after the server refused to serve (Retry-After). Every reader takes the raw header
// block as the transport received it (status line, field lines, empty line) and never
// fails: a value that cannot be read counts as no value at all.
namespace fetch {

// The longest a document counts as fresh, whatever the server says: a day.
inline constexpr int64_t kMaxFreshSeconds = 86'400;
// The longest a server may have a channel wait: a week. A hostile or broken server must
// not silence a channel for ever.
inline constexpr int64_t kMaxRetryAfterSeconds = 7 * 86'400;
// A longer entity tag is no real one; it is not kept.
inline constexpr size_t kMaxETagBytes = 1024;

// The values of every field line called `name` (in any case), in the order of the block,
// each trimmed of blanks and tabs. The status line is never a field line, and a line with
// a blank before its colon names no field.
std::vector<std::string_view> HeaderFieldValues(std::string_view rawHeaders, std::string_view name);

// The value of the first ETag line, exactly as the server sent it (a weak W/"..." tag
// included) but for the blanks around it. Empty when there is none, when the value is
// longer than kMaxETagBytes, or when it holds a byte that is not printable ASCII: such a
// value could neither be stored faithfully nor sent back safely.
std::string ExtractETag(std::string_view rawHeaders);

// An HTTP date in any of its three forms, "Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT" (years 70 to 99 are the 1900s, the others the 2000s) and
// "Sun Nov  6 08:49:37 1994", as seconds since 1970-01-01 UTC. Names of days and months in
// any case; nothing else is read (no other zone, no missing field, no impossible date).
std::optional<int64_t> ParseHttpDate(std::string_view text);

// How many seconds the document of this answer stays fresh by its Cache-Control lines:
// max-age (its first occurrence; a quoted number too) less the Age the answer already has,
// at most kMaxFreshSeconds. 0 when there is no max-age or it cannot be read, and for
// no-cache and no-store, which ask for every copy to be checked with the server.
int64_t FreshSeconds(std::string_view rawHeaders);

// How many seconds the server asks the client to wait, by the first Retry-After line:
// either a number of seconds, or an HTTP date less the time of the answer (its Date line,
// or `nowSeconds`, seconds since 1970, when it has none or an unreadable one), so that a
// server whose clock is off still gets the wait it meant. At most kMaxRetryAfterSeconds; 0
// for a date that has passed; no value when there is no Retry-After line or it holds
// anything else.
std::optional<int64_t> RetryAfterSeconds(std::string_view rawHeaders, int64_t nowSeconds);

}  // namespace fetch
