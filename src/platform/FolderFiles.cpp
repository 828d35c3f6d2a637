// SPDX-License-Identifier: MIT
// The files of a folder of this computer that a file-sync tool (or a network share)
// keeps the same on several computers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/Files.h"
#include "platform/private/FileDescriptor.h"
#include "platform/private/PlaceFiles.h"

namespace platform {
namespace {

// How often a wait for the folder's lock looks again.
constexpr int64_t kLockPollMs = 20;

// The folder as an absolute path with a trailing "/".
std::string AbsoluteFolder(const std::string& folder) {
  std::string path = "/" + folder;
  while (path.size() > 1 && path[1] == '/') path.erase(0, 1);
  return WithSlash(path);
}

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

FileStamp StampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim.tv_sec;
  stamp.identity = (static_cast<uint64_t>(info.st_ino) << 30) ^ static_cast<uint64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

class FolderFiles : public PlaceFiles {
 public:
  explicit FolderFiles(const TransferPlace& place) : place_(place), folder_(AbsoluteFolder(place.folder)) {}

  std::string Problem() const override {
    return FolderExists(folder_) ? std::string() : "folder not found: " + folder_;
  }

  TransferResult Read(const std::string& name, FileStamp& stamp) override {
    TransferResult result;
    stamp = FileStamp();
    const std::string path = folder_ + name;
    switch (ReadRegularFile(path, kMaxTransferBytes, result.bytes)) {
      case DocumentRead::kOk:
        result.outcome = TransferOutcome::kDone;
        if (std::optional<FileStamp> now = Stamp(name)) stamp = *now;
        return result;
      case DocumentRead::kMissing:
        result.outcome = TransferOutcome::kMissing;
        return result;
      case DocumentRead::kNotRegular:
        result.cause = "not a regular file: " + path;
        return result;
      case DocumentRead::kTooLarge:
        result.cause = "file too large: " + path;
        return result;
      case DocumentRead::kCannotRead:
        break;
    }
    result.cause = "cannot read " + path;
    return result;
  }

  std::string Write(const std::string& name, std::string_view bytes) override {
    const std::string path = folder_ + name;
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.Valid()) return SystemError("cannot write " + path);
    if (!WriteAll(file.Get(), bytes.data(), bytes.size()) || ::fsync(file.Get()) != 0 || !file.Close()) {
      const std::string cause = SystemError("cannot write " + path);
      ::unlink(path.c_str());
      return cause;
    }
    return {};
  }

  std::string Rename(const std::string& from, const std::string& to) override {
    if (::rename((folder_ + from).c_str(), (folder_ + to).c_str()) != 0) {
      return SystemError("cannot rename " + folder_ + from);
    }
    // The new name lasts only once the folder reaches the disk.
    return SyncFolder(folder_) ? std::string() : SystemError("cannot flush " + folder_);
  }

  std::string Remove(const std::string& name) override {
    return ::unlink((folder_ + name).c_str()) == 0 ? std::string() : SystemError("cannot remove " + folder_ + name);
  }

  std::optional<FileStamp> Stamp(const std::string& name) override {
    struct stat info {};
    if (::stat((folder_ + name).c_str(), &info) != 0) {
      if (errno == ENOENT) return FileStamp();
      return std::nullopt;
    }
    return StampOf(info);
  }

  std::optional<std::vector<std::string>> List() override {
    if (!FolderExists(folder_)) return std::nullopt;
    return ListFiles(folder_);
  }

  // The lock is the folder's own (flock(2) on it), so the shared folder gets no file of
  // it and a program that ends, however it ends, leaves no lock behind. It keeps out the
  // programs of this computer; a file-sync tool has its own ways with the others.
  std::string Lock(const std::string&) override {
    lock_ = std::make_unique<FileDescriptor>(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock_->Valid()) return SystemError("cannot open " + folder_);
    for (;;) {
      if (::flock(lock_->Get(), LOCK_EX | LOCK_NB) == 0) return {};
      if (errno != EWOULDBLOCK && errno != EINTR) return SystemError("cannot lock " + folder_);
      if (place_.abort != nullptr && place_.abort->load()) return "transfer given up";
      if (DeadlinePassed(place_)) return DeadlineCause(place_.totalTimeoutMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMs));
    }
  }

 private:
  const TransferPlace& place_;
  std::string folder_;
  std::unique_ptr<FileDescriptor> lock_;
};

}  // namespace

std::unique_ptr<PlaceFiles> OpenFolderFiles(const TransferPlace& place) {
  return std::make_unique<FolderFiles>(place);
}

}  // namespace platform
