// SPDX-License-Identifier: MIT
#include "platform/FileImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Closes the descriptor on every way out of Read.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool SizeOf(int fd, size_t& size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<size_t>(info.st_size);
  return true;
}

}  // namespace

ReadOutcome FileImage::Read(const std::string& path) {
  Release();
  int opened;
  do {
    opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return ReadOutcome::kCannotRead;
  const Descriptor fd(opened);
  size_t expected = 0;
  if (!SizeOf(fd.Get(), expected)) return ReadOutcome::kCannotRead;
  if (expected > 0 && MapFile(fd.Get(), expected)) {
    // The pages were entered at once, so the size is looked at again: a file that changed
    // its length meanwhile was not read as it stands, as with a read of one byte more.
    size_t now = 0;
    if (!SizeOf(fd.Get(), now)) {
      Release();
      return ReadOutcome::kCannotRead;
    }
    if (now != expected) {
      Release();
      return ReadOutcome::kSizeDiffers;
    }
    return ReadOutcome::kOk;
  }
  return ReadFile(fd.Get(), expected);
}

bool FileImage::MapFile(int fd, size_t size) {
  // A private, read-only mapping with its pages entered straight away: the bytes are the
  // file system's cached pages themselves, neither copied nor cleared first, and the parse
  // meets no page fault. The file is never truncated in place while it is read (saves
  // write a new file and rename it over the old one), so the mapping stays whole.
  void* memory = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (memory == MAP_FAILED) return false;
  data_ = static_cast<char*>(memory);
  size_ = size;
  mapped_ = size;
  return true;
}

ReadOutcome FileImage::ReadFile(int fd, size_t expected) {
  // One byte more than announced, so that a file that grew meanwhile is noticed.
  mapped_ = expected + 1;
  void* memory = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    mapped_ = 0;
    return ReadOutcome::kCannotRead;
  }
  data_ = static_cast<char*>(memory);
  while (size_ < mapped_) {
    const ssize_t got = ::read(fd, data_ + size_, mapped_ - size_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Release();
      return ReadOutcome::kCannotRead;
    }
    if (got == 0) break;
    size_ += static_cast<size_t>(got);
  }
  return size_ == expected ? ReadOutcome::kOk : ReadOutcome::kSizeDiffers;
}

void FileImage::Release() {
  if (data_ != nullptr) ::munmap(data_, mapped_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

}  // namespace platform
