// SPDX-License-Identifier: MIT
#include "shell/offline/ArchiveComposer.h"

namespace shell {

// Builds the suppression bits from the Mht settings: each content kind switched off sets its bit,
// so with every kind on the result is 0.
int SuppressionFlags(const settings::Settings& settings) {
  return (settings.MhtImages ? 0 : kSuppressImages) | (settings.MhtBGSounds ? 0 : kSuppressSounds) |
         (settings.MhtObjects ? 0 : kSuppressObjects) | (settings.MhtStyleSheets ? 0 : kSuppressStyleSheets) |
         (settings.MhtFrames ? 0 : kSuppressFrames);
}

}  // namespace shell
