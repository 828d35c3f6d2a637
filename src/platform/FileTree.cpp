// SPDX-License-Identifier: MIT
#include "platform/FileTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/Files.h"

namespace platform {
namespace {

// Lists a folder's files and subfolders, renames without replacing, creates one private folder,
// and moves an entry into the desktop's trash. MoveToTrash finds the trash through XDG_DATA_HOME
// or HOME and reserves a free name by creating its .trashinfo record exclusively. It writes the
// percent-encoded absolute path and the local deletion time into that record, then renames the
// entry into files/ under the same name. When writing or renaming fails, the record is removed
// again.
std::string TrashFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts; a relative or unset one falls back to HOME.
  if (data != nullptr && data[0] == '/') return WithSlash(data) + "Trash/";
  const char* home = std::getenv("HOME");
  return WithSlash(home != nullptr ? home : "") + ".local/share/Trash/";
}

// The path as a trash record writes it: percent-encoded except the unreserved
// characters and "/".
std::string EncodedPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // Each other byte becomes two upper-case hex digits: a space (0x20) gives "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  // With a null buffer getcwd allocates the path, freed below; when it fails the path stays
  // relative, since WithSlash("") is empty.
  char* here = getcwd(nullptr, 0);
  const std::string folder = here != nullptr ? here : "";
  std::free(here);
  return WithSlash(folder) + path;
}

std::string BaseName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<FolderEntry> ListFolderEntries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return entries;
  const std::string base = WithSlash(folder);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // stat follows symbolic links, so a link is listed by its target, and a broken link is
    // skipped.
    if (stat((base + name).c_str(), &info) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    entries.push_back({name, S_ISDIR(info.st_mode)});
  }
  closedir(dir);
  return entries;
}

bool RenameNew(const std::string& from, const std::string& to) {
  // renameat2 with RENAME_NOREPLACE is not on every file system; a name taken is checked
  // first, which is enough for the user's own folder.
  if (NameExists(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateNewFolder(const std::string& path) {
  return mkdir(path.c_str(), 0700) == 0;
}

bool MoveToTrash(const std::string& path) {
  const std::string trash = TrashFolder();
  if (!CreateFolders(trash + "files") || !CreateFolders(trash + "info")) return false;
  const std::string name = BaseName(path);
  // The record is made first with O_EXCL: it reserves the name in the trash.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string trashed = attempt == 1 ? name : name + "." + std::to_string(attempt);
    const std::string info = trash + "info/" + trashed + ".trashinfo";
    const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string record =
        "[Trash Info]\nPath=" + EncodedPath(AbsolutePath(path)) + "\nDeletionDate=" + date + "\n";
    const bool written = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    close(fd);
    // The entry moves only when the record was written whole and files/ holds no leftover entry of
    // that name.
    if (written && !NameExists(trash + "files/" + trashed) &&
        std::rename(path.c_str(), (trash + "files/" + trashed).c_str()) == 0) {
      return true;
    }
    RemoveFile(info);
    return false;
  }
  return false;
}

}  // namespace platform
