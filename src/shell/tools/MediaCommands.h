// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "formats/media/MediaHandOver.h"
#include "formats/media/MediaQueue.h"
#include "settings/Settings.h"
#include "shell/tools/DesktopOpener.h"
#include "store/TSiteRecord.h"

namespace shell {

// The captions of the enclosure commands of the headline menus (UTF-8 as written here).
inline constexpr const char* kHandToPodhallCaption = "Podhallに転送(&P)";
inline constexpr const char* kOpenEnclosureCaption = "既定のアプリで開く(&U)";

// Everything the enclosure commands work with. The application owns each of them.
struct MediaServices {
  const settings::Settings& settings;
  formats::MediaQueue& queue;
  formats::MediaHandOver& handOver;
  DesktopOpener& opener;
};

// A headline's enclosure (its attached media file): handed to the media program Podhall
// when it is installed, otherwise opened by the desktop's default application for it.
class MediaCommands {
 public:
  explicit MediaCommands(MediaServices services) : services_(services) {}

  // The enclosure's address resolved against its channel's site (code page 932), or ""
  // when the item has none.
  static std::string EnclosureAddress(const store::TSiteRecord& item);

  bool PodhallInstalled() const { return services_.handOver.PodhallInstalled(); }

  // Queues the enclosure, with the title of its channel, and hands the queue to Podhall.
  // False when Podhall is not installed or the item has no enclosure.
  bool HandToPodhall(const store::TSiteRecord& item);

  // Gives the enclosure's address to the desktop's opener. False when the item has no
  // enclosure, its address is no web address, or the opener could not be started.
  bool OpenEnclosure(const store::TSiteRecord& item);

 private:
  MediaServices services_;
};

}  // namespace shell
