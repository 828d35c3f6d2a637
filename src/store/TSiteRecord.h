// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace store {

class TSiteList;

// The states an item can be in; `read` holds one of them. The number is the one the data
// file and the journal store. A number other than these three read from a file is kept as
// it came, so that saving writes it back unchanged; the state rules treat it as above
// protected.
enum class ItemState : uint8_t {
  kUnread = 0,     // 未読
  kRead = 1,       // 既読
  kProtected = 2,  // 保護: never pruned, only the user deletes it
};

// The state a stored number stands for, and back.
constexpr ItemState ItemStateOfNumber(uint8_t number) {
  return static_cast<ItemState>(number);
}
constexpr uint8_t NumberOf(ItemState state) {
  return static_cast<uint8_t>(state);
}

// One item of a channel, and also a channel's own header (`TSiteList::Site`), where only
// the channel-level fields are used. The field names are the keys of the data file;
// `ListIndex`, `Owner` and `StatusEntry` live in memory only. Date-times are days since
// 1899-12-30 in local time.
struct TSiteRecord {
  std::string rdfurl;    // channel header only: the feed address
  std::string imgurl;    // channel header only: the feed image's address
  std::string imgtitle;  // channel header only: the feed image's title
  std::string imglink;   // channel header only: the feed image's link
  std::string title;
  std::string desc;     // the description as text
  std::string de_cd;    // the description in its CDATA or markup form
  std::string encoded;  // the full content as text
  std::string en_cd;    // the full content in its CDATA or markup form
  std::string link;
  double modified = 0;  // the item's date; used for sorting, age rules and display
  std::string creator;
  std::string category;
  std::string pubdate;  // the date text of the feed; empty when the feed gave none
  std::string xmlbase;
  std::string commurl;
  uint16_t commnum = 0;
  std::string enclose;
  ItemState read = ItemState::kUnread;
  int32_t ListIndex = 0;  // running number of the headline list, its last sort tie-break
  std::string mht;        // file name of the saved web archive in system/mhtml; empty = none
  // The article of the item's page as its channel's full text fetched it (markup); empty =
  // none. Pages show it in place of the description, which stays as the feed gave it.
  std::string article;
  // The channel the item belongs to, set when a list adds it. An error log entry points at
  // the failing channel's list while it lives in the error log's own list.
  TSiteList* Owner = nullptr;
  uint8_t StatusEntry = 0;  // 1 only for error log entries

  bool operator==(const TSiteRecord&) const = default;
};

}  // namespace store
