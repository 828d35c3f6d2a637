// SPDX-License-Identifier: MIT
#include "shell/navigation/ViewSecurity.h"

namespace shell {

// Derives what a view may do from the settings, and GPU drawing follows GPURendering in every
// case. A summary view takes each of the other five flags as the inverse of its ListNo setting. A
// site takes scripts and images from SiteScripts and SiteImages and keeps frames, video and sound
// on, until secure mode turns any of them off.
ViewSecurity SecurityFor(const settings::Settings& settings, bool showsSummary) {
  ViewSecurity security;
  security.Accelerated = settings.GPURendering;
  if (showsSummary) {
    security.Scripts = !settings.ListNoScript;
    security.Frames = !settings.ListNoFrame;
    security.Video = !settings.ListNoVideo;
    security.Sound = !settings.ListNoSound;
    security.Images = !settings.ListNoImage;
    return security;
  }
  security.Scripts = settings.SiteScripts;
  security.Images = settings.SiteImages;
  // Secure mode only ever takes more away.
  if (settings.SecureMode) {
    security.Scripts = security.Scripts && !settings.SecNoScript;
    security.Frames = !settings.SecNoFrame;
    security.Video = !settings.SecNoVideo;
    security.Sound = !settings.SecNoSound;
    security.Images = security.Images && !settings.SecNoImage;
  }
  return security;
}

}  // namespace shell
