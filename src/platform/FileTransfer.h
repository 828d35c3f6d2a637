// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Whole-file transfers to and from a place that several computers share: a folder on an
// FTP server (with or without TLS), a folder reached over SSH (SFTP), or a local folder
// that a file-sync tool keeps in step between computers. One transfer is one connection;
// nothing stays open between calls. An upload never leaves a half-written file under the
// file's name, and never takes the old file away before the new one is whole beside it: the
// bytes go to a temporary name, which then takes the name. Temporary files that an upload
// cut short left behind are removed by a later transfer once they are an hour old.
namespace platform {

using TransferClock = std::chrono::steady_clock;

enum class PlaceKind {
  kFtp,     // ftp:// with the security below
  kSftp,    // sftp:// (the host must be in the user's ~/.ssh/known_hosts)
  kFolder,  // a folder of this computer
};

// Whether an FTP connection asks for TLS (AUTH TLS on the control connection, then
// protected data connections).
enum class FtpSecurity {
  kNone,         // plain FTP: the password travels in the clear
  kWhenOffered,  // TLS when the server answers AUTH TLS; plain FTP otherwise
  kRequired,     // TLS or no connection
};

struct TransferPlace {
  PlaceKind kind = PlaceKind::kFtp;
  std::string host;    // kFtp, kSftp
  int port = 21;       // kFtp, kSftp
  std::string folder;  // absolute, "/"-separated ("/" for the top); the file lives in it
  std::string user;    // empty: anonymous FTP, or the SSH user of the system for SFTP
  std::string password;
  bool passive = true;  // kFtp: the client opens the data connections
  FtpSecurity security = FtpSecurity::kWhenOffered;
  int64_t timeoutMs = 10000;  // connecting, and the longest silence of the server
  // Every request of an operation ends by this time, however slowly the server answers
  // (see StartDeadline); no limit unless set.
  TransferClock::time_point deadline = TransferClock::time_point::max();
  int64_t totalTimeoutMs = 0;  // what the caller allowed in all, for the message
  // Set by another thread to give the operation up: it ends within about a tenth of a
  // second, except for the steps that put an old file back in place.
  const std::atomic<bool>* abort = nullptr;
  // Certificates of servers are checked against the system's store; a file of further
  // trusted certificates (PEM) may be named here.
  std::string extraCaFile;
};

enum class TransferOutcome {
  kDone,
  kMissing,  // a download found no file of that name (the folder exists)
  kFailed,   // no connection, refused login, missing folder, broken transfer...
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::kFailed;
  std::string bytes;  // a download's content
  std::string cause;  // what went wrong, in the network library's words (English)
};

// The largest file a download accepts.
inline constexpr size_t kMaxTransferBytes = size_t{32} * 1024 * 1024;

// Gives every later operation on the place `totalTimeoutMs` from now, all its requests
// together; an operation that runs out fails with DeadlineCause.
void StartDeadline(TransferPlace& place, int64_t totalTimeoutMs);
bool DeadlinePassed(const TransferPlace& place);
// "time limit 60 s exceeded"
std::string DeadlineCause(int64_t totalTimeoutMs);

// Reads the file `name` of the place's folder. While an upload has moved the old file
// aside (on a server that renames only onto a free name) and not yet put the new one in
// its place, the file aside is read.
TransferResult DownloadFile(const TransferPlace& place, const std::string& name);

// Writes `bytes` as the file `name` of the place's folder: first under a temporary name,
// which then takes the file's name. Where the server renames only onto a free name, the
// old file is first renamed aside and is put back when the new one cannot take its
// place, so the place always holds a whole file under the name (or, for that moment,
// aside). Before it takes the name the file is made readable by its owner alone where the
// place has permissions (SITE CHMOD on the FTP servers that know it).
TransferResult UploadFile(const TransferPlace& place, const std::string& name, std::string_view bytes);

// What ReplaceFile writes in place of a file.
struct Replacement {
  bool replace = false;  // false: the file stays as it is, and `cause` says why
  std::string bytes;
  std::string cause;
};

// Makes the new content of a file from its current one (`current.outcome` is kDone or
// kMissing). It may be called again when the file changed before its replacement could
// take the name.
using ReplacementMaker = std::function<Replacement(const TransferResult& current)>;

// Reads the file `name`, asks `make` for its new content and writes that as UploadFile
// does, unless the file changed in the meantime: then it starts again from the read, so
// what another computer wrote a moment before is never replaced unseen. A local folder
// is locked against the other programs of this computer for the whole exchange.
TransferResult ReplaceFile(const TransferPlace& place, const std::string& name, const ReplacementMaker& make);

// Waits between two attempts of a transfer (the caller's thread sleeps).
void PauseBetweenAttempts(int64_t milliseconds);

// The temporary name an upload of `name` uses first: unique for each upload, so that two
// computers uploading at the same moment never write into the same file.
std::string TemporaryUploadName(const std::string& name);

// The program's own temporary files beside `name`.
enum class TemporaryKind {
  kNone,    // not one of them
  kUpload,  // an upload's new file: TemporaryUploadName
  kAside,   // an old file renamed aside for a moment: "<name>.<12 hex digits>.old"
  kLocal,   // a local folder's temporary file of earlier versions: ".<name>.tmp-XXXXXX"
};
TemporaryKind TemporaryKindOf(const std::string& name, const std::string& entry);

// How old one of those files must be before a transfer removes it: an upload that was
// cut short never finishes later.
inline constexpr int64_t kStaleTemporarySeconds = 3600;

}  // namespace platform
