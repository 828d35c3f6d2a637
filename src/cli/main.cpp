// SPDX-License-Identifier: MIT
// plover-cli: the headless front end. It finds the data folder exactly as the desktop
// program does and works on it without a window.
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/session/DataFolder.h"
#include "app/startup/CommandLine.h"
#include "cli/Arguments.h"
#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "platform/Allocator.h"
#include "text/Literal.h"

namespace {

using cli::Command;
using cli::CommandError;

// Run parses the words after the program name. It sets `command` as soon as the name matches a
// known command, so that main can append that command's usage to a later usage error. Help and
// version are answered before any lookup. With no words at all, the general usage is printed and
// the exit is a success.
int Run(const std::vector<std::string>& arguments, const Command*& command) {
  const cli::Invocation invocation = cli::ReadInvocation(arguments);
  const std::vector<std::string>& words = invocation.words;
  if (words.empty() || words[0] == "--help" || words[0] == "-h") {
    cli::PrintGeneralUsage(stdout);
    return cli::kExitOk;
  }
  if (words[0] == "--version") {
    cli::PrintLine(stdout, "plover-cli " + app::ProgramVersion());
    return cli::kExitOk;
  }
  command = cli::FindCommand(words[0]);
  if (command == nullptr) {
    throw CommandError(text::J("不明なコマンドです: ") + cli::PathText(words[0]), cli::kExitUsage);
  }
  // The remaining words are read against this command's own option table and operand limit. A
  // "--help" among them prints its usage instead of running it.
  const cli::CommandArguments commandArguments =
      cli::ReadCommandArguments(std::span<const std::string>(words).subspan(1), command->options, command->maxOperands);
  if (commandArguments.help) {
    cli::PrintCommandUsage(stdout, *command);
    return cli::kExitOk;
  }
  // The context carries the invocation and the program's folder, which commands use to locate
  // their data.
  const cli::CommandContext context{invocation, app::RunningProgramFolder()};
  return command->run(context, commandArguments);
}

}  // namespace

int main(int argc, char** argv) {
  platform::TuneAllocator();
  // argv[0], the program name, is dropped, so arguments[0] is the first real word.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const Command* command = nullptr;
  try {
    return Run(arguments, command);
  } catch (const CommandError& error) {
    cli::PrintLine(stderr, error.what());
    // Only usage errors get a blank line and the usage text after the message. The usage is the
    // command's when one was found, otherwise the general one.
    if (error.ExitStatus() == cli::kExitUsage) {
      cli::PrintLine(stderr, "");
      if (command != nullptr) {
        cli::PrintCommandUsage(stderr, *command);
      } else {
        cli::PrintGeneralUsage(stderr);
      }
    }
    return error.ExitStatus();
  } catch (const std::exception&) {
    cli::PrintLine(stderr, text::J("予期しないエラーが発生しました。"));
    return cli::kExitFailed;
  }
}
