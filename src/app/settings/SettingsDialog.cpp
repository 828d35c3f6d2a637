// SPDX-License-Identifier: MIT
#include "app/settings/SettingsDialog.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "settings/SettingsStore.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {

namespace {

// Asked in OkClicked when the read-delay box is unchecked and the link-open list is not on its
// first entry. Cancel keeps the dialog open.
constexpr std::string_view kKidokuQuestion =
    "「リスト項目を既読にするまでの時間」を[使用しない] 「リンクページを自動的に開く条件」を[使用する]\r\n"
    "この組み合わせを使用する場合はリンクページが自動的に開かれた段階で必ず既読扱いになりますのでご注意ください\r\n"
    "\r\n"
    "再設定する場合は[キャンセル]を選択してください";
// Asked by CompactData before item texts are dropped; Cancel drops nothing.
constexpr std::string_view kCompactQuestion =
    "既存データ内の使用しないタグを削除しますか？\r\n(実行すると削除したタグは元には戻せませんのでご注意ください)";
constexpr std::string_view kListFontNextStart = "ヘッドラインリストのフォントサイズは次回起動時に反映されます。";
// Appended to whichever of the two startup questions below AskLogonStart asks.
constexpr std::string_view kLogonSuffix =
    "\r\n(この設定は後でメニューの[機能]-[スタートアップに登録/解除]でも可能です)";
constexpr std::string_view kLogonRegister =
    "「自動更新と常駐モード」が設定されました。 ログイン時から常駐するようにスタートアップに登録しますか？";
constexpr std::string_view kLogonUnregister =
    "「自動更新と常駐モード」が解除されました。 スタートアップも解除しますか？";
// Only a warning: the other settings are still written back after it.
constexpr std::string_view kExceptionsNotSaved = "HTML抽出機能の除外リストを保存できませんでした。";
constexpr std::string_view kBrowserTitle = "ブラウザの指定";
// The file dialog filter is written as a caption and a pattern separated by "|".
constexpr std::string_view kBrowserFilter = "実行ファイル (*)|*";
constexpr std::string_view kScrapFolderTitle = "スクラップするフォルダの指定";

// Checked in this order; the first variable that is set and not empty is the one used.
const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"};

// Finds a value by control name. values.at throws std::out_of_range when the values are shorter
// than the table.
ControlValue& ValueOf(SettingsFormValues& values, std::string_view name) {
  return values.at(*ControlIndex(name));
}

const ControlValue& ValueOf(const SettingsFormValues& values, std::string_view name) {
  return values.at(*ControlIndex(name));
}

// A field's text (code page 932) as a local path, and back.
std::string FieldPath(const std::string& text) {
  // Field text is Shift_JIS, while paths are UTF-8.
  return text::SjisToUtf8(text);
}

std::string PathField(const std::string& path) {
  // A path that is not valid UTF-8 goes into the field unchanged.
  return platform::IsValidUtf8(path) ? text::Utf8ToSjis(path) : path;
}

// Only these four settings count as the connection. A change to any of them makes ApplyChanges
// call CloseSessions.
bool ConnectionChanged(const settings::Settings& a, const settings::Settings& b) {
  return a.InternetPreConfig != b.InternetPreConfig || a.ProxyServer != b.ProxyServer || a.ProxyPort != b.ProxyPort ||
         a.ProxySetting != b.ProxySetting;
}

}  // namespace

std::optional<ProxyAddress> ProxyFromEnvironment(const Environment& environment) {
  std::string value;
  for (const char* name : kProxyVariables) {
    const std::optional<std::string> found = environment(name);
    if (found && !found->empty()) {
      value = *found;
      break;
    }
  }
  if (value.empty()) return std::nullopt;
  std::string_view rest = value;
  if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find('/'));
  // not Shift_JIS: an address from the environment
  if (const size_t account = rest.rfind('@'); account != std::string_view::npos) rest.remove_prefix(account + 1);
  ProxyAddress address;
  // A bracketed IPv6 address keeps its colons; the port follows the bracket.
  size_t colon = rest.find(':');
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');  // not Shift_JIS: an address from the environment
    colon = close == std::string_view::npos ? std::string_view::npos : rest.find(':', close);
  }
  address.Server = std::string(rest.substr(0, colon));
  if (colon != std::string_view::npos) {
    for (char c : rest.substr(colon + 1)) {
      if (c < '0' || c > '9') break;
      address.Port += c;
    }
  }
  return address;
}

// supportTags 0 clears desc, de_cd, encoded and en_cd; 1 clears only encoded and en_cd; 2 or more
// clears none of them. xmlbase is cleared whenever all four are empty afterwards. Only channel
// nodes with data are visited. The copy taken before the changes lets the count include only items
// that actually changed.
size_t CompactItemTexts(store::TChannelTree& tree, int supportTags) {
  size_t changed = 0;
  store::TChannelTree::ForEachNode(tree.RootNode(), [&](store::TTreeNodeExt* node) {
    if (store::StoredKind(node->Kind()) != store::NodeKind::kChannel || node->Data() == nullptr) return;
    for (const std::unique_ptr<store::TSiteRecord>& item : node->Data()->Items()) {
      const store::TSiteRecord before = *item;
      if (supportTags <= 0) {
        item->desc.clear();
        item->de_cd.clear();
      }
      if (supportTags <= 1) {
        item->encoded.clear();
        item->en_cd.clear();
      }
      if (item->desc.empty() && item->de_cd.empty() && item->encoded.empty() && item->en_cd.empty()) {
        item->xmlbase.clear();
      }
      if (item->desc != before.desc || item->encoded != before.encoded || item->de_cd != before.de_cd ||
          item->en_cd != before.en_cd || item->xmlbase != before.xmlbase) {
        ++changed;
      }
    }
  });
  return changed;
}

// The registration is queried, then flipped. A result equal to the queried state means the change
// did not take, which shows the warning.
void ToggleStartupRegistration(StartupEntry& entry, platform::Dialogs& dialogs) {
  const bool registered = entry.StartupRegistration(StartupOperation::kQuery);
  const bool now = entry.StartupRegistration(registered ? StartupOperation::kUnregister : StartupOperation::kRegister);
  if (now == registered) {
    dialogs.ShowMessageBox(text::J("スタートアップの登録を変更できませんでした。"), platform::MessageType::kWarning);
  } else {
    dialogs.ShowMessageBox(
        now ? text::J("スタートアップに登録しました。") : text::J("スタートアップから解除しました。"),
        platform::MessageType::kInformation);
  }
}

// The gesture editor exists from construction, so gestures_ is never null; Mn_EnvClick replaces it
// with a fresh one on each open.
SettingsDialog::SettingsDialog(SettingsDialogServices services)
    : services_(std::move(services)),
      gestures_(std::make_unique<GestureEditor>(services_.Settings.MouseAct, services_.Dialogs)) {}

// Returns early while the UI is locked, before either timer is stopped, so nothing needs
// restoring. Making a fresh GestureEditor on each open keeps edits from a cancelled dialog out of
// the next one. The view lives only inside the block, so it is gone before the timers restart.
bool SettingsDialog::Mn_EnvClick() {
  SettingsWindow& window = services_.Window;
  SettingsApply& apply = services_.Apply;
  window.EndLabelEdit();
  if (services_.Lock.UiLocked()) return false;
  apply.SetPeriodicTimer(false);
  apply.StopReadTimer();
  gestures_ = std::make_unique<GestureEditor>(services_.Settings.MouseAct, services_.Dialogs);
  bool accepted = false;
  {
    std::unique_ptr<SettingsDialogView> view = window.CreateSettingsView(*this);
    view->SetValues(FillControls(services_.Settings, services_.Exceptions.Fragments()));
    view->SetInternetOptionsAvailable(window.ActiveViewShowsPage());
    accepted = view->ShowModal();
    if (accepted) {
      // Copied before WriteBack so ApplyChanges can compare the old settings with the new ones.
      const settings::Settings before = services_.Settings;
      WriteBack(view->Values());
      ApplyChanges(before);
    }
  }
  // Whatever the outcome the periodic update comes back (in TrayRefreshMode 3); the read
  // delay waits for the next selection.
  apply.NoteActivity();
  apply.SetPeriodicTimer(true);
  return accepted;
}

bool SettingsDialog::OkClicked(const SettingsFormValues& values) {
  // A value that cannot be stored keeps the dialog open, and nothing is written.
  if (const std::optional<std::string> refused = RefusedControlValue(values)) {
    services_.Dialogs.ShowMessageBox(*refused, platform::MessageType::kWarning);
    return false;
  }
  // The question is skipped when the read delay is on or the link-open list shows entry 0. A list
  // showing no entry (-1) also asks.
  if (ValueOf(values, "CB_KidokuTime").checked || ValueOf(values, "CB_LinkOpen").index == 0) return true;
  return services_.Dialogs.AskYesCancel(text::J(kKidokuQuestion), platform::MessageType::kConfirmation,
                                        platform::DefaultAnswer::kYes);
}

void SettingsDialog::WriteBack(const SettingsFormValues& values) {
  settings::Settings& settings = services_.Settings;
  // The store is marked modified before anything is written back.
  services_.Store.SetModified();
  const std::vector<std::string> exceptions = ReadBackControls(values, settings);
  if (!services_.Exceptions.Save(services_.DataFolder, exceptions)) {
    services_.Dialogs.ShowMessageBox(text::J(kExceptionsNotSaved), platform::MessageType::kWarning);
  }
  // The bindings are replaced only when the editor reports an edit; otherwise MouseAct keeps its
  // values.
  if (gestures_->Edited()) settings.MouseAct = gestures_->Bindings();
  // The user has now seen and confirmed every value: a settings file found damaged at the
  // start may be replaced, and the item limits hold again.
  settings::SettingsSavedByUser(settings, services_.State);
}

void SettingsDialog::ApplyChanges(const settings::Settings& before) {
  const settings::Settings& now = services_.Settings;
  SettingsApply& apply = services_.Apply;
  // Rebuilding the tree's bold marks is requested only when one of the two settings that decide
  // them changed.
  const bool boldRulesChanged = before.TreeBold != now.TreeBold || before.SearchThread != now.SearchThread;
  services_.Window.ApplySettings(ListStartLayout::kKeep,
                                 boldRulesChanged ? TreeBoldRefresh::kRefresh : TreeBoldRefresh::kKeep);
  // Saved after the window has applied the new settings.
  apply.SaveAllSettings();
  if (ConnectionChanged(before, now)) apply.CloseSessions();
  if (before.ListFontSize != now.ListFontSize) {
    services_.Dialogs.ShowMessageBox(text::J(kListFontNextStart), platform::MessageType::kInformation);
  }
  if (before.TrayRefreshMode != now.TrayRefreshMode) AskLogonStart(now.TrayRefreshMode);
  store::TTreeNodeExt* node = apply.SelectedNode();
  // The selected node is shown again when EvwSeekMax changed or the node is a search item.
  // Otherwise only the rows are repainted, with the list's current count.
  if (node != nullptr && (before.EvwSeekMax != now.EvwSeekMax || node->IsSearchItem())) {
    apply.ShowNode(node);
  } else {
    apply.RepaintList();
  }
  apply.ShowSyncButtons();
  apply.RestartSearchCount();
}

void SettingsDialog::AskLogonStart(settings::TrayMode mode) {
  // Without a startup entry nothing is asked.
  if (services_.Startup == nullptr) return;
  StartupEntry& entry = *services_.Startup;
  const bool registered = entry.StartupRegistration(StartupOperation::kQuery);
  const bool resident = settings::IsResident(mode);
  // Asks only when residency and registration disagree. For example, a mode that becomes resident
  // while not registered asks to register. No leaves the registration as it is.
  if (resident == registered) return;
  const std::string question = text::J(resident ? kLogonRegister : kLogonUnregister) + text::J(kLogonSuffix);
  if (services_.Dialogs.AskYesNo(question, platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    entry.StartupRegistration(resident ? StartupOperation::kRegister : StartupOperation::kUnregister);
  }
}

void SettingsDialog::CompactData(const SettingsFormValues& values) {
  // Index 0 or 1 picks what to drop. 2 or more keeps every text, so nothing is asked or changed.
  const int supportTags = ValueOf(values, "CB_SupportTag").index;
  // Without an entry shown there is no choice of what to keep, so nothing is dropped.
  if (supportTags < 0 || supportTags >= 2) return;
  if (!services_.Dialogs.AskYesCancel(text::J(kCompactQuestion), platform::MessageType::kConfirmation,
                                      platform::DefaultAnswer::kYes)) {
    return;
  }
  // The search count is stopped while item texts change and restarted afterwards.
  services_.Apply.StopSearchCount();
  CompactItemTexts(services_.Store.Tree(), supportTags);
  services_.Store.SetModified();
  services_.Apply.RestartSearchCount();
}

bool SettingsDialog::TakeProxyFromEnvironment(SettingsFormValues& values) {
  // Returns false and leaves the fields as they are when there is no environment lookup or no
  // proxy variable is set. The port field may be set to empty text.
  if (!services_.Variables) return false;
  const std::optional<ProxyAddress> proxy = ProxyFromEnvironment(services_.Variables);
  if (!proxy) return false;
  ValueOf(values, "ED_ServerName").text = proxy->Server;
  ValueOf(values, "CB_PortNumber").text = proxy->Port;
  return true;
}

bool SettingsDialog::ChooseBrowser(SettingsFormValues& values) {
  ControlValue& field = ValueOf(values, "ED_ViewSet");
  const std::string current = FieldPath(field.text);
  // Browsing starts in the current browser's folder, or in the data folder when the field is
  // empty.
  const std::string folder = current.empty() ? services_.DataFolder : platform::FolderOf(current);
  const std::optional<std::string> chosen =
      services_.Dialogs.ChooseOpenFile(text::J(kBrowserTitle), text::J(kBrowserFilter), folder);
  // A cancelled or empty choice leaves the field unchanged.
  if (!chosen || chosen->empty()) return false;
  field.text = PathField(*chosen);
  return true;
}

bool SettingsDialog::ChooseScrapFolder(SettingsFormValues& values) {
  ControlValue& field = ValueOf(values, "ED_ScrapMhtFolder");
  const std::optional<std::string> chosen =
      services_.Dialogs.ChooseFolder(text::J(kScrapFolderTitle), FieldPath(field.text));
  if (!chosen || chosen->empty()) return false;
  field.text = PathField(*chosen);
  return true;
}

std::vector<SystemFact> SettingsDialog::Facts(const std::vector<SystemFact>& platformFacts) const {
  return ProgramFacts(services_.DataFolder, services_.Store.Tree(), platformFacts);
}

InternetOptions SettingsDialog::CurrentInternetOptions() const {
  return InternetOptionsOf(services_.Settings);
}

void SettingsDialog::ChangeInternetOptions(const InternetOptions& options) {
  // Unchanged options are not stored, and the window is not told about them.
  if (options == InternetOptionsOf(services_.Settings)) return;
  StoreInternetOptions(options, services_.Settings);
  services_.Window.ApplyInternetOptions();
}

}  // namespace app
