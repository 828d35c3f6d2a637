// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/offline/ArchiveComposer.h"
#include "shell/offline/OfflineSaver.h"

namespace shell::testing {

// A composer the test answers by hand (or at once), recording every request.
class FakeComposer : public ArchiveComposer {
 public:
  // Compose sets composing around its own body, so a request made while an earlier one is still
  // inside Compose adds to nested. That happens when answerAtOnce answers synchronously and the
  // callback starts the next request at once. Every request is recorded, and its callback waits in
  // pending until the test answers.
  void Compose(const ComposeRequest& request, Done done) override {
    if (composing) ++nested;
    composing = true;
    requests.push_back(request);
    pending = std::move(done);
    if (answerAtOnce) Succeed();
    composing = false;
  }
  // Counts each give-up and drops the waiting callback, so a later Succeed or Fail stops at the
  // assertion in Answer.
  void Abandon() override {
    ++abandoned;
    pending = nullptr;
  }
  void Succeed(const std::string& html = "<p>saved</p>") {
    // The header block and the blank line in front of the page make the answer look like an
    // archive.
    Answer({true, "Content-Type: text/html\r\n\r\n" + html, {}});
  }
  void Fail(const std::string& reason) { Answer({false, {}, reason}); }
  // pending is moved out and cleared before the callback runs. The callback may then start the
  // next request and store that request's callback without it being overwritten. ASSERT_TRUE
  // returns from Answer at once when nothing waits.
  void Answer(ComposeResult result) {
    ASSERT_TRUE(pending) << "no request waits";
    Done done = std::move(pending);
    pending = nullptr;
    done(std::move(result));
  }
  // Gives an empty string when nothing has been requested yet.
  std::string LastAddress() const { return requests.empty() ? std::string() : requests.back().address; }

  std::vector<ComposeRequest> requests;
  Done pending;
  int abandoned = 0;
  bool answerAtOnce = false;
  bool composing = false;
  int nested = 0;  // requests made from inside another one
};

// What the saving shows, recorded.
class RecordingSaverView : public OfflineSaverView {
 public:
  void SetSaveStatus(const std::string& text) override { statuses.push_back(text); }
  void ShowBalloon(const std::string& title, const std::string& text) override {
    // Title and text are joined by "|" into one string, which the tests compare whole.
    balloons.push_back(title + "|" + text);
  }
  // Pointers are kept, so tests check which item was repainted, not a copy of it.
  void RepaintItem(const store::TSiteRecord& item) override { repainted.push_back(&item); }
  void SavingFinished() override { ++finished; }
  void EntryDone(const SaveReport& report) override { reports.push_back(report); }

  std::vector<std::string> statuses;
  std::vector<std::string> balloons;
  std::vector<const store::TSiteRecord*> repainted;
  std::vector<SaveReport> reports;
  int finished = 0;
};

// 2024-03-05 12:00 local time.
inline std::time_t FixedNow() {
  std::tm local{};
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 12;
  // A tm_isdst of -1 lets mktime work out whether daylight saving applies. The result is then
  // local noon whatever the zone's rules.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace shell::testing
