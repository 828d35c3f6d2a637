// SPDX-License-Identifier: MIT
#include "app/main/WebTools.h"

#include <ctime>

#include "shell/navigation/SecureAddressCheck.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace app {

WebTools::WebTools(WebToolsServices services)
    : s_(std::move(services)), runner_(*this, s_.launcher, s_.dialogs, s_.programFolder, s_.searchPath) {}

void WebTools::Attach(WebToolsView* view) {
  view_ = view;
  // The view may be null. Attaching before ReadLists has loaded the lists shows nothing yet, and
  // ReadLists shows them later.
  if (view_ != nullptr && lists_.CustomListsLoaded) ShowLists();
}

void WebTools::ReadLists() {
  // The current time goes to the reader. The saved history is copied into history_, which the
  // commands change until SaveLists writes it back.
  settings::ReadCustomLists(s_.dataFolder + "plover.cst", lists_, std::time(nullptr));
  history_ = lists_.SearchHistory;
  settings::LoadSearchEngines(lists_, s_.dataFolder + "plover.query");
  ShowLists();
}

void WebTools::ShowLists() {
  if (view_ == nullptr) return;
  std::vector<std::string> names;
  for (const std::string& engine : lists_.SearchEngines) names.push_back(settings::ToolRecord::Parse(engine).Name());
  view_->ShowEngines(names, settings::EngineBoxShapeFor(names.size()));
  const int selection = settings::EngineSelection(lists_.SearchEngineIndex, names.size());
  view_->SelectEngine(selection);
  // If the view did not accept the stored index, the first engine is selected and the index is
  // reset to 0 to match.
  if (view_->SelectedEngine() != selection) {
    view_->SelectEngine(0);
    lists_.SearchEngineIndex = 0;
  }
  view_->ShowSearchHistory(history_);
  ShowLinkButtons();
  view_->ShowMarking(marking_);
}

void WebTools::ShowLinkButtons() {
  std::vector<LinkButtonLook> buttons;
  for (const std::string& text : lists_.LinkButtons) {
    const settings::ToolRecord record = settings::ToolRecord::Parse(text);
    buttons.push_back({record.Name(), record.Hint(), record.IconIndex()});
  }
  view_->ShowLinkButtons(buttons);
  // The new buttons are enabled or disabled at once for the current mode and selection.
  UpdateLinkButtons();
}

bool WebTools::SaveLists() {
  // The engine index is taken from the view only while it has a selection. The history is cut to
  // its first kSearchHistoryMax entries. The result is whether the file was written.
  if (view_ != nullptr && view_->SelectedEngine() >= 0) lists_.SearchEngineIndex = view_->SelectedEngine();
  lists_.SearchHistory.assign(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                       history_.size(), settings::kSearchHistoryMax)));
  return settings::WriteCustomLists(s_.dataFolder + "plover.cst", lists_);
}

void WebTools::ClearSearchHistory() {
  history_.clear();
  if (view_ != nullptr) view_->ShowSearchHistory(history_);
  // Clearing is saved straight away rather than waiting for the next SaveLists.
  SaveLists();
}

void WebTools::ReplaceEngines() {
  // Only the engines are replaced; the link buttons stay, unlike in ResetLists.
  lists_.SearchEngines.clear();
  lists_.SearchEngineIndex = 0;
  settings::LoadSearchEngines(lists_, s_.dataFolder + "plover.query");
  ShowLists();
}

void WebTools::ResetLists() {
  if (!s_.dialogs.AskYesCancel(
          text::J("アップデートを行った場合に検索エンジンリストや翻訳項目が更新/追加されている場合が"
                  "あります。\r\n最新の情報を読み込みますか？"),
          platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    // Any answer but yes leaves the lists as they are.
    return;
  }
  lists_.SearchEngines.clear();
  lists_.LinkButtons.clear();
  lists_.SearchEngineIndex = 0;
  settings::LoadSearchEngines(lists_, s_.dataFolder + "plover.query");
  ShowLists();
}

void WebTools::Search() {
  if (view_ == nullptr) return;
  const int selected = view_->SelectedEngine();
  settings::ToolRecord record;
  // An out-of-range selection leaves a default record, which is still handed to the runner.
  if (selected >= 0 && static_cast<size_t>(selected) < lists_.SearchEngines.size()) {
    record = settings::ToolRecord::Parse(lists_.SearchEngines[static_cast<size_t>(selected)]);
  }
  const std::string text = view_->SearchText();
  if (!runner_.RunTool(record, nullptr, false)) return;
  // The history grows only when the tool ran and the text is not blank after trimming its right
  // end.
  if (text::TrimRightJ(text).empty()) return;
  settings::AddSearchHistory(history_, text);
  view_->ShowSearchHistory(history_);
}

void WebTools::LinkButtonClicked(size_t index) {
  // An index beyond the list is ignored.
  if (index >= lists_.LinkButtons.size()) return;
  runner_.RunTool(settings::ToolRecord::Parse(lists_.LinkButtons[index]), nullptr, true);
}

void WebTools::UpdateLinkButtons() {
  if (view_ == nullptr) return;
  using settings::ViewMode;
  const ViewMode mode = s_.settings.FormViewMode;
  shell::LinkButtonFacts facts;
  // An item counts only in standard or list mode. An address or a found feed counts only outside
  // list mode. Each button is then enabled from its own record's parameter.
  facts.hasItem = (mode == ViewMode::kStandard || mode == ViewMode::kList) && SelectedItem() != nullptr;
  facts.hasAddress = mode != ViewMode::kList && !text::TrimJ(view_->AddressText()).empty();
  facts.hasFeed =
      mode != ViewMode::kList && s_.tabs.ActiveView() != shell::kNoView && !s_.tabs.ActiveFoundFeeds().empty();
  for (size_t i = 0; i < lists_.LinkButtons.size(); ++i) {
    view_->SetLinkButtonEnabled(
        i, shell::LinkButtonEnabled(settings::ToolRecord::Parse(lists_.LinkButtons[i]).Param(), facts));
  }
}

void WebTools::ToggleMarking() {
  // The flag flips even without a view, so a later view shows the current state.
  marking_ = !marking_;
  if (view_ == nullptr) return;
  view_->ShowMarking(marking_);
  if (marking_) {
    PageShown();
  } else {
    view_->UnmarkWords();
  }
}

void WebTools::PageShown() {
  if (view_ == nullptr || !marking_) return;
  // The words to mark come from the search box's text.
  view_->MarkWords(shell::WordsToMark(view_->SearchText()));
}

void WebTools::RunWebService(shell::WebService service, const store::TSiteRecord* item) {
  runner_.RunTool(shell::WebServiceRecord(service, s_.settings), item, true);
}

shell::WebServiceMenuState WebTools::MenuState() const {
  return shell::WebServiceMenuStateFor(s_.settings, SelectedItem() != nullptr, AddressBoxText());
}

std::string WebTools::AddressBoxText() const {
  return view_ != nullptr ? view_->AddressText() : std::string();
}

std::string WebTools::SearchBoxText() const {
  return view_ != nullptr ? view_->SearchText() : std::string();
}

std::vector<std::string> WebTools::ActiveFoundFeeds() const {
  // Without an active view the tabs are not asked for feeds.
  if (s_.tabs.ActiveView() == shell::kNoView) return {};
  return s_.tabs.ActiveFoundFeeds();
}

std::optional<shell::PageClientSize> WebTools::ActiveClientSize() const {
  return view_ != nullptr ? view_->ActiveClientSize() : std::nullopt;
}

std::string WebTools::ActivePageTitle() const {
  const int active = s_.tabs.ActiveIndex();
  // A negative index means no active tab, so the title is empty.
  if (active < 0) return std::string();
  return s_.tabs.TabAt(static_cast<size_t>(active)).title;
}

store::TSiteRecord* WebTools::SelectedItem() const {
  const int row = s_.headlines.Selection().Focused();
  // The focused row counts only while it is also selected; with no focused row or an unselected
  // one, there is no item.
  if (row < 0 || !s_.headlines.Selection().IsSelected(static_cast<size_t>(row))) return nullptr;
  return s_.headlines.Item(static_cast<size_t>(row));
}

bool WebTools::PassesSecureMode(const std::string& address) {
  return shell::SecureAddressCheck(s_.settings, s_.dialogs).Check(address, true);
}

bool WebTools::OpenInActiveView(const std::string& address) {
  return s_.tabs.OpenPage(s_.tabs.ActiveView(), address, 0, false);
}

bool WebTools::OpenInNewTab(const std::string& address) {
  return s_.tabs.OpenPage(shell::kNoView, address, 0, true);
}

bool WebTools::OpenInOtherBrowser(const std::string& address) {
  return s_.otherBrowser.Open(address);
}

bool WebTools::AddChannel(const std::string& address) {
  // An unset hook gives false instead of calling an empty function.
  return s_.addChannel && s_.addChannel(address);
}

}  // namespace app
