// SPDX-License-Identifier: MIT
// The headline pages follow the list-view restrictions, sites the secure-mode ones while
// secure mode is on.
#include <gtest/gtest.h>

#include "shell/navigation/ViewSecurity.h"

namespace shell {
namespace {

TEST(ViewSecurityTest, SummaryFollowsTheListSettingsAndSitesTheSecureModeSettings) {
  settings::Settings settings;
  settings.ListNoScript = true;
  settings.ListNoFrame = false;
  settings.ListNoImage = true;
  settings.SecNoScript = false;
  settings.SecNoVideo = true;

  const ViewSecurity summary = SecurityFor(settings, true);
  EXPECT_FALSE(summary.Scripts);
  EXPECT_TRUE(summary.Frames);
  EXPECT_FALSE(summary.Images);

  EXPECT_EQ(SecurityFor(settings, false), ViewSecurity{});  // a site outside secure mode
  settings.SecureMode = true;
  const ViewSecurity site = SecurityFor(settings, false);
  EXPECT_TRUE(site.Scripts);
  EXPECT_FALSE(site.Video);
  EXPECT_TRUE(site.Images);
  EXPECT_EQ(SecurityFor(settings, true), summary);  // secure mode leaves the headline pages alone
}

TEST(ViewSecurityTest, TheEnginesOptionsReachEveryViewAndSecureModeOnlyTakesAway) {
  settings::Settings settings;
  EXPECT_TRUE(SecurityFor(settings, false).Accelerated);
  settings.SiteScripts = false;
  settings.SiteImages = false;
  settings.GPURendering = false;
  for (bool summary : {false, true}) {
    EXPECT_FALSE(SecurityFor(settings, summary).Accelerated) << summary;
  }
  const ViewSecurity site = SecurityFor(settings, false);
  EXPECT_FALSE(site.Scripts);
  EXPECT_FALSE(site.Images);
  EXPECT_TRUE(site.Frames);
  // Secure mode that allows scripts and images does not bring back what the options took.
  settings.SecureMode = true;
  settings.SecNoScript = false;
  settings.SecNoImage = false;
  EXPECT_FALSE(SecurityFor(settings, false).Scripts);
  EXPECT_FALSE(SecurityFor(settings, false).Images);
  // The headline pages follow only the list-view settings.
  settings.ListNoImage = false;
  EXPECT_TRUE(SecurityFor(settings, true).Images);
}

}  // namespace
}  // namespace shell
