// SPDX-License-Identifier: MIT
#include "app/session/Resources.h"

#include "app/session/DataFolder.h"
#include "app/session/private/EmbeddedFiles.h"
#include "platform/Files.h"

namespace app {
namespace {

// The entries are written in table order, and only the settings file at the end is never replaced;
// extraction finds each embedded file by fileName.
constexpr ResourceEntry kBuiltInFiles[] = {
    {"READMETXT", "plover.txt", ResourceFolder::kProgram, false},
    {"XMLPNG", "xml.png", ResourceFolder::kDataSystem, false},
    {"PODGIF", "podcasting.gif", ResourceFolder::kDataSystem, false},
    {"MEDIAGIF", "podhall.gif", ResourceFolder::kDataSystem, false},
    {"FLAGP_GIF", "flag_p.gif", ResourceFolder::kDataSystem, false},
    {"FLAGR_GIF", "flag_r.gif", ResourceFolder::kDataSystem, false},
    {"FLAGU_GIF", "flag_u.gif", ResourceFolder::kDataSystem, false},
    {"MHTP_GIF", "mht_p.gif", ResourceFolder::kDataSystem, false},
    {"MHTR_GIF", "mht_r.gif", ResourceFolder::kDataSystem, false},
    {"MHTU_GIF", "mht_u.gif", ResourceFolder::kDataSystem, false},
    {"DEFAULTOPML", "default.opml", ResourceFolder::kDataSystem, false},
    {"TOOLBARINI", "plover.ini", ResourceFolder::kData, true},
};

}  // namespace

std::span<const ResourceEntry> BuiltInFiles() {
  return kBuiltInFiles;
}

// Names are appended directly, so each folder is taken to end with "/": for example, a data folder
// "/home/u/.plover/" gives "/home/u/.plover/system/xml.png".
std::string ResourcePath(const ResourceEntry& entry, const std::string& programFolder, const std::string& dataFolder) {
  switch (entry.folder) {
    case ResourceFolder::kProgram:
      return programFolder + entry.fileName;
    case ResourceFolder::kDataSystem:
      return dataFolder + "system/" + entry.fileName;
    case ResourceFolder::kData:
      break;
  }
  // kData, and any value not handled above, goes to the data folder itself.
  return dataFolder + entry.fileName;
}

std::vector<std::string> ExtractResources(const std::string& programFolder, const std::string& dataFolder,
                                          bool overwrite, platform::Dialogs& dialogs) {
  // The data folder is made private before anything is written into it; a new one is
  // created private with the first file.
  MakeDataFolderPrivate(dataFolder, dialogs);
  std::vector<std::string> failed;
  for (const ResourceEntry& entry : kBuiltInFiles) {
    // An installed program's folder is the system's; its read-me went with the package.
    if (entry.folder == ResourceFolder::kProgram && InstalledProgramFolder(programFolder)) continue;
    // With overwrite on, plover.ini still gets replace false, so an existing copy is kept while
    // every other entry is rewritten.
    const bool replace = overwrite && !entry.neverReplace;
    const std::string path = ResourcePath(entry, programFolder, dataFolder);
    // A failure does not end the loop; its path is collected and the remaining entries are still
    // written.
    if (!ExtractResource(entry.fileName, path, replace, dialogs)) failed.push_back(path);
  }
  return failed;
}

bool ExtractResource(const std::string& name, const std::string& file, bool overwrite, platform::Dialogs& dialogs) {
  // An existing file counts as success when it is not to be replaced, without looking up the
  // embedded data.
  if (!overwrite && platform::NameExists(file)) return true;
  const EmbeddedFile* embedded = FindEmbeddedFile(name);
  // The checks short-circuit: a missing embedded file skips folder creation, and a folder that
  // cannot be made skips the write.
  const bool written = embedded != nullptr && platform::CreateFolders(platform::FolderOf(file)) &&
                       platform::WriteFileDurably(file, embedded->Bytes());
  if (!written) dialogs.Beep();
  return written;
}

}  // namespace app
