// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "settings/Settings.h"

namespace shell {

// What an archive is composed without: the suppression flags, one bit each.
enum ArchiveSuppression : int {
  kSuppressImages = 1,
  kSuppressSounds = 2,
  kSuppressFrames = 4,
  kSuppressObjects = 8,
  kSuppressStyleSheets = 16,
};

// The flags for what the Mht settings leave out of offline copies and scraps.
int SuppressionFlags(const settings::Settings& settings);

// One page to compose: its address (native text, without a fragment), what to leave out,
// and how long loading the page may take before it counts as failed.
struct ComposeRequest {
  std::string address;
  int suppress = 0;
  int64_t timeLimitMs = 0;
};

// How a composition ended: the archive as the engine wrote it (MIME HTML), or why there
// is none (a short native text for a report).
struct ComposeResult {
  bool composed = false;
  std::string archive;
  std::string reason;
};

// Composes web archives: loads a page the way the browser shows it and saves it with its
// images and style sheets as one MIME HTML document. One page at a time: a request is
// made only after the previous one has been answered or abandoned.
class ArchiveComposer {
 public:
  using Done = std::function<void(ComposeResult result)>;

  virtual ~ArchiveComposer() = default;

  // Starts composing; `done` is called once, on the main thread, when the archive is
  // there or has failed (possibly before Compose returns).
  virtual void Compose(const ComposeRequest& request, Done done) = 0;

  // Gives up the request in progress: its `done` is never called.
  virtual void Abandon() = 0;
};

}  // namespace shell
