// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace store {
class TTreeNodeExt;
}

// One row of the synchronisation panel, which shows either the shared list of the FTP
// synchronisation or the subscriptions of the account service.
namespace syncing {

// The pictures of the rows.
enum RowPicture : int {
  kPictureFeed = 0,        // a feed of the shared list that this computer does not read
  kPictureHtml = 1,        // an HTML page of the shared list
  kPictureNew = 2,         // registered here from the shared list; an account's subscription not in the tree
  kPictureRegistered = 4,  // an account's subscription that the tree holds (grey)
  kPictureLocalOnly = 5,   // a channel of the tree that the account does not list (red)
};

// Whether a row is drawn in grey or red text.
enum class RowColour { kNormal, kGrey, kRed };
RowColour ColourOf(int picture);

struct SyncRow {
  int picture = kPictureFeed;
  std::string caption;  // "サイト名"
  std::string column2;  // "更新日" for the shared list, "グループ" for the account's
  std::string site;     // "URL"
  std::string feed;     // "フィード"
  std::string other;    // "その他": the pattern of an HTML page, a subscription's own feed address
  // The tree's channel a picture-5 row stands for.
  store::TTreeNodeExt* node = nullptr;

  bool operator==(const SyncRow&) const = default;
};

}  // namespace syncing
