// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fetch/ModifierKeys.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "present/HeadlineList.h"
#include "settings/CustomLists.h"
#include "settings/SaveAllHost.h"
#include "settings/Settings.h"
#include "shell/pages/KeywordMarks.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tools/OtherBrowser.h"
#include "shell/tools/ToolRunner.h"
#include "shell/tools/WebServiceCommands.h"

namespace app {

// How a link button looks.
struct LinkButtonLook {
  std::string caption;
  std::string hint;
  int image = 0;  // in the search image list
};

// The link-button bar, the web search bar (engine box, search box with its history,
// search button, marker toggle) and the marks they put into the page of the active view.
class WebToolsView {
 public:
  virtual ~WebToolsView() = default;

  // The link-button bar's buttons, all disabled until the enabling rule runs.
  virtual void ShowLinkButtons(const std::vector<LinkButtonLook>& buttons) = 0;
  virtual void SetLinkButtonEnabled(size_t index, bool enabled) = 0;
  // The engine box: its entries (a name beginning with "-" is a separator line) and the
  // shape of its drop-down.
  virtual void ShowEngines(const std::vector<std::string>& names, settings::EngineBoxShape shape) = 0;
  virtual void SelectEngine(int index) = 0;
  // The engine box's selection; -1 for none.
  virtual int SelectedEngine() const = 0;
  virtual void ShowSearchHistory(const std::vector<std::string>& history) = 0;
  // The search box's text, and the address box's.
  virtual std::string SearchText() const = 0;
  virtual std::string AddressText() const = 0;
  // The size of the active view's page; nothing without a page or while it loads.
  virtual std::optional<shell::PageClientSize> ActiveClientSize() const = 0;
  // The marks in the page of the active view: put in (replacing any there), or taken out.
  virtual void MarkWords(const std::vector<shell::MarkedWord>& words) = 0;
  virtual void UnmarkWords() = 0;
  virtual void ShowMarking(bool on) = 0;
};

struct WebToolsServices {
  settings::Settings& settings;
  platform::Dialogs& dialogs;
  shell::BrowserTabs& tabs;
  present::HeadlineList& headlines;
  shell::OtherBrowser& otherBrowser;
  platform::ProcessLauncher& launcher;
  const fetch::ModifierKeys& keys;
  std::string dataFolder;     // ending in "/"
  std::string programFolder;  // ending in "/"
  std::string searchPath;     // the PATH programs are looked for along
  // The registration dialog for a search result, keyword mode on.
  std::function<bool(const std::string& address)> addChannel;
};

// The rules behind the link buttons, the web search and its history, the keyword marks,
// the reset of the engine list and the web service commands; it keeps the custom lists of
// plover.cst.
class WebTools : private shell::ToolHost {
 public:
  explicit WebTools(WebToolsServices services);

  void Attach(WebToolsView* view);

  // Reads plover.cst, then fills in the built-in lists, applies plover.query and shows
  // them: the window is being created.
  void ReadLists();
  // Writes plover.cst with the engine box's selection and the first 20 history entries.
  // False when it could not be written.
  bool SaveLists();
  // The start after an update was answered with Yes: the built-in engines, with the
  // overrides, take the place of the user's.
  void ReplaceEngines();
  // "検索エンジンリストをリセット(&L)...": asks, and on Yes both lists become the built-in
  // ones (the link-button bar is rebuilt at once).
  void ResetLists();

  // The search button, Enter in the search or engine box, a history entry chosen.
  void Search();
  // A link button. A position beyond the list does nothing.
  void LinkButtonClicked(size_t index);
  // The enabling rule for every link button: whenever the selection, the active view's
  // page or tab, or the view mode changed.
  void UpdateLinkButtons();

  // The marker toggle; the state lasts for the program run and starts off.
  void ToggleMarking();
  bool Marking() const { return marking_; }
  // A page of the active view finished loading (or the summary was rendered).
  void PageShown();

  // A web service command for `item` (nullptr: the selected headline).
  void RunWebService(shell::WebService service, const store::TSiteRecord* item);
  shell::WebServiceMenuState MenuState() const;

  const settings::CustomLists& Lists() const { return lists_; }
  const std::vector<std::string>& History() const { return history_; }
  // The web-search history emptied, in the box and in plover.cst.
  void ClearSearchHistory();
  shell::ToolRunner& Runner() { return runner_; }

 private:
  void ShowLists();
  void ShowLinkButtons();

  // shell::ToolHost
  std::string AddressBoxText() const override;
  std::string SearchBoxText() const override;
  std::vector<std::string> ActiveFoundFeeds() const override;
  std::optional<shell::PageClientSize> ActiveClientSize() const override;
  std::string ActivePageTitle() const override;
  store::TSiteRecord* SelectedItem() const override;
  bool ShiftHeld() const override { return s_.keys.ShiftHeld(); }
  bool CtrlHeld() const override { return s_.keys.CtrlHeld(); }
  bool PassesSecureMode(const std::string& address) override;
  bool OpenInActiveView(const std::string& address) override;
  bool OpenInNewTab(const std::string& address) override;
  bool OpenInOtherBrowser(const std::string& address) override;
  bool AddChannel(const std::string& address) override;

  WebToolsServices s_;
  shell::ToolRunner runner_;
  WebToolsView* view_ = nullptr;
  settings::CustomLists lists_;
  // The search box's history: it grows without limit while the program runs.
  std::vector<std::string> history_;
  bool marking_ = false;
};

// The window as the save-all sees it, with the custom lists saved by the web tools.
class CustomListsSaver : public settings::SaveAllHost {
 public:
  CustomListsSaver(settings::SaveAllHost& window, WebTools& tools) : window_(window), tools_(tools) {}
  std::vector<int> ListColumnWidths() override { return window_.ListColumnWidths(); }
  std::vector<std::string> AddressBoxItems() override { return window_.AddressBoxItems(); }
  std::vector<std::string> KeywordBoxItems() override { return window_.KeywordBoxItems(); }
  std::optional<std::string> CurrentThemeName() override { return window_.CurrentThemeName(); }
  void WriteLayout(settings::IniFile& ini) override { window_.WriteLayout(ini); }
  bool SaveCustomLists() override { return window_.SaveCustomLists() && tools_.SaveLists(); }

 private:
  settings::SaveAllHost& window_;
  WebTools& tools_;
};

}  // namespace app
