// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Folders as trees of names: listing, renaming, moving and putting into the desktop's
// trash. Paths are native (UTF-8); none of these throws.
namespace platform {

struct FolderEntry {
  std::string name;
  bool folder = false;
};

// The entries directly inside a folder (files and folders, symbolic links followed),
// without "." and "..", in no particular order. Empty when the folder cannot be read.
std::vector<FolderEntry> ListFolderEntries(const std::string& folder);

// Gives a file or folder a new name or place. Never replaces anything: false when `to`
// exists already or the rename failed.
bool RenameNew(const std::string& from, const std::string& to);

// Moves a file or folder into the trash of the desktop (the freedesktop.org trash in
// $XDG_DATA_HOME/Trash, ~/.local/share/Trash by default), with the record that lets the
// desktop's file manager put it back. False when it could not be moved; it is then left
// where it was.
bool MoveToTrash(const std::string& path);

// Creates one folder (0700); false when it exists already or could not be made.
bool CreateNewFolder(const std::string& path);

}  // namespace platform
