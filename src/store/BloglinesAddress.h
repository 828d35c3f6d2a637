// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "settings/Settings.h"

// The addresses of the feed-reading account service (Bloglines). The service has two base
// addresses, settings of their own: the programming interface (`BloglinesServiceBase`)
// and the web site (`BloglinesWebBase`). Every test compares a prefix exactly, letter case
// included, and answers false while the account service is off (`BloglinesSync`), so a
// channel whose address merely looks like one is treated as an ordinary feed then.
namespace store {

inline constexpr std::string_view kBloglinesItemPath = "getitems?s=";
inline constexpr std::string_view kBloglinesListPath = "listsubs";
inline constexpr std::string_view kBloglinesDisplayPath = "myblogs_display?since=0&sub=";
inline constexpr std::string_view kBloglinesManagePath = "manage_subs";
inline constexpr std::string_view kBloglinesSubscribePath = "sub?url=";

inline bool IsBloglinesAddress(std::string_view address, const settings::Settings& settings) {
  return settings.BloglinesSync && !settings.BloglinesServiceBase.empty() &&
         address.starts_with(settings.BloglinesServiceBase);
}

inline bool IsBloglinesItemAddress(std::string_view address, const settings::Settings& settings) {
  return IsBloglinesAddress(address, settings) &&
         address.substr(settings.BloglinesServiceBase.size()).starts_with(kBloglinesItemPath);
}

inline bool IsBloglinesListAddress(std::string_view address, const settings::Settings& settings) {
  return IsBloglinesAddress(address, settings) &&
         address.substr(settings.BloglinesServiceBase.size()).starts_with(kBloglinesListPath);
}

// The item address of a subscription: the service base + "getitems?s=" + its id.
inline std::string BloglinesItemAddress(const settings::Settings& settings, std::string_view subscriptionId) {
  return settings.BloglinesServiceBase + std::string(kBloglinesItemPath) + std::string(subscriptionId);
}

// The account's subscription list: the service base + "listsubs".
inline std::string BloglinesListAddress(const settings::Settings& settings) {
  return settings.BloglinesServiceBase + std::string(kBloglinesListPath);
}

// The service's page of the subscription of an item address (the callers test the item
// address first).
inline std::string BloglinesDisplayAddress(const settings::Settings& settings, std::string_view itemAddress) {
  const size_t prefix = settings.BloglinesServiceBase.size() + kBloglinesItemPath.size();
  const std::string_view id = itemAddress.size() > prefix ? itemAddress.substr(prefix) : std::string_view();
  return settings.BloglinesWebBase + std::string(kBloglinesDisplayPath) + std::string(id);
}

// What a double click on a channel fetched from `rdfurl` shows: the service's page of it
// while `BloglinesDbl` is on and the channels do not bypass the service; empty when the
// channel's own site is to be opened.
inline std::string BloglinesDoubleClickAddress(const settings::Settings& settings, std::string_view rdfurl) {
  if (!settings.BloglinesDbl || settings.BloglinesClone || !IsBloglinesItemAddress(rdfurl, settings)) return {};
  return BloglinesDisplayAddress(settings, rdfurl);
}

}  // namespace store
