// SPDX-License-Identifier: MIT
#include "fetch/ChannelRegistration.h"

#include <optional>

#include "fetch/FeedLinks.h"
#include "fetch/UpdateTexts.h"
#include "fetch/private/ErrorLog.h"
#include "formats/html/PageLinks.h"
#include "platform/Ascii.h"
#include "platform/HttpTransport.h"
#include "settings/Credentials.h"
#include "store/LocalClock.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace fetch {
namespace {

// Shortcuts, links and saved mail pages dropped with a feed are no feeds of their own.
bool SkippedExtension(std::string_view address) {
  const size_t dot = address.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = LowerAddress(address.substr(dot));
  return extension == ".url" || extension == ".lnk" || extension == ".mht";
}

// This relies on the enum's order: every value from kInternalError upward counts as a failure, as
// does kNothingDone.
bool Failed(formats::FeedResult result) {
  return result == formats::FeedResult::kNothingDone || result >= formats::FeedResult::kInternalError;
}

// The defaults of one address: a user name and password written into it become the new
// channel's credentials (scrambled, as the credentials always are), unless the form gave
// some of its own.
formats::TDefParamType WithAddressCredentials(const formats::TDefParamType& defaults,
                                              const formats::AddressCredentials& given) {
  formats::TDefParamType used = defaults;
  // Credentials from the address are used only when it carried some, the defaults have none, and
  // at least one of user and password is non-empty.
  if (given.found && used.authorize.empty() && !(given.user.empty() && given.password.empty())) {
    used.authorize = settings::StoreCredential({given.user, given.password});
    used.Present = 1;
  }
  return used;
}

// Credentials belong to the origin of the address they were given with: a feed that a
// page declares on another site is registered without them.
formats::TDefParamType ForDeclaredFeed(formats::TDefParamType used, const std::string& page, const std::string& feed) {
  // Credentials are cleared when the declared feed's origin differs from the page's, so a password
  // given for the page is not sent to another site.
  if (!platform::SameOrigin(page, feed)) used.authorize.clear();
  return used;
}

}  // namespace

std::string ChannelRegistration::DuplicateQuestion(const std::string& address, const std::string& name) {
  // The address, a blank line (CR LF twice), then the question naming the existing channel.
  return address + "\r\n\r\n" + text::J("既に同じFeedデータ ") + "\"" + name + "\"" +
         text::J(" が存在します 登録しますか？");
}

std::string ChannelRegistration::FileAddressToPath(const std::string& address) {
  // The third "/" of "file:///" starts the absolute path of this system.
  if (!platform::StartsWithAsciiNoCase(address, "file:///")) return address;
  return address.substr(7);
}

double ChannelRegistration::Now() const {
  // An injected clock, when one is set, takes the place of local time.
  return services_.Now ? services_.Now() : store::LocalNow();
}

formats::FeedResult ChannelRegistration::AddChannels(const std::vector<std::string>& addresses,
                                                     store::TTreeNodeExt* target, bool noQuestion,
                                                     const formats::TDefParamType& defaults) {
  // The per-call state is cleared before anything else, even for a null target, so the members
  // only ever describe the latest call.
  outcomes_.clear();
  firstChannel_ = nullptr;
  enclosureFound_ = false;
  changed_ = false;
  errorCount_ = 0;
  if (target == nullptr) return formats::FeedResult::kNothingDone;
  RegistrationView& view = services_.View;
  view.SetCursor(RunCursor::kBackgroundBusy);
  // A refused pre-run returns before the tree paint is locked, so Finish is not needed here. Only
  // the cursor is restored.
  if (services_.FtpPreRun != nullptr && !services_.FtpPreRun->PreRunNow()) {
    view.SetCursor(RunCursor::kNormal);
    return formats::FeedResult::kNothingDone;
  }
  // The paint lock lasts until Finish releases it. Every path below leaves the loop only by break
  // or by its end, so Finish always runs.
  services_.Store.Tree().LockTreePaint(true);
  const formats::FeedMode mode = target->Kind() == store::NodeKind::kGroup ? formats::FeedMode::kRegisterFirst
                                                                           : formats::FeedMode::kRegisterBefore;
  services_.Totals = formats::UpdateRunTotals{};
  formats::FeedResult result = formats::FeedResult::kNothingDone;
  // The returned result is that of the last address processed, or of a declined declared feed.
  // Skipped addresses leave it as it was.
  for (size_t index = 0; index < addresses.size(); ++index) {
    const bool last = index + 1 == addresses.size();
    RegisteredAddress& outcome = outcomes_.emplace_back();
    const formats::AddressCredentials given = formats::SplitAddressCredentials(addresses[index]);
    // `entered` keeps the address without its credentials, for the error log. `address` is the
    // path form that is actually fetched.
    outcome.entered = given.address;
    outcome.address = FileAddressToPath(given.address);
    if (SkippedExtension(given.address)) {
      outcome.skipped = true;
      continue;
    }
    Step step = AskDuplicate(outcome.address, last, noQuestion);
    if (step != Step::kGo) {
      outcome.skipped = true;
      if (step == Step::kEnd) break;
      continue;
    }
    const formats::TDefParamType used = WithAddressCredentials(defaults, given);
    formats::FeedResult r = Process(target, outcome.address, mode, used, outcome);
    if (r == formats::FeedResult::kBadXml || r == formats::FeedResult::kNotAFeed) {
      // Perhaps an ordinary page: the first feed it declares is tried in its place.
      const std::string page = outcome.address;
      const std::string feed = DeclaredFeed(page, used.authorize);
      if (!feed.empty()) {
        step = AskDuplicate(feed, last, noQuestion);
        if (step != Step::kGo) {
          outcome.skipped = true;
          // A declined declared feed keeps the page's own failure as the result. It is neither
          // reported nor counted as an error.
          result = r;
          if (step == Step::kEnd) break;
          continue;
        }
        // Process overwrites the outcome, so from here it names the feed rather than the page.
        r = Process(target, feed, mode, ForDeclaredFeed(used, page, feed), outcome);
      }
    }
    result = r;
    Report(outcome, target, noQuestion);
  }
  Finish();
  return result;
}

ChannelRegistration::Step ChannelRegistration::AskDuplicate(const std::string& address, bool last, bool noQuestion) {
  if (noQuestion) return Step::kGo;
  // Duplicates are looked up by the lowercased address. Without a match, the address goes ahead
  // with no question.
  const std::string name = FindChannelByAddress(services_.Store.Tree().RootNode(), LowerAddress(address));
  if (name.empty()) return Step::kGo;
  const std::string question = DuplicateQuestion(address, name);
  // On the last address No has nothing left to skip to, so that question has no Cancel.
  if (last) {
    return services_.Dialogs.AskYesNo(question, platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)
               ? Step::kGo
               : Step::kEnd;
  }
  // Yes goes ahead, No skips this address, and Cancel ends the whole call.
  switch (services_.Dialogs.AskYesNoCancel(question, platform::MessageType::kConfirmation)) {
    case platform::DialogAnswer::kYes:
      return Step::kGo;
    case platform::DialogAnswer::kNo:
      return Step::kSkip;
    case platform::DialogAnswer::kCancel:
      break;
  }
  return Step::kEnd;
}

formats::FeedResult ChannelRegistration::Process(store::TTreeNodeExt* target, const std::string& address,
                                                 formats::FeedMode mode, const formats::TDefParamType& defaults,
                                                 RegisteredAddress& outcome) {
  store::TTreeNodeExt* channel = nullptr;
  const formats::FeedResult r =
      services_.Processor.ProcessFeedDocument(target, channel, std::nullopt, address, mode, false, defaults);
  outcome.address = address;
  outcome.result = r;
  outcome.cause = services_.Processor.FetchErrorCause();
  // Only a successful result that produced a channel-kind node records the channel. The first one
  // recorded is selected by Finish.
  if (!Failed(r) && channel != nullptr && store::IsChannelKind(channel->Kind())) {
    outcome.channel = channel;
    if (firstChannel_ == nullptr) firstChannel_ = channel;
  }
  return r;
}

std::string ChannelRegistration::DeclaredFeed(const std::string& pageAddress, const std::string& credentials) {
  formats::FetchRequest request;
  request.address = pageAddress;
  if (!credentials.empty()) {
    // The stored (scrambled) credentials are read back into "user:password" for fetching the page.
    const settings::Credential plain = settings::ReadCredential(credentials);
    request.authorization = plain.User + ":" + plain.Password;
  }
  const formats::FetchResult page = services_.Pages.FetchDocument(request);
  if (page.status != formats::FetchResult::Status::kDocument) return {};
  // Only the first kPageLoadLimitBytes of the page are searched for link elements.
  const std::string_view bytes = std::string_view(page.bytes).substr(0, formats::kPageLoadLimitBytes);
  const std::vector<std::string> feeds = FindFeedLinks(ReadPageLinkElements(bytes));
  if (feeds.empty()) return {};
  return ResolveFeedHref(pageAddress, text::TrimJ(feeds.front()));
}

void ChannelRegistration::Report(const RegisteredAddress& outcome, store::TTreeNodeExt* target, bool noQuestion) {
  store::TChannelTree& tree = services_.Store.Tree();
  const bool treeOpen = services_.Settings.TreeOpen == 1;
  const formats::FeedResult result = outcome.result;
  // Results from kChanged to kTreeChanged count as changes. Ancestors are expanded only when
  // TreeOpen is 1 and the result went beyond a plain kChanged.
  if (result >= formats::FeedResult::kChanged && result <= formats::FeedResult::kTreeChanged) {
    changed_ = true;
    if (treeOpen && result != formats::FeedResult::kChanged) tree.ExpandAncestors(target);
  } else if (Failed(result)) {
    // With noQuestion, neither a log entry nor a box is made, yet the failure is still counted.
    // The box is offered only when the view shows failure boxes.
    if (!noQuestion) {
      platform::Dialogs* box = services_.View.ShowsFailureBoxes() ? &services_.Dialogs : nullptr;
      LogError(tree, FailureOf(result), nullptr, services_.Xml.ParseError, Now(), outcome.entered, box, outcome.cause);
    }
    ++errorCount_;
    if (treeOpen) tree.ExpandAncestors(target);
  }
}

void ChannelRegistration::Finish() {
  RegistrationView& view = services_.View;
  // The balloon appears only when the summary of new items and errors is non-empty.
  const std::string summary = RunSummaryText(services_.Totals.NewItemCount, 0, errorCount_, false, false);
  if (!summary.empty()) view.ShowBalloon(services_.ProgramTitle, summary);
  enclosureFound_ = services_.Totals.EnclosurePending;
  // A first new channel that is already selected falls through to the ItemsChanged callback,
  // provided something changed.
  if (firstChannel_ != nullptr && firstChannel_ != view.SelectedNode()) {
    view.SelectNode(firstChannel_);
  } else if (changed_ && services_.ItemsChanged) {
    services_.ItemsChanged();
  }
  // The hand-over happens only when both its receiver and the media services are present.
  if (services_.HandOver != nullptr && services_.Media != nullptr) {
    services_.HandOver->HandOver(*services_.Media, services_.Settings);
  }
  services_.Store.Tree().LockTreePaint(false);
  view.SetCursor(RunCursor::kNormal);
}

}  // namespace fetch
