// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fetch/HttpSettings.h"
#include "platform/EventLoop.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"

// The channels' site icons: each host's icon (the one its page declares, else
// /favicon.ico) kept as one file in the data folder's system/icons/, fetched when a
// channel is registered and refreshed at most once a week, bounded in size and count. A
// site's bytes are taken only when they are a picture of a sensible size; anything else
// leaves an empty file, which says "tried, none" until the next week.
namespace fetch {

inline constexpr size_t kMaxIconBytes = 100 * 1024;               // an icon's file, at most
inline constexpr size_t kMaxIconPageBytes = size_t{1024} * 1024;  // the page read for its declared icon
inline constexpr int kMaxIconSide = 256;                          // pixels, either way
inline constexpr size_t kMaxIconFiles = 1000;                     // files in system/icons/
inline constexpr std::time_t kIconRefreshSeconds = 7 * 24 * 60 * 60;
// Each request of an icon's fetch may take this long at most, whatever the settings say.
inline constexpr int64_t kIconRequestMs = 20'000;

// The folder of the icons in a data folder (with a trailing "/").
std::string SiteIconFolder(const std::string& dataFolder);

// The host of an http or https address as HostKey gives it ("www.example.jp"); empty for
// any other address.
std::string AddressHost(std::string_view address);

// The page a channel's icon comes from: its site (the feed's link), else its feed's own
// address. Code page 932 as the channel holds it.
std::string IconSiteAddress(const store::TSiteList& channel);

// The file name of a host's icon: the host's letters, digits, dots and hyphens (anything
// else becomes "_"), at most 200 of them, and ".icon".
std::string SiteIconFileName(std::string_view host);

// Whether a node shows its site's icon: channels at rest, neither stopped nor failing nor
// being fetched (those, saved searches and groups keep the program's own pictures).
bool ShowsSiteIcon(const store::TTreeNodeExt& node);

// Whether bytes are a picture fit to be an icon: ICO, PNG, GIF, JPEG or BMP by their first
// bytes, at most kMaxIconBytes, and where the format says its size in its header, no side
// above kMaxIconSide. SVG and anything else is refused.
bool AcceptableIcon(std::string_view bytes);

// Where to look for a site's icon, in order: the icons the page declares (`rel` "icon",
// "shortcut icon", "apple-touch-icon"), made absolute against the page, then /favicon.ico
// of the page's origin. `page` is the page's bytes, `address` the page's final address.
std::vector<std::string> IconCandidates(std::string_view page, std::string_view address);

// Fetches the icons of hosts on a thread of its own, one host after another, and writes
// each into system/icons/ (through a temporary file). The owner is told on the main thread
// when a host's file changed. Going away stops the fetch within a tenth of a second and
// waits for the thread.
class SiteIconFetcher {
 public:
  using Stored = std::function<void(const std::string& host)>;

  SiteIconFetcher(
      platform::EventLoop& loop, std::string dataFolder, Stored stored,
      std::function<std::time_t()> now = [] { return std::time(nullptr); });
  SiteIconFetcher(const SiteIconFetcher&) = delete;
  SiteIconFetcher& operator=(const SiteIconFetcher&) = delete;
  ~SiteIconFetcher();

  // Fetches the icon of the site at `address` (code page 932) unless its host has a file
  // younger than a week (`force`: whatever its age, as for a new registration) or waits
  // already. `http` gives the proxy and the agent.
  void Request(const std::string& address, const HttpSettings& http, bool force);

  // Whether a fetch runs or waits.
  bool Busy() const;
  // Whether the host's file is younger than a week.
  bool Fresh(const std::string& host) const;

 private:
  struct Job {
    std::string host;
    std::string address;  // UTF-8
    HttpSettings http;
  };

  void Work(std::stop_token stop);
  void Fetch(const Job& job);
  void Bound();

  platform::EventLoop& loop_;
  std::string folder_;
  Stored stored_;
  std::function<std::time_t()> now_;
  mutable std::mutex mutex_;
  std::deque<Job> jobs_;
  std::set<std::string> waiting_;  // the hosts of jobs_ and of the job in hand
  bool working_ = false;
  std::atomic<bool> abort_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::jthread thread_;
};

}  // namespace fetch
