// SPDX-License-Identifier: MIT
#include "platform/FileTransfer.h"

#include <curl/curl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Files.h"

namespace platform {
namespace {

bool InitializeLibrary() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialized;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using CommandList = std::unique_ptr<curl_slist, ListDeleter>;

// Percent-encodes everything but the unreserved characters of RFC 3986.
std::string Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// The folder's path segments, each encoded, joined by "/"; empty for the top folder.
std::string EncodedFolderPath(const std::string& folder) {
  std::string out;
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    if (end > start) {
      if (!out.empty()) out += '/';
      out += Encode(std::string_view(folder).substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

// The folder as an absolute path with a trailing "/".
std::string AbsoluteFolder(const std::string& folder) {
  std::string path = "/" + folder;
  while (path.size() > 1 && path[1] == '/') path.erase(0, 1);
  return WithSlash(path);
}

std::string HostPart(const TransferPlace& place) {
  // A numeric IPv6 address stands in brackets in an address.
  const bool ipv6 = place.host.find(':') != std::string::npos && place.host.front() != '[';
  return (ipv6 ? "[" + place.host + "]" : place.host) + ":" + std::to_string(place.port);
}

// The address of a file of the place. On FTP the folder is absolute ("%2F" is the first
// "/"), so it does not depend on the folder the server logs the user into.
std::string FileUrl(const TransferPlace& place, const std::string& name) {
  const std::string folder = EncodedFolderPath(place.folder);
  if (place.kind == PlaceKind::kSftp) {
    return "sftp://" + HostPart(place) + "/" + (folder.empty() ? "" : folder + "/") + Encode(name);
  }
  return "ftp://" + HostPart(place) + "/%2F" + (folder.empty() ? "" : folder) + "/" + Encode(name);
}

// An SFTP command's argument: quoted, as the library's command parser reads it.
std::string SftpPath(const TransferPlace& place, const std::string& name) {
  return "\"" + AbsoluteFolder(place.folder) + name + "\"";
}

CommandList Commands(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) {
      curl_slist_free_all(list);
      return CommandList();
    }
    list = grown;
  }
  return CommandList(list);
}

struct Sink {
  std::string bytes;
  bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  const size_t length = size * count;
  if (sink.bytes.size() + length > kMaxTransferBytes) {
    sink.tooLarge = true;
    return 0;
  }
  sink.bytes.append(data, length);
  return length;
}

struct Source {
  std::string_view bytes;
  size_t offset = 0;
};

size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
  Source& source = *static_cast<Source*>(user);
  const size_t length = std::min(size * count, source.bytes.size() - source.offset);
  source.bytes.copy(buffer, length, source.offset);
  source.offset += length;
  return length;
}

// A handle for one request to the place, with what every request shares: the address,
// the account, the time limits, passive or active mode, TLS and the host key check.
class Request {
 public:
  Request(const TransferPlace& place, const std::string& url) : place_(place), easy_(curl_easy_init()) {
    error_[0] = '\0';
    if (!easy_ || !InitializeLibrary()) return;
    CURL* easy = easy_.get();
    const long seconds = static_cast<long>(std::max<int64_t>(1, (place.timeoutMs + 999) / 1000));
    bool ok = curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_.data()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp,sftp") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    // The place is reached directly: a proxy of the environment is for the web.
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(place.timeoutMs)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(place.timeoutMs)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USERNAME, place.user.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PASSWORD, place.password.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L) == CURLE_OK;
    ok = ok && (place.kind == PlaceKind::kSftp ? SetUpSftp(easy) : SetUpFtp(easy));
    ready_ = ok;
  }

  CURL* Get() const { return easy_.get(); }
  bool Ready() const { return ready_; }

  // Runs the request; an empty text for success, else what went wrong.
  std::string Perform(CURLcode& code) {
    if (!ready_) {
      code = CURLE_FAILED_INIT;
      return "the network library could not be set up";
    }
    code = curl_easy_perform(easy_.get());
    if (code == CURLE_OK) return {};
    return error_[0] != '\0' ? std::string(error_.data()) : std::string(curl_easy_strerror(code));
  }

 private:
  bool SetUpFtp(CURL* easy) {
    // One "CWD /folder" instead of a step per level: the folder is absolute.
    bool ok = curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FTPPORT, place_.passive ? nullptr : "-") == CURLE_OK;
    long useSsl = CURLUSESSL_NONE;
    if (place_.security == FtpSecurity::kWhenOffered) useSsl = CURLUSESSL_TRY;
    if (place_.security == FtpSecurity::kRequired) useSsl = CURLUSESSL_ALL;
    ok = ok && curl_easy_setopt(easy, CURLOPT_USE_SSL, useSsl) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS)) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!place_.extraCaFile.empty()) {
      ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, place_.extraCaFile.c_str()) == CURLE_OK;
    }
    return ok;
  }

  bool SetUpSftp(CURL* easy) {
    // The server must be known: an SSH host whose key is not in known_hosts is refused.
    const char* home = std::getenv("HOME");
    const std::string ssh = std::string(home != nullptr ? home : "") + "/.ssh/";
    knownHosts_ = ssh + "known_hosts";
    bool ok = curl_easy_setopt(easy, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str()) == CURLE_OK;
    const long types = CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD | CURLSSH_AUTH_AGENT;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES, types) == CURLE_OK;
    // The user's first key of the kinds current servers accept (the library signs RSA
    // keys only with SHA-1, which OpenSSH no longer takes).
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
      if (!FileExists(ssh + name)) continue;
      privateKey_ = ssh + name;
      publicKey_ = privateKey_ + ".pub";
      ok = ok && curl_easy_setopt(easy, CURLOPT_SSH_PRIVATE_KEYFILE, privateKey_.c_str()) == CURLE_OK;
      if (FileExists(publicKey_)) {
        ok = ok && curl_easy_setopt(easy, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey_.c_str()) == CURLE_OK;
      }
      break;
    }
    return ok;
  }

  const TransferPlace& place_;
  Easy easy_;
  std::array<char, CURL_ERROR_SIZE> error_{};
  std::string knownHosts_;
  std::string privateKey_;
  std::string publicKey_;
  bool ready_ = false;
};

TransferResult Failed(std::string cause) {
  TransferResult result;
  result.cause = std::move(cause);
  return result;
}

TransferResult DownloadFromFolder(const TransferPlace& place, const std::string& name) {
  const std::string folder = AbsoluteFolder(place.folder);
  if (!FolderExists(folder)) return Failed("folder not found: " + folder);
  TransferResult result;
  switch (ReadRegularFile(folder + name, kMaxTransferBytes, result.bytes)) {
    case DocumentRead::kOk:
      result.outcome = TransferOutcome::kDone;
      return result;
    case DocumentRead::kMissing:
      result.outcome = TransferOutcome::kMissing;
      return result;
    case DocumentRead::kNotRegular:
      return Failed("not a regular file: " + folder + name);
    case DocumentRead::kTooLarge:
      return Failed("file too large: " + folder + name);
    case DocumentRead::kCannotRead:
      break;
  }
  return Failed("cannot read " + folder + name);
}

TransferResult UploadToFolder(const TransferPlace& place, const std::string& name, std::string_view bytes) {
  const std::string folder = AbsoluteFolder(place.folder);
  if (!FolderExists(folder)) return Failed("folder not found: " + folder);
  // A temporary file beside it, flushed, then renamed over the old one.
  if (!WriteFileDurably(folder + name, bytes, FileAccess::kPrivate)) return Failed("cannot write " + folder + name);
  TransferResult result;
  result.outcome = TransferOutcome::kDone;
  return result;
}

// The file has arrived under its temporary name; the server did not let it take the
// file's name over an existing file. Some servers only rename onto a free name: the old
// file goes first (a reader in that moment finds no file and reads an empty list).
std::string RenameAfterRemoving(const TransferPlace& place, const std::string& temporary, const std::string& name) {
  std::vector<std::string> lines;
  std::string url;
  if (place.kind == PlaceKind::kSftp) {
    lines = {"rm " + SftpPath(place, name), "rename " + SftpPath(place, temporary) + " " + SftpPath(place, name)};
    url = FileUrl(place, "");
  } else {
    lines = {"DELE " + name, "RNFR " + temporary, "RNTO " + name};
    url = FileUrl(place, "");
  }
  Request request(place, url);
  CommandList commands = Commands(lines);
  if (!commands) return "out of memory";
  curl_easy_setopt(request.Get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(request.Get(), CURLOPT_POSTQUOTE, commands.get());
  CURLcode code = CURLE_OK;
  return request.Perform(code);
}

// Whether the place's folder is there. On FTP a missing folder fails the change of folder
// before the file is asked for; SFTP opens the file by its whole path, so the folder is
// listed to tell a missing file from a missing folder.
bool FolderReachable(const TransferPlace& place) {
  if (place.kind != PlaceKind::kSftp) return true;
  Request request(place, FileUrl(place, ""));
  Sink listing;
  curl_easy_setopt(request.Get(), CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(request.Get(), CURLOPT_WRITEDATA, &listing);
  CURLcode code = CURLE_OK;
  request.Perform(code);
  return code == CURLE_OK;
}

}  // namespace

void PauseBetweenAttempts(int64_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string TemporaryUploadName(const std::string& name) {
  std::array<unsigned char, 6> random{};
  if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
    // Without the system's random source the time and the process keep names apart.
    const auto mix = static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(::getpid()) << 20);
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<unsigned char>(mix >> (8 * i));
  }
  std::string suffix;
  for (const unsigned char byte : random) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    suffix += hex;
  }
  return name + "." + suffix + ".tmp";
}

TransferResult DownloadFile(const TransferPlace& place, const std::string& name) {
  if (place.kind == PlaceKind::kFolder) return DownloadFromFolder(place, name);
  Request request(place, FileUrl(place, name));
  Sink sink;
  curl_easy_setopt(request.Get(), CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(request.Get(), CURLOPT_WRITEDATA, &sink);
  CURLcode code = CURLE_OK;
  std::string cause = request.Perform(code);
  TransferResult result;
  if (code == CURLE_OK) {
    result.outcome = TransferOutcome::kDone;
    result.bytes = std::move(sink.bytes);
  } else if (code == CURLE_REMOTE_FILE_NOT_FOUND && FolderReachable(place)) {
    // The folder is there: there is no file yet.
    result.outcome = TransferOutcome::kMissing;
  } else {
    result.cause = sink.tooLarge ? "file too large" : std::move(cause);
  }
  return result;
}

TransferResult UploadFile(const TransferPlace& place, const std::string& name, std::string_view bytes) {
  if (place.kind == PlaceKind::kFolder) return UploadToFolder(place, name, bytes);
  const std::string temporary = TemporaryUploadName(name);
  Request request(place, FileUrl(place, temporary));
  std::vector<std::string> after;
  if (place.kind == PlaceKind::kSftp) {
    after = {"*chmod 600 " + SftpPath(place, temporary),
             "rename " + SftpPath(place, temporary) + " " + SftpPath(place, name)};
  } else {
    // "*": the server may not know SITE CHMOD; the upload goes on without it.
    after = {"*SITE CHMOD 700 " + temporary, "RNFR " + temporary, "RNTO " + name};
  }
  CommandList commands = Commands(after);
  if (!commands) return Failed("out of memory");
  Source source{bytes};
  curl_easy_setopt(request.Get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(request.Get(), CURLOPT_READFUNCTION, OnRead);
  curl_easy_setopt(request.Get(), CURLOPT_READDATA, &source);
  curl_easy_setopt(request.Get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  curl_easy_setopt(request.Get(), CURLOPT_POSTQUOTE, commands.get());
  CURLcode code = CURLE_OK;
  std::string cause = request.Perform(code);
  if (code == CURLE_QUOTE_ERROR) {
    // Everything arrived; only the rename failed.
    cause = RenameAfterRemoving(place, temporary, name);
    if (cause.empty()) code = CURLE_OK;
  }
  TransferResult result;
  if (code == CURLE_OK) {
    result.outcome = TransferOutcome::kDone;
  } else {
    result.cause = std::move(cause);
  }
  return result;
}

}  // namespace platform
