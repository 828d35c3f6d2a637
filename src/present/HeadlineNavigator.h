// SPDX-License-Identifier: MIT
#pragma once

#include "present/HeadlineList.h"
#include "present/HeadlineRowCommands.h"
#include "present/HeadlineStatus.h"
#include "present/UnreadSeeker.h"

namespace present {

// The keys the headline list handles itself.
enum class ListKey { kEnter, kSpace, kLeft, kRight, kDelete };

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool None() const { return !shift && !ctrl && !alt; }
};

// Moving through the headline list and the tree: the next unread item, the list's own
// keys, and opening a row's page.
class HeadlineNavigator {
 public:
  static constexpr int kListDelayKeyboardMs = 200;
  static constexpr int kTreeDelayKeyboardMs = 400;

  HeadlineNavigator(HeadlineList& list, HeadlineRowCommands& commands, HeadlineStatus& status,
                    const HeadlineSortFilter& filters, const HeadlineServices& services);

  // The next unread item: in the list, then in the nodes after the selected one. With
  // `strict`, only a channel's (or with SeekGroup a group's) rows count in the list.
  bool SeekNextUnread(bool strict);
  bool ListViewKeyDown(ListKey key, KeyModifiers modifiers);
  // Opens the command row's item: its own page, or its summary page where Enter shows it.
  void OpenRowPage(bool byEnter, bool shiftHeld = false);

 private:
  int FindUnreadRow(bool firstRound) const;
  void SpaceKey(KeyModifiers modifiers);
  void MoveOneRow();
  void MoveToNode(store::TTreeNodeExt* node, bool autoSelect);

  HeadlineList& list_;
  HeadlineRowCommands& commands_;
  HeadlineStatus& status_;
  const HeadlineSortFilter& filters_;
  const settings::Settings& settings_;
  platform::Dialogs& dialogs_;
  store::SearchCountControl& searchCount_;
  HeadlineView& view_;
  PageRenderer& renderer_;
  OpenPage& opener_;
  const platform::UiLock& lock_;
  UnreadSeeker seeker_;
};

}  // namespace present
