// SPDX-License-Identifier: MIT
#include "app/main/KeywordBox.h"

#include <algorithm>

#include "text/CaseFold.h"
#include "text/Literal.h"

namespace app {

bool SameKeyword(std::string_view a, std::string_view b) {
  return text::EqualsAsciiNoCaseJ(a, b);
}

// Example: history ["Foo","bar"] with entry "BAR" drops "bar" and becomes ["BAR","Foo"]; a history
// already at kHistoryMax then loses its oldest entry.
void AddToHistory(std::vector<std::string>& history, const std::string& entry) {
  auto same = std::find_if(history.begin(), history.end(),
                           [&entry](const std::string& old) { return SameKeyword(old, entry); });
  // Only the first equal entry is erased, which is enough while the history holds no two equal
  // entries.
  if (same != history.end()) history.erase(same);
  history.insert(history.begin(), entry);
  if (history.size() > static_cast<size_t>(settings::kHistoryMax)) history.resize(settings::kHistoryMax);
}

KeywordBox::KeywordBox(settings::Settings& settings, present::HeadlineAssembly& headlines)
    : settings_(settings), headlines_(headlines) {}

void KeywordBox::LoadHistory() {
  history_.clear();
  // The saved count is clamped, so a negative count loads nothing and a larger one loads at most
  // kHistoryMax entries.
  const int count = std::clamp(settings_.KeywordMax, 0, settings::kHistoryMax);
  for (int i = 0; i < count; ++i) history_.push_back(settings_.Keyword[static_cast<size_t>(i)]);
  Notify();
}

void KeywordBox::TextEdited(std::string text) {
  text_ = std::move(text);
  // Only the filter changes here; nothing is redisplayed and Notify is not called.
  headlines_.Filters().SetKeywordFilter(filterOn_, text_);
}

void KeywordBox::EnterPressed(bool shiftHeld, bool dropDownOpen) {
  if (shiftHeld || dropDownOpen) return;
  filterOn_ = true;
  Apply();
}

void KeywordBox::HistoryPicked(size_t index) {
  // An index past the end of the history is ignored.
  if (index >= history_.size()) return;
  text_ = history_[index];
  filterOn_ = true;
  Apply();
}

void KeywordBox::Toggle() {
  filterOn_ = !filterOn_;
  Redisplay();
}

void KeywordBox::Apply() {
  // An empty text is not recorded, but the filter is still redisplayed.
  if (!text_.empty()) AddToHistory(history_, text_);
  Redisplay();
}

bool KeywordBox::ResetHistories(platform::Dialogs& dialogs, const std::function<void()>& clearAddressBox,
                                const std::function<void()>& clearWebSearch) {
  if (!dialogs.AskYesCancel(text::J("アドレス/検索バーの履歴をリセットしますか？"),
                            platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    // Cancel leaves every history untouched.
    return false;
  }
  for (std::string& address : settings_.Address) address.clear();
  settings_.AddressMax = 0;
  // Either callback may be empty and is then skipped.
  if (clearAddressBox) clearAddressBox();
  if (clearWebSearch) clearWebSearch();
  for (std::string& keyword : settings_.Keyword) keyword.clear();
  settings_.KeywordMax = 0;
  // Both the settings' keyword slots and the box's own copy are emptied, then the widget is told.
  history_.clear();
  Notify();
  return true;
}

void KeywordBox::Redisplay() {
  headlines_.Filters().SetKeywordFilter(filterOn_, text_);
  Notify();
  // The list's selected node is shown again so the filter's new state takes effect.
  headlines_.List().ShowNode(headlines_.List().SelectedNode(), true);
}

void KeywordBox::Notify() {
  // Nothing happens until SetChanged has supplied a callback.
  if (changed_) changed_();
}

std::vector<std::string> SavedAddressHistory(const settings::Settings& settings) {
  const int count = std::clamp(settings.AddressMax, 0, settings::kHistoryMax);
  // Copies the first AddressMax entries, with the count clamped to 0..kHistoryMax.
  return std::vector<std::string>(settings.Address.begin(), settings.Address.begin() + count);
}

}  // namespace app
