// SPDX-License-Identifier: MIT
// The files of a folder on an FTP server (with or without TLS) or an SSH server (SFTP),
// through libcurl. All requests of one operation go through one multi handle, so they
// share its connection, and the handle is driven in short steps so that the abort flag
// and the deadline are looked at every tenth of a second.
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/Files.h"
#include "platform/private/PlaceFiles.h"

namespace platform {
namespace {

// The longest wait for the network library between two looks at a transfer. The library
// does not always wake the wait when an FTP data connection it opened after EPSV is ready,
// so a long wait here was paid once per data connection (a tenth of a second each).
constexpr int kPollMs = 10;
// How far apart the library's clock and ours may be when a transfer times out at its
// deadline.
constexpr int kClockSlackMs = 100;
// How often a wait for another upload's lock looks again, and how long it waits for a
// lock without a deadline before it takes it away.
constexpr int64_t kLockPollMs = 200;
constexpr int64_t kLockPatienceMs = 30000;

bool InitializeLibrary() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialized;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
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

// The address of a file of the place (the folder itself for an empty name). On FTP the
// folder is absolute ("%2F" is the first "/"), so it does not depend on the folder the
// server logs the user into.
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

// What a request without a body of interest receives (FTP's answers to MDTM and SIZE are
// handed on as header lines) goes nowhere.
size_t Discard(char*, size_t size, size_t count, void*) {
  return size * count;
}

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
// the account, the time-outs, passive or active mode, TLS and the host key check.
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
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, Discard) == CURLE_OK;
    ok = ok && (place.kind == PlaceKind::kSftp ? SetUpSftp(easy) : SetUpFtp(easy));
    ready_ = ok;
  }

  CURL* Get() const { return easy_.get(); }
  bool Ready() const { return ready_; }
  // What the library said about the latest failure, or its text for `code`.
  std::string Error(CURLcode code) const {
    return error_[0] != '\0' ? std::string(error_.data()) : std::string(curl_easy_strerror(code));
  }

  // Commands run after the request (FTP: in the place's folder).
  bool After(const std::vector<std::string>& lines) {
    commands_ = Commands(lines);
    return commands_ && curl_easy_setopt(easy_.get(), CURLOPT_POSTQUOTE, commands_.get()) == CURLE_OK;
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
  CommandList commands_;
  std::string knownHosts_;
  std::string privateKey_;
  std::string publicKey_;
  bool ready_ = false;
};

class RemoteFiles : public PlaceFiles {
 public:
  explicit RemoteFiles(const TransferPlace& place) : place_(place), multi_(curl_multi_init()) {}
  RemoteFiles(const RemoteFiles&) = delete;
  RemoteFiles& operator=(const RemoteFiles&) = delete;
  ~RemoteFiles() override {
    if (lockName_.empty()) return;
    // The lock goes even after the deadline or a give-up: others wait for it.
    rescue_ = true;
    RemoveFolder(lockName_);
  }

  std::string Problem() const override {
    return multi_ && InitializeLibrary() ? std::string() : "the network library could not be set up";
  }

  TransferResult Read(const std::string& name, FileStamp& stamp) override {
    Request request(place_, FileUrl(place_, name));
    Sink sink;
    curl_easy_setopt(request.Get(), CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(request.Get(), CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(request.Get(), CURLOPT_FILETIME, 1L);
    CURLcode code = CURLE_OK;
    std::string cause = Perform(request, code);
    TransferResult result;
    stamp = FileStamp();
    if (code == CURLE_OK) {
      result.outcome = TransferOutcome::kDone;
      stamp.exists = true;
      stamp.modified = FileTime(request);
      // An SFTP stamp has no size (see Stamp), so neither has what was read.
      if (place_.kind == PlaceKind::kFtp) stamp.size = static_cast<int64_t>(sink.bytes.size());
      result.bytes = std::move(sink.bytes);
    } else if (code == CURLE_REMOTE_FILE_NOT_FOUND && FolderReachable()) {
      // The folder is there: there is no file yet.
      result.outcome = TransferOutcome::kMissing;
    } else {
      result.cause = sink.tooLarge ? "file too large" : std::move(cause);
    }
    return result;
  }

  std::string Write(const std::string& name, std::string_view bytes) override {
    Request request(place_, FileUrl(place_, name));
    // "*": the server may not know SITE CHMOD; the upload goes on without it.
    if (!request.After(
            {place_.kind == PlaceKind::kSftp ? "*chmod 600 " + SftpPath(place_, name) : "*SITE CHMOD 700 " + name})) {
      return "out of memory";
    }
    Source source{bytes};
    curl_easy_setopt(request.Get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(request.Get(), CURLOPT_READFUNCTION, OnRead);
    curl_easy_setopt(request.Get(), CURLOPT_READDATA, &source);
    curl_easy_setopt(request.Get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    CURLcode code = CURLE_OK;
    return Perform(request, code);
  }

  std::string Rename(const std::string& from, const std::string& to) override {
    if (place_.kind == PlaceKind::kSftp)
      return Command({"rename " + SftpPath(place_, from) + " " + SftpPath(place_, to)});
    return Command({"RNFR " + from, "RNTO " + to});
  }

  std::string Remove(const std::string& name) override {
    return Command({place_.kind == PlaceKind::kSftp ? "rm " + SftpPath(place_, name) : "DELE " + name});
  }

  std::optional<FileStamp> Stamp(const std::string& name) override {
    // FTP asks MDTM and SIZE; SFTP looks at the file's time alone, and a file without one
    // is not there.
    Request request(place_, FileUrl(place_, name));
    curl_easy_setopt(request.Get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(request.Get(), CURLOPT_FILETIME, 1L);
    CURLcode code = CURLE_OK;
    Perform(request, code);
    FileStamp stamp;
    if (code == CURLE_REMOTE_FILE_NOT_FOUND) return stamp;
    if (code != CURLE_OK) return std::nullopt;
    stamp.modified = FileTime(request);
    if (place_.kind == PlaceKind::kSftp) {
      stamp.exists = stamp.modified >= 0;
      return stamp;
    }
    stamp.exists = true;
    curl_off_t size = -1;
    if (curl_easy_getinfo(request.Get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) == CURLE_OK) stamp.size = size;
    return stamp;
  }

  std::optional<std::vector<std::string>> List() override {
    Request request(place_, FileUrl(place_, ""));
    Sink listing;
    curl_easy_setopt(request.Get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(request.Get(), CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(request.Get(), CURLOPT_WRITEDATA, &listing);
    CURLcode code = CURLE_OK;
    Perform(request, code);
    if (code != CURLE_OK) return std::nullopt;
    std::vector<std::string> names;
    size_t start = 0;
    while (start < listing.bytes.size()) {
      size_t end = listing.bytes.find('\n', start);
      if (end == std::string::npos) end = listing.bytes.size();
      std::string line = listing.bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Some FTP servers name each file with the folder in front.
      const size_t slash = line.rfind('/');
      if (slash != std::string::npos) line.erase(0, slash + 1);
      if (!line.empty() && line != "." && line != "..") names.push_back(std::move(line));
      start = end + 1;
    }
    return names;
  }

  void SetRescue(bool rescue) override { rescue_ = rescue; }

  // The lock is a folder beside the file, since making a folder is the one step every
  // server does for one client only. A lock that stays longer than half the transfer's
  // time (a program killed while it held it) is taken away.
  std::string Lock(const std::string& name) override {
    const std::string lock = name + ".lock";
    const TransferClock::time_point firstSeen = TransferClock::now();
    const int64_t patienceMs =
        place_.deadline == TransferClock::time_point::max() ? kLockPatienceMs : place_.totalTimeoutMs / 2;
    bool takenAway = false;
    for (;;) {
      const std::string refused = MakeFolder(lock);
      if (refused.empty()) {
        lockName_ = lock;
        return {};
      }
      const std::optional<std::vector<std::string>> entries = List();
      if (!entries) return refused;
      // No lock there, and none can be made: the server does not let this account make
      // folders, and the upload goes on without.
      if (std::find(entries->begin(), entries->end(), lock) == entries->end()) return {};
      if (!takenAway && TransferClock::now() - firstSeen >= std::chrono::milliseconds(patienceMs)) {
        takenAway = true;
        if (std::string stuck = RemoveFolder(lock); !stuck.empty()) return stuck;
        continue;
      }
      if (Aborted()) return "transfer given up";
      if (DeadlinePassed(place_)) return DeadlineCause(place_.totalTimeoutMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMs));
    }
  }

 private:
  // Runs the request to its end, the deadline or the abort; an empty text for success,
  // else what went wrong.
  std::string Perform(Request& request, CURLcode& code) {
    code = CURLE_FAILED_INIT;
    if (!multi_ || !request.Ready()) return "the network library could not be set up";
    int64_t limitMs = place_.timeoutMs * 3;
    bool untilDeadline = false;
    if (!rescue_) {
      if (Aborted()) {
        code = CURLE_ABORTED_BY_CALLBACK;
        return "transfer given up";
      }
      if (place_.deadline != TransferClock::time_point::max()) {
        limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(place_.deadline - TransferClock::now()).count();
        if (limitMs <= 0) {
          code = CURLE_OPERATION_TIMEDOUT;
          return DeadlineCause(place_.totalTimeoutMs);
        }
        untilDeadline = true;
      } else {
        limitMs = 0;
      }
    }
    curl_easy_setopt(request.Get(), CURLOPT_TIMEOUT_MS, static_cast<long>(limitMs));
    if (curl_multi_add_handle(multi_.get(), request.Get()) != CURLM_OK)
      return "the network library could not be set up";
    code = Drive(request);
    curl_multi_remove_handle(multi_.get(), request.Get());
    if (code == CURLE_OK) return {};
    if (code == CURLE_ABORTED_BY_CALLBACK) return "transfer given up";
    // The library's clock and ours differ by a little: a time-out this close to the
    // deadline is the deadline's.
    if (code == CURLE_OPERATION_TIMEDOUT && untilDeadline &&
        TransferClock::now() + std::chrono::milliseconds(kClockSlackMs) >= place_.deadline) {
      return DeadlineCause(place_.totalTimeoutMs);
    }
    return request.Error(code);
  }

  CURLcode Drive(const Request& request) {
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) return CURLE_FAILED_INIT;
      if (running == 0) break;
      if (!rescue_ && Aborted()) return CURLE_ABORTED_BY_CALLBACK;
      curl_multi_poll(multi_.get(), nullptr, 0, kPollMs, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == request.Get()) return message->data.result;
    }
    return CURLE_FAILED_INIT;
  }

  std::string MakeFolder(const std::string& name) {
    return Command({place_.kind == PlaceKind::kSftp ? "mkdir " + SftpPath(place_, name) : "MKD " + name});
  }

  std::string RemoveFolder(const std::string& name) {
    return Command({place_.kind == PlaceKind::kSftp ? "rmdir " + SftpPath(place_, name) : "RMD " + name});
  }

  // Runs `lines` in the place's folder without a transfer.
  std::string Command(const std::vector<std::string>& lines) {
    Request request(place_, FileUrl(place_, ""));
    if (!request.After(lines)) return "out of memory";
    curl_easy_setopt(request.Get(), CURLOPT_NOBODY, 1L);
    CURLcode code = CURLE_OK;
    return Perform(request, code);
  }

  // Whether the place's folder is there. On FTP a missing folder fails the change of
  // folder before the file is asked for; SFTP opens the file by its whole path, so the
  // folder is listed to tell a missing file from a missing folder.
  bool FolderReachable() {
    if (place_.kind != PlaceKind::kSftp) return true;
    return List().has_value();
  }

  static int64_t FileTime(const Request& request) {
    curl_off_t time = -1;
    if (curl_easy_getinfo(request.Get(), CURLINFO_FILETIME_T, &time) != CURLE_OK) return -1;
    return time;
  }

  bool Aborted() const { return place_.abort != nullptr && place_.abort->load(); }

  const TransferPlace& place_;
  Multi multi_;
  bool rescue_ = false;
  std::string lockName_;  // the lock this operation holds
};

}  // namespace

std::unique_ptr<PlaceFiles> OpenRemoteFiles(const TransferPlace& place) {
  return std::make_unique<RemoteFiles>(place);
}

}  // namespace platform
