// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/HttpTransport.h"
#include "store/TSiteRecord.h"

// Where feed processing gets a document when nobody handed one over: an address is read
// either from the network or, when it names a local file, from the disk. The network
// source is supplied by the fetch layer; the local one is here.
namespace formats {

// One fetch.
struct FetchRequest {
  std::string address;
  std::string lastModified;   // sent as If-Modified-Since when not empty
  std::string authorization;  // "user:password" for Basic authorization; empty = none
  std::string etag;           // sent as If-None-Match when not empty
};

// What a fetch gave.
struct FetchResult {
  enum class Status {
    kDocument,     // `bytes` hold the document
    kNotModified,  // the server has nothing new (or a page gave nothing to read)
    kFailed,       // `message` says why (code page 932); empty for a silent failure
  };
  Status status = Status::kFailed;
  std::string bytes;
  std::string lastModified;  // the server's value after a document; the request's after "not modified"
  std::string etag;          // the same for the entity tag (ETag)
  std::string message;
  // What happened, for the line under the message of a report ("404 Not Found", "size
  // limit 64 MiB exceeded"); empty when there is nothing more to say.
  std::string cause;
  int httpStatus = 0;  // 0 for local files

  static FetchResult Document(std::string bytes, std::string lastModified = {}, std::string etag = {}) {
    FetchResult result;
    result.status = Status::kDocument;
    result.bytes = std::move(bytes);
    result.lastModified = std::move(lastModified);
    result.etag = std::move(etag);
    return result;
  }
  static FetchResult NotModified(std::string lastModified = {}, std::string etag = {}) {
    FetchResult result;
    result.status = Status::kNotModified;
    result.lastModified = std::move(lastModified);
    result.etag = std::move(etag);
    return result;
  }
  static FetchResult Failed(std::string message = {}, std::string cause = {}) {
    FetchResult result;
    result.message = std::move(message);
    result.cause = std::move(cause);
    return result;
  }
};

// The synchronous document source.
class DocumentSource {
 public:
  virtual ~DocumentSource() = default;
  virtual FetchResult FetchDocument(const FetchRequest& request) = 0;
};

// Whether an address names a local file: it has no scheme ("xxx://") or begins with
// "file:". Every part of the program that must tell the two apart asks here.
bool IsLocalFileAddress(std::string_view address);

// Whether a channel is read from a local file: its feed address (rdfurl) is a "file:"
// address or a path. Addresses of other schemes (the program's own "varnholt:") are not.
bool IsLocalChannelFeed(std::string_view channelFeed);

// Whether an address a feed gave (an item's link, comments or enclosure, the channel's
// link or picture), made absolute, may be opened, shown, saved or handed to a program.
// A feed never sends the program to a file of this computer: a local file reference
// ("file:", an absolute path) is refused unless the channel itself is read from a local
// file (IsLocalChannelFeed of `channelFeed`, its rdfurl), whose links may well be local too. An
// address that runs script ("javascript:", "vbscript:", a "data:" page) is refused from
// every channel. Every part of the program that opens such an address asks here.
bool MayOpenFeedAddress(std::string_view address, std::string_view channelFeed);

// The same for an address of an item, by the channel that holds it (none: a channel from
// the web).
bool MayOpenItemAddress(const store::TSiteRecord& item, std::string_view address);

// The native path (UTF-8) of a local file address: "file:" forms lose their prefix (and
// an empty or "localhost" host) and their %XX escapes; the text is converted from code
// page 932.
std::string LocalFilePath(std::string_view address);

// The longest local document that is read: the same ceiling as the body of an answer, so
// that a local channel can no more exhaust memory than a server can.
inline constexpr size_t kMaxLocalDocumentBytes = platform::kDefaultMaxBodyBytes;

// The lines that say why a document was refused.
std::string SizeLimitCause(size_t limitBytes);  // "size limit 64 MiB exceeded"
std::string NotRegularFileCause();              // "not a regular file"

// Reads the local document at a native path: a regular file of at most
// kMaxLocalDocumentBytes. A missing or unreadable file is a silent failure, as a fetch that
// found nothing; a device, a pipe or a folder, and a file over the ceiling, fail with their
// cause and are never read.
FetchResult ReadLocalDocument(const std::string& path);

// Reads local file addresses through ReadLocalDocument; last-modified dates and entity
// tags play no part.
class LocalFileSource : public DocumentSource {
 public:
  FetchResult FetchDocument(const FetchRequest& request) override;
};

// A web address with the user name and password it carried ("http://user:pass@host/")
// taken out, both decoded from their %XX escapes.
struct AddressCredentials {
  std::string address;  // the address without them
  std::string user;
  std::string password;
  bool found = false;  // the address carried a user part (perhaps an empty one)
};

// Splits the user part off a "scheme://" address; any other text is returned as it is.
AddressCredentials SplitAddressCredentials(std::string_view address);

// The address without a user part: what may be shown, logged or exported.
std::string WithoutCredentials(std::string_view address);

}  // namespace formats
