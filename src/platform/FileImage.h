// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace platform {

// The whole content of a file in memory, for a parser that reads it in one pass. A file
// is mapped rather than copied: a data file of tens of megabytes costs neither a copy nor
// fresh memory that the system would first have to clear, and all of it goes back the
// moment the image is dropped instead of staying in the heap after the load. Where a file
// cannot be mapped (an empty one, a file system without mappings) it is read into a
// mapping of its own.
class FileImage {
 public:
  FileImage() = default;
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;
  ~FileImage() { Release(); }

  // Reads the file and checks the count of bytes read against the size the file system
  // reports. Any earlier content is dropped first.
  ReadOutcome Read(const std::string& path);

  std::string_view Bytes() const { return std::string_view(data_, size_); }

 private:
  bool MapFile(int fd, size_t size);
  ReadOutcome ReadFile(int fd, size_t expected);
  void Release();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;
};

}  // namespace platform
