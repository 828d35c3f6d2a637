// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whole-file transfers to and from a place that several computers share: a folder on an
// FTP server (with or without TLS), a folder reached over SSH (SFTP), or a local folder
// that a file-sync tool keeps in step between computers. One transfer is one connection;
// nothing stays open between calls. An upload never leaves a half-written file under the
// file's name: the bytes go to a temporary name beside it, which then takes the name.
namespace platform {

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

// Reads the file `name` of the place's folder.
TransferResult DownloadFile(const TransferPlace& place, const std::string& name);

// Writes `bytes` as the file `name` of the place's folder: first under a temporary name,
// which then takes the file's name (replacing the old file in one step where the server
// can). Before it takes the name the file is made readable by its owner alone where the
// place has permissions (SITE CHMOD on the FTP servers that know it).
TransferResult UploadFile(const TransferPlace& place, const std::string& name, std::string_view bytes);

// Waits between two attempts of a transfer (the caller's thread sleeps).
void PauseBetweenAttempts(int64_t milliseconds);

// The temporary name an upload of `name` uses first: unique for each upload, so that two
// computers uploading at the same moment never write into the same file.
std::string TemporaryUploadName(const std::string& name);

}  // namespace platform
