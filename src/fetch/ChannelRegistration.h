// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fetch/FtpPreRunStep.h"
#include "fetch/UpdateRunView.h"
#include "formats/feeds/DocumentSource.h"
#include "formats/feeds/FeedProcessor.h"
#include "formats/feeds/TDefParamType.h"
#include "formats/media/MediaHandOver.h"
#include "platform/Dialogs.h"
#include "store/ChannelStore.h"

namespace fetch {

// What registration shows and asks of the main window. The defaults do nothing, so
// plover-cli overrides only what it has.
class RegistrationView {
 public:
  virtual ~RegistrationView() = default;
  virtual store::TTreeNodeExt* SelectedNode() const { return nullptr; }
  virtual void SelectNode(store::TTreeNodeExt* /*node*/) {}
  virtual void SetCursor(RunCursor /*cursor*/) {}
  // The summary of the registration, as an information balloon headed by `title`.
  virtual void ShowBalloon(const std::string& /*title*/, const std::string& /*text*/) {}
  // Whether a failed address is reported in a message box as well as in the error log. A
  // front end that lists what became of every address itself (plover-cli) says no, so that
  // each failure is told once.
  virtual bool ShowsFailureBoxes() const { return true; }
};

// Everything registration works with, owned by the application.
struct RegistrationServices {
  store::ChannelStore& Store;
  const settings::Settings& Settings;
  platform::Dialogs& Dialogs;
  formats::XmlContext& Xml;
  // Feed processing reads the documents; it must count into `Totals`.
  formats::FeedProcessor& Processor;
  formats::UpdateRunTotals& Totals;
  // Reads an ordinary web page for its declared feeds (within HTTPTimeout).
  formats::DocumentSource& Pages;
  RegistrationView& View;
  FtpPreRunStep* FtpPreRun = nullptr;          // none: registration always goes ahead
  formats::MediaHandOver* HandOver = nullptr;  // none: nothing is handed to Podhall
  formats::MediaQueue* Media = nullptr;
  std::function<double()> Now;  // local date-time; empty: the system clock
  // The registration changed the items of the selected node: its headline list is built
  // again. Empty: the front end shows no list.
  std::function<void()> ItemsChanged;
  std::string ProgramTitle = "Plover";
};

// What became of one address.
struct RegisteredAddress {
  std::string entered;  // the address as given, without a password written into it
  std::string address;  // the address finally processed (a page's feed, a file path)
  formats::FeedResult result = formats::FeedResult::kNothingDone;
  std::string cause;                       // what made a failed fetch fail ("404 Not Found"); may be empty
  bool skipped = false;                    // a shortcut or mail file, or a duplicate answered No
  store::TTreeNodeExt* channel = nullptr;  // the channel node made for it, if any
};

// Puts new channels into the tree: the duplicate question, feed processing in
// registration mode, the fallback to the feeds an ordinary page declares, the error
// reports and the summary. A user name and password written into an address
// ("http://user:pass@host/") are taken out of it into the channel's credentials, which go
// only to the origin of that address. Main thread only.
class ChannelRegistration {
 public:
  explicit ChannelRegistration(RegistrationServices services) : services_(std::move(services)) {}

  // Registers every address under `target`: as its first child when it is a group (or
  // the root), else just before it. `noQuestion` asks nothing and logs nothing. The
  // result is the feed processing code of the last address handled (0 when none was).
  formats::FeedResult AddChannels(const std::vector<std::string>& addresses, store::TTreeNodeExt* target,
                                  bool noQuestion, const formats::TDefParamType& defaults);

  // The addresses of the latest call, in order, as far as it got.
  const std::vector<RegisteredAddress>& Outcomes() const { return outcomes_; }
  // The first channel node the latest call made (nullptr when none).
  store::TTreeNodeExt* FirstChannel() const { return firstChannel_; }
  // Whether a feed registered by the latest call carried enclosures.
  bool EnclosureFound() const { return enclosureFound_; }
  int ErrorCount() const { return errorCount_; }
  bool Changed() const { return changed_; }

  // Whether a registration result is a success (a channel or a group was added).
  static bool Succeeded(formats::FeedResult result) {
    return result >= formats::FeedResult::kChanged && result <= formats::FeedResult::kTreeChanged;
  }

  // The duplicate question for an address registered as `name` already.
  static std::string DuplicateQuestion(const std::string& address, const std::string& name);
  // A "file:///" address as a path; anything else unchanged. The "/" separators stay.
  static std::string FileAddressToPath(const std::string& address);

 private:
  enum class Step { kGo, kSkip, kEnd };
  Step AskDuplicate(const std::string& address, bool last, bool noQuestion);
  formats::FeedResult Process(store::TTreeNodeExt* target, const std::string& address, formats::FeedMode mode,
                              const formats::TDefParamType& defaults, RegisteredAddress& outcome);
  // The feed a web page declares, resolved against the page; empty without one.
  std::string DeclaredFeed(const std::string& pageAddress, const std::string& credentials);
  void Report(const RegisteredAddress& outcome, store::TTreeNodeExt* target, bool noQuestion);
  void Finish();
  double Now() const;

  RegistrationServices services_;
  std::vector<RegisteredAddress> outcomes_;
  store::TTreeNodeExt* firstChannel_ = nullptr;
  bool enclosureFound_ = false;
  bool changed_ = false;
  int errorCount_ = 0;
};

}  // namespace fetch
