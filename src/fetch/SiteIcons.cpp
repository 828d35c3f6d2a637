// SPDX-License-Identifier: MIT
#include "fetch/SiteIcons.h"

#include <algorithm>
#include <utility>

#include "fetch/HostSlots.h"
#include "fetch/ProxySettings.h"
#include "platform/Ascii.h"
#include "platform/Files.h"
#include "platform/HtmlDocument.h"
#include "platform/HttpTransport.h"
#include "text/Convert.h"

namespace fetch {
namespace {

// Longer hosts are cut to this length before becoming a file name.
constexpr size_t kMaxHostLetters = 200;

// Like Big32 and Little32 below, this reads without checking bounds; callers check the length
// first.
uint32_t Little16(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

uint32_t Big32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The result is signed because a BMP height may be negative, meaning the rows are stored top down.
int32_t Little32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int32_t>(value);
}

bool SideFits(int64_t side) {
  return side > 0 && side <= kMaxIconSide;
}

// An icon file: its directory of images, each no larger than 256 (written as 0), lying
// inside the file.
bool AcceptableIco(std::string_view bytes) {
  // The header is 6 bytes with the image count at offset 4, and each directory entry takes 16
  // bytes. For example, 2 images need at least 38 bytes.
  if (bytes.size() < 6) return false;
  const uint32_t count = Little16(bytes, 4);
  if (count == 0 || bytes.size() < 6 + size_t{16} * count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = 6 + size_t{16} * i;
    const auto size = static_cast<uint32_t>(Little32(bytes, entry + 8));
    const auto offset = static_cast<uint32_t>(Little32(bytes, entry + 12));
    // The check is written as size > size() - offset rather than offset + size > size(), so it
    // cannot overflow. offset is already below size(), so the subtraction cannot wrap.
    if (size == 0 || offset >= bytes.size() || size > bytes.size() - offset) return false;
    // An image stored as PNG says its size again, and that one counts.
    const std::string_view image = bytes.substr(offset, size);
    if (image.starts_with("\x89PNG\r\n\x1a\n") && !AcceptableIcon(image)) return false;
  }
  return true;
}

}  // namespace

// dataFolder is joined as it is, so it must end with a separator.
std::string SiteIconFolder(const std::string& dataFolder) {
  return dataFolder + "system/icons/";
}

std::string AddressHost(std::string_view address) {
  // The host as the fetches' per-host limit knows it, for web addresses only.
  const bool web =
      platform::StartsWithAsciiNoCase(address, "http://") || platform::StartsWithAsciiNoCase(address, "https://");
  // An empty result means the address is no web address, and callers treat it as having no host.
  return web ? HostKey(address) : std::string();
}

std::string IconSiteAddress(const store::TSiteList& channel) {
  // The site's page is preferred when it is a web address; otherwise the feed's own address is
  // used.
  return AddressHost(channel.Site.link).empty() ? channel.Site.rdfurl : channel.Site.link;
}

std::string SiteIconFileName(std::string_view host) {
  std::string name;
  // Only lower-case letters, digits, dots and hyphens survive; anything else, upper case included,
  // becomes '_'. For example, "My.Host" gives "_y._ost.icon".
  for (char c : host.substr(0, kMaxHostLetters)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    name.push_back(plain ? c : '_');
  }
  // A name of dots alone would be no file of the folder.
  if (name.find_first_not_of('.') == std::string::npos) name.insert(0, "_");
  return name + ".icon";
}

bool ShowsSiteIcon(const store::TTreeNodeExt& node) {
  return node.Kind() == store::NodeKind::kChannel && node.Data() != nullptr;
}

bool AcceptableIcon(std::string_view bytes) {
  // The size limit comes before any signature check, so every branch below reads within
  // kMaxIconBytes.
  if (bytes.empty() || bytes.size() > kMaxIconBytes) return false;
  if (bytes.starts_with(std::string_view("\x00\x00\x01\x00", 4))) return AcceptableIco(bytes);
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) {
    // In a PNG the IHDR chunk name sits at offset 12, followed by the width and height as
    // big-endian 32-bit values.
    return bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR" && SideFits(Big32(bytes, 16)) &&
           SideFits(Big32(bytes, 20));
  }
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
    // A GIF stores its screen width and height as little-endian 16-bit values at offsets 6 and 8.
    return bytes.size() >= 10 && SideFits(Little16(bytes, 6)) && SideFits(Little16(bytes, 8));
  }
  if (bytes.starts_with("BM")) {
    if (bytes.size() < 26) return false;
    const int64_t width = Little32(bytes, 18);
    const int64_t height = Little32(bytes, 22);
    // The BMP width and height are at offsets 18 and 22. Only the magnitude of the height is
    // checked, and the 64-bit value keeps the negation from overflowing.
    return SideFits(width) && SideFits(height < 0 ? -height : height);
  }
  // JPEG keeps its size deep in its segments; the size limit of the file bounds it.
  return bytes.starts_with("\xff\xd8\xff");
}

std::vector<std::string> IconCandidates(std::string_view page, std::string_view address) {
  std::vector<std::string> candidates;
  const platform::HtmlDocument document = platform::HtmlDocument::ParseDeclared(page);
  // A base given in the page takes the place of the page's own address.
  const std::string base = document.BaseHref().empty() ? std::string(address) : document.BaseHref();
  for (const platform::HtmlLinkElement& link : document.LinkElements()) {
    std::string rel = link.rel;
    for (char& c : rel) c = platform::AsciiLower(c);
    const bool icon = rel == "icon" || rel == "shortcut icon" || rel == "apple-touch-icon";
    if (!icon || link.href.empty()) continue;
    // href is resolved against the base, and that result is resolved against the page address, so
    // a relative base still gives an absolute target.
    std::string target = platform::ResolveUri(address, platform::ResolveUri(base, link.href));
    // Only web addresses are kept, in document order, without duplicates.
    if (!AddressHost(target).empty() && std::find(candidates.begin(), candidates.end(), target) == candidates.end()) {
      candidates.push_back(std::move(target));
    }
  }
  const std::string host = AddressHost(address);
  if (!host.empty()) {
    const size_t scheme = address.find("://");
    const std::string_view rest = address.substr(scheme + 3);
    const std::string origin =
        std::string(address.substr(0, scheme + 3)) + std::string(rest.substr(0, rest.find_first_of("/?#")));
    std::string favicon = origin + "/favicon.ico";
    if (std::find(candidates.begin(), candidates.end(), favicon) == candidates.end()) {
      candidates.push_back(std::move(favicon));
    }
  }
  return candidates;
}

SiteIconFetcher::SiteIconFetcher(platform::EventLoop& loop, std::string dataFolder, Stored stored,
                                 std::function<std::time_t()> now)
    : loop_(loop), folder_(SiteIconFolder(dataFolder)), stored_(std::move(stored)), now_(std::move(now)) {}

SiteIconFetcher::~SiteIconFetcher() {
  *alive_ = false;
  abort_ = true;
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

bool SiteIconFetcher::Busy() const {
  const std::lock_guard lock(mutex_);
  return working_;
}

bool SiteIconFetcher::Fresh(const std::string& host) const {
  const std::optional<std::time_t> modified = platform::ModificationTime(folder_ + SiteIconFileName(host));
  // An empty file also counts as fresh, so a site without an icon is not asked again until its
  // time is up.
  return modified && now_() - *modified < kIconRefreshSeconds;
}

void SiteIconFetcher::Request(const std::string& address, const HttpSettings& http, bool force) {
  // The address is converted from Shift JIS to UTF-8 before its host is taken.
  const std::string utf8 = text::SjisToUtf8(address);
  const std::string host = AddressHost(utf8);
  if (host.empty() || (!force && Fresh(host))) return;
  const std::lock_guard lock(mutex_);
  // waiting_ holds every host queued or being fetched. A second request for one of them is dropped
  // until Work erases it.
  if (!waiting_.insert(host).second) return;
  jobs_.push_back(Job{host, utf8, http});
  // While a thread is working, it picks up the new job from the queue itself.
  if (working_) return;
  working_ = true;
  // The thread of the last batch has ended its loop, or is about to: it is joined here.
  if (thread_.joinable()) thread_.join();
  thread_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

void SiteIconFetcher::Work(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      const std::lock_guard lock(mutex_);
      // working_ is cleared under the same lock that Request takes. A job queued after this point
      // therefore finds working_ false and starts a new thread.
      if (jobs_.empty() || stop.stop_requested()) {
        working_ = false;
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Fetch(job);
    {
      const std::lock_guard lock(mutex_);
      waiting_.erase(job.host);
    }
    // Once the destructor has begun, nothing more is posted.
    if (abort_) continue;
    // The callback holds its own copy of alive_, so it can tell whether the fetcher still exists
    // when the loop runs it.
    loop_.Post([this, alive = alive_, host = job.host] {
      if (*alive && stored_) stored_(host);
    });
  }
}

void SiteIconFetcher::Fetch(const Job& job) {
  platform::HttpTransport transport(job.http.UserAgent, TransportProxy(job.http.Proxy));
  // Each timeout from the settings is capped at kIconRequestMs, and a setting of 0 or less takes
  // kIconRequestMs itself.
  auto get = [&](const std::string& address, size_t limit) {
    platform::HttpRequest request;
    request.url = address;
    request.maxBodyBytes = limit;
    request.connectTimeoutMs = job.http.ConnectTimeoutMs;
    request.receiveTimeoutMs =
        std::min<int64_t>(job.http.ReceiveTimeoutMs > 0 ? job.http.ReceiveTimeoutMs : kIconRequestMs, kIconRequestMs);
    request.totalTimeoutMs =
        std::min<int64_t>(job.http.TotalTimeoutMs > 0 ? job.http.TotalTimeoutMs : kIconRequestMs, kIconRequestMs);
    request.abort = &abort_;
    return transport.Get(request);
  };
  std::string icon;
  const platform::HttpResponse page = get(job.address, kMaxIconPageBytes);
  // A page that did not arrive complete with status 200 gives no links, which leaves only the
  // favicon candidate.
  const bool pageRead = page.outcome == platform::HttpOutcome::kCompleted && page.status == 200;
  const std::vector<std::string> candidates = IconCandidates(
      pageRead ? std::string_view(page.body) : std::string_view(), page.finalUrl.empty() ? job.address : page.finalUrl);
  // The first candidate that answers 200 with an acceptable icon wins; the rest are not asked.
  for (const std::string& candidate : candidates) {
    if (abort_) return;
    const platform::HttpResponse answer = get(candidate, kMaxIconBytes);
    if (answer.outcome == platform::HttpOutcome::kCompleted && answer.status == 200 && AcceptableIcon(answer.body)) {
      icon = answer.body;
      break;
    }
  }
  // An aborted fetch writes no file, so the host is not fresh and will be asked again.
  if (abort_ || !platform::CreateFolders(folder_)) return;
  // An empty file says that the site was asked and had no icon, until the next week.
  platform::WriteFileDurably(folder_ + SiteIconFileName(job.host), icon);
  Bound();
}

void SiteIconFetcher::Bound() {
  // At most kMaxIconFiles files are kept, and the oldest by modification time are removed first. A
  // file whose time cannot be read counts as time 0, so it goes first. For example, 3 files over
  // the limit remove the 3 oldest.
  std::vector<std::string> names = platform::ListFiles(folder_);
  if (names.size() <= kMaxIconFiles) return;
  std::vector<std::pair<std::time_t, std::string>> aged;
  for (std::string& name : names) {
    aged.emplace_back(platform::ModificationTime(folder_ + name).value_or(0), std::move(name));
  }
  std::sort(aged.begin(), aged.end());
  for (size_t i = 0; i + kMaxIconFiles < aged.size(); ++i) platform::RemoveIfPresent(folder_ + aged[i].second);
}

}  // namespace fetch
