// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/registration/ChannelFormRules.h"
#include "formats/feeds/DocumentSource.h"
#include "formats/html/HtmlExceptionList.h"
#include "formats/html/PatternFeed.h"
#include "platform/EventLoop.h"
#include "settings/Settings.h"

namespace app {

// One line of the preview (code page 932).
struct PatternPreviewItem {
  std::string title;
  std::string link;
  std::string text;  // the first characters of the description
};

// What the preview shows.
struct PatternPreviewResult {
  enum class State {
    kHidden,    // not pattern mode, or no pattern
    kFetching,  // the page is being read
    kFetchFailed,
    kItems,  // `items` (maybe none: then `message` says why)
    kError,  // the pattern cannot run: `message`
  };
  State state = State::kHidden;
  std::string pageTitle;
  std::vector<PatternPreviewItem> items;
  // The line shown above the items: what is happening, why nothing is listed, the fault,
  // or where the items come from and how many they are.
  std::string message;
};

class PatternPreviewView {
 public:
  virtual ~PatternPreviewView() = default;
  virtual void ShowPatternPreview(const PatternPreviewResult& result) = 0;
};

// What the registration dialog and the property panel show of the pattern being written.
struct PatternPreviewInput {
  std::string address;
  std::string authorization;  // "user:password"; empty = none
  std::string pattern;
  bool patternMode = false;  // HTML extraction on
};

// What the preview follows of the registration settings: the credentials go with the
// page read as they would with the channel's fetches, that is when their fields are open.
PatternPreviewInput PatternPreviewInputOf(const ChannelFormValues& values);

// The preview of an HTML-to-feed pattern: a moment after each change it lists what the
// pattern and the title expression take from the page, through the same extraction the
// update uses. The page is read once (again only when the address changes), off the main
// thread.
class PatternPreview {
 public:
  // A page read, run on a thread of its own; it gives up soon after its abort flag is set.
  using PageFetch = std::function<formats::FetchResult(const formats::FetchRequest&, const std::atomic<bool>& abort)>;
  // Called on the main thread before each page read: the read to run, with the settings
  // as they are then.
  using PageFetchMaker = std::function<PageFetch()>;
  static constexpr int64_t kDelayMs = 500;
  // The characters of the description shown.
  static constexpr size_t kTextChars = 60;

  PatternPreview(platform::EventLoop& loop, PageFetchMaker makeFetch, formats::HtmlExceptionList exceptions);
  PatternPreview(const PatternPreview&) = delete;
  PatternPreview& operator=(const PatternPreview&) = delete;
  // Gives up a page read that is still under way and waits for its thread.
  ~PatternPreview();

  void Attach(PatternPreviewView* view) { view_ = view; }
  void Changed(PatternPreviewInput input);

  // The result for a page and an input (the work done after each change).
  static PatternPreviewResult Extract(const std::string& page, const PatternPreviewInput& input,
                                      const formats::HtmlExceptionList& exceptions);

 private:
  void Refresh();
  void StartFetch();
  void Show(const PatternPreviewResult& result);

  platform::EventLoop& loop_;
  PageFetchMaker makeFetch_;
  formats::HtmlExceptionList exceptions_;
  platform::Timer delay_;
  PatternPreviewView* view_ = nullptr;
  PatternPreviewInput input_;
  std::optional<std::string> pageAddress_;  // the address of `page_`
  formats::FetchResult page_;
  bool fetching_ = false;
  std::atomic<bool> abort_{false};
  std::thread worker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The page reads of the window's previews: fetches over the normal HTTP path with the
// network settings of `settings` at the time of each read, each on a session of its own.
// `settings` must outlive the preview.
PatternPreview::PageFetchMaker HttpPageFetch(const settings::Settings& settings);

}  // namespace app
