// SPDX-License-Identifier: MIT
#include "app/registration/AddChannelDialog.h"

#include "platform/Ascii.h"
#include "store/TSiteList.h"

namespace app {

// Falls back to the root when the tree is hidden, no node was passed, nothing is selected, or the
// selection is not at or below the root. The passed node is only tested for null and is never
// returned itself.
store::TTreeNodeExt* AddChannelDialog::Target(store::TTreeNodeExt* node) const {
  store::TTreeNodeExt* root = services_.Store.Tree().RootNode();
  if (!services_.Host.TreeShown() || node == nullptr) return root;
  store::TTreeNodeExt* selected = services_.Host.SelectedNode();
  return selected != nullptr && selected->IsSameOrBelow(root) ? selected : root;
}

// A preset taken from the source is used up here. A non-empty address replaces the one given, and
// its HTML flag also opens the detail area. A title or site moves title, site and other text into
// `preset`, which Run copies onto the defaults of every attempt. Without either of them, the other
// text becomes the pattern instead.
void AddChannelDialog::Prepare(InputFormView& form, const std::string& address, bool bloglinesMode, bool keywordMode,
                               formats::TDefParamType& preset) {
  ChannelFormValues values = NewChannelValues(services_.Settings);
  values.address = address;
  bool detail = services_.Settings.AddDetail;
  if (services_.Presets != nullptr) {
    if (const std::optional<RegistrationPreset> row = services_.Presets->TakePreset()) {
      if (!row->address.empty()) values.address = row->address;
      if (row->htmlRss) {
        values.htmlRss = true;
        detail = true;
      }
      if (!row->title.empty() || !row->site.empty()) {
        preset.OverrideTitle = 1;
        preset.title = row->title;
        preset.link = row->site;
        preset.clone = row->other;
      } else {
        values.regexpr = row->other;
      }
    }
  }
  form.SetTexts(FormTextsFor(bloglinesMode, keywordMode));
  form.SetAutoDownloadVisible(services_.PodhallInstalled && services_.PodhallInstalled());
  form.SetTreeEntries(entries_, preselected_);
  form.SetAddressList(services_.FoundFeeds ? services_.FoundFeeds() : std::vector<std::string>{});
  form.SetValues(values);
  form.SetDetailShown(detail);
}

bool AddChannelDialog::Run(const std::string& address, store::TTreeNodeExt* node, bool bloglinesMode,
                           bool keywordMode) {
  services_.Host.EndLabelEdit();
  // The lock and the offline answer return before the periodic timer is switched off, so these
  // early exits have nothing to restore.
  if (services_.Lock.UiLocked()) return false;
  if (services_.CheckOffline && services_.CheckOffline(true)) return false;
  if (services_.PeriodicTimer) services_.PeriodicTimer(false);
  store::TTreeNodeExt* target = Target(node);
  entries_ = TreeEntries(services_.Store.Tree());
  preselected_ = PreselectedEntry(entries_, target);
  std::unique_ptr<InputFormView> form = services_.Host.CreateInputForm();
  formats::TDefParamType preset;
  Prepare(*form, address, bloglinesMode, keywordMode, preset);
  bool registered = false;
  bool searchStopped = false;
  // Each OK runs one registration. A result that is not nothing-done and lies below the
  // internal-error value ends the loop as a success. Any other result shows the same form again.
  while (form->ShowModal()) {
    const int chosen = form->SelectedTreeEntry();
    // A choice equal to the preselected entry, or one outside the list, keeps the target found by
    // Target. Only a different valid group replaces it.
    if (chosen != preselected_ && chosen >= 0 && static_cast<size_t>(chosen) < entries_.size()) {
      target = entries_[static_cast<size_t>(chosen)].node;
    }
    formats::TDefParamType defaults = DefaultsFromForm(form->Values());
    defaults.OverrideTitle = preset.OverrideTitle;
    defaults.title = preset.title;
    defaults.link = preset.link;
    defaults.clone = preset.clone;
    services_.SearchCount.Stop();
    searchStopped = true;
    const formats::FeedResult result =
        services_.Registration.AddChannels({form->Values().address}, target, false, defaults);
    if (result != formats::FeedResult::kNothingDone && result < formats::FeedResult::kInternalError) {
      registered = Registered(target);
      break;
    }
  }
  services_.Settings.AddDetail = form->DetailShown();
  if (services_.PeriodicTimer && services_.Settings.TrayRefreshMode == settings::TrayMode::kResidentPeriodic)
    services_.PeriodicTimer(true);
  // The search count restarts after any attempt, because every attempt stopped it. It also
  // restarts after a success or when the registration reports a change.
  if (registered || searchStopped || services_.Registration.Changed()) services_.SearchCount.Restart();
  return registered;
}

bool AddChannelDialog::Registered(store::TTreeNodeExt* target) {
  // Returns true in every case. A group target is expanded when TreeOpen is 1. If enclosures were
  // found and the first channel's flag is 0, the user is asked, and Yes sets the flag and marks
  // the store modified.
  if (services_.Settings.TreeOpen == 1 && target->Kind() == store::NodeKind::kGroup) services_.Host.ExpandNode(target);
  store::TTreeNodeExt* channel = services_.Registration.FirstChannel();
  store::TSiteList* list = channel != nullptr ? channel->Data() : nullptr;
  if (list != nullptr) services_.Host.MarkRegistered(list->Site.rdfurl);
  if (list != nullptr && services_.Registration.EnclosureFound() && list->encflag == 0 &&
      services_.Dialogs.AskYesNo(EnclosureQuestion(), platform::MessageType::kConfirmation,
                                 platform::DefaultAnswer::kYes)) {
    list->encflag = 1;
    services_.Store.SetModified();
  }
  return true;
}

}  // namespace app
