// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileTransfer.h"

namespace platform {

// What a place tells of a file, to see whether it changed between two looks.
struct FileStamp {
  bool exists = false;
  int64_t size = -1;      // -1: the place does not tell
  int64_t modified = -1;  // seconds since 1970 (UTC); -1: the place does not tell
  // A local folder's inode and nanoseconds, which tell apart two files written within
  // one second; 0 elsewhere.
  uint64_t identity = 0;

  bool operator==(const FileStamp&) const = default;
};

// The few file operations the transfers are made of, on the files of one place's
// folder, all within the place's deadline. The remote places run every request over one
// connection where the protocol allows. Each operation that can fail returns an empty
// text for success, else what went wrong.
class PlaceFiles {
 public:
  virtual ~PlaceFiles() = default;

  // Empty when the place can be used at all; else why not.
  virtual std::string Problem() const { return {}; }

  // The whole file; kMissing when the folder is there but the file is not. `stamp`
  // describes what was read, as Stamp would.
  virtual TransferResult Read(const std::string& name, FileStamp& stamp) = 0;
  // A new file `name` (which is not there yet), readable by its owner alone where the
  // place has permissions.
  virtual std::string Write(const std::string& name, std::string_view bytes) = 0;
  // Gives `from` the name `to`; whether a file `to` is replaced depends on the place.
  virtual std::string Rename(const std::string& from, const std::string& to) = 0;
  virtual std::string Remove(const std::string& name) = 0;
  // Nothing when the place cannot tell.
  virtual std::optional<FileStamp> Stamp(const std::string& name) = 0;
  // The names of the folder's files; nothing when it cannot be listed.
  virtual std::optional<std::vector<std::string>> List() = 0;

  // Keeps other uploads from replacing `name` until the object goes. A lock that cannot
  // be had within the deadline fails the operation; a place that cannot be locked at all
  // goes without.
  virtual std::string Lock(const std::string& name) = 0;

  // The steps that put an old file back run even after the deadline passed or the
  // operation was given up, each with the place's own time-out.
  virtual void SetRescue(bool rescue) { (void)rescue; }
};

std::unique_ptr<PlaceFiles> OpenRemoteFiles(const TransferPlace& place);
std::unique_ptr<PlaceFiles> OpenFolderFiles(const TransferPlace& place);

}  // namespace platform
