// SPDX-License-Identifier: MIT
// The commands about the data folder itself: where it is, and its built-in files.
#include <string>
#include <vector>

#include "app/session/Resources.h"
#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Output.h"
#include "text/Literal.h"

namespace cli {

// Prints only the data folder's path and a newline, so a script can take the output as it is; the
// command always ends with kExitOk.
int RunDataFolder(const CommandContext& context, const CommandArguments&) {
  const std::string folder = DataFolderFor(context);
  WriteBytes(stdout, folder);
  WriteBytes(stdout, "\n");
  return kExitOk;
}

int RunInit(const CommandContext& context, const CommandArguments& arguments) {
  const std::string dataFolder = DataFolderFor(context);
  ConsoleDialogs dialogs(AnswersFor(context));
  // ExtractResources returns the paths it could not write, and "--update" is passed through as its
  // flag. The dialogs answer its questions with the answers the command was given.
  const std::vector<std::string> failed =
      app::ExtractResources(context.programFolder, dataFolder, arguments.Has("--update"), dialogs);
  for (const std::string& path : failed) PrintLine(stderr, text::J("書き込めませんでした: ") + PathText(path));
  // Every failed path has already been printed to stderr, and any one of them makes the exit
  // kExitFailed without the success line.
  if (!failed.empty()) return kExitFailed;
  PrintLine(stdout, text::J("組み込みのファイルを書き出しました: ") + PathText(dataFolder));
  return kExitOk;
}

}  // namespace cli
