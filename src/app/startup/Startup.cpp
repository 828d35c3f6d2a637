// SPDX-License-Identifier: MIT
#include "app/startup/Startup.h"

#include <chrono>

#include "app/main/HelpCommands.h"
#include "app/session/DataFolder.h"
#include "app/session/Resources.h"
#include "app/session/private/Migration.h"
#include "text/Literal.h"

namespace app {

bool CheckColourDepth(int bitsPerPixel, platform::Dialogs& dialogs) {
  // Only more than 8 bits per pixel passes: 16 passes, while 8 shows the message and returns
  // false.
  if (bitsPerPixel > 8) return true;
  dialogs.ShowMessageBox(text::J("コントロールパネルの[画面]の[設定]タブで画面色を") + "\r\n" +
                             text::J("High Color(16ビット)以上に設定してください。"),
                         platform::MessageType::kInformation);
  return false;
}

double LocalDateSerial(std::time_t moment) {
  std::tm local{};
  ::localtime_r(&moment, &local);
  using namespace std::chrono;
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
  const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                            day{static_cast<unsigned>(local.tm_mday)}};
  constexpr year_month_day kEpoch{year{1899}, month{12}, day{30}};
  // The day difference is a whole number, so the time of day is gone. For example, 1899-12-31
  // gives 1 and 1900-01-01 gives 2.
  return static_cast<double>((sys_days{date} - sys_days{kEpoch}).count());
}

Startup::Startup(platform::EventLoop& loop, platform::Dialogs& dialogs, Callbacks callbacks)
    : dialogs_(dialogs), lock_(loop, std::move(callbacks.onComeForward)), pause_(loop, std::move(callbacks.onReady)) {}

StartupOutcome Startup::Run(const StartupInputs& inputs) {
  state_.ProgramFolder = WithTrailingSlash(inputs.ProgramFolder);
  state_.Switches = ParseCommandLine(inputs.Arguments);
  // Always true; no platform test is made.
  state_.IsVistaOrLater = true;
  state_.InstallAdminMode = state_.Switches.NoInstallAdmin;
  state_.Today = LocalDateSerial(inputs.Now);

  // The data folder must be known first: the resources and keyboard reference are written into it,
  // and the settings are read from the IniFileName it sets.
  FindDataFolder(inputs);
  ExtractResources(state_.ProgramFolder, state_.DataFolder, state_.Switches.Update, dialogs_);
  WriteKeyboardReference(state_.DataFolder);

  state_.StartedAtLogon = state_.Switches.Startup;
  state_.ViewMode = state_.Switches.ViewMode;
  state_.Settings = settings::LoadStartupSettings(state_.IniFileName);

  // The hand-off request travels with the lock attempt, so a running copy receives it. An empty
  // request only asks that copy to come forward.
  switch (lock_.Acquire(state_.DataFolder, inputs.LockRetryMs, HandOffRequest(state_.Switches.Handed))) {
    case platform::InstanceLock::Result::kAcquired:
      break;
    case platform::InstanceLock::Result::kAnotherCopyRuns:
      return StartupOutcome::kAnotherCopyRuns;
    case platform::InstanceLock::Result::kFailed:
      return StartupOutcome::kLockFailed;
  }

  // Pausetime is taken in seconds, so 3 gives 3000 ms. Without a log-on start, or with a value
  // below 1, the pass of 0 posts the ready callback at once.
  const bool pause = state_.StartedAtLogon && state_.Settings.Pausetime >= 1;
  pause_.Start(pause ? int64_t{state_.Settings.Pausetime} * 1000 : 0);
  return StartupOutcome::kGoOn;
}

void Startup::Terminate() {
  terminated_ = true;
  // Cancelling the pause stops both a running wait and an already-posted callback from calling
  // onReady.
  pause_.Cancel();
}

void Startup::FindDataFolder(const StartupInputs& inputs) {
  const CommandLine& switches = state_.Switches;
  const DataFolderLocation location =
      ResolveDataFolder(state_.ProgramFolder, switches.NoInstall ? 2 : 1, inputs.AppDataFolder);
  state_.DataFolder = location.DataFolder;
  state_.IniFileName = location.IniFileName;
  // A failed move changes nothing here: the program goes on with the chosen folder.
  if (switches.NoInstallAdmin) MigrateDataFolder(state_.ProgramFolder, state_.DataFolder, dialogs_);
}

}  // namespace app
