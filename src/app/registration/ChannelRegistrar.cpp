// SPDX-License-Identifier: MIT
#include "app/registration/ChannelRegistrar.h"

#include "formats/feeds/FeedDate.h"

namespace app {

// Members are built in declaration order: totals_, then processor_, then registration_. So
// &totals_ and processor_ already exist when each services object is made from them.
ChannelRegistrar::ChannelRegistrar(DataSession& session, RegistrarParts parts)
    : processor_(FeedServicesFor(session, parts)), registration_(RegistrationServicesFor(session, parts)) {}

fetch::RegistrationServices ChannelRegistrar::RegistrationServicesFor(DataSession& session,
                                                                      const RegistrarParts& parts) {
  // The registration gets the feed processor and the run totals that the processing also writes
  // to.
  fetch::RegistrationServices services{session.Store(), session.Settings(), parts.Dialogs, session.Xml(), processor_,
                                       totals_,         parts.Web,          parts.View};
  services.HandOver = parts.HandOver;
  services.Media = parts.Media;
  services.FtpPreRun = parts.FtpPreRun;
  services.ItemsChanged = parts.ItemsChanged;
  services.ProgramTitle = session.Settings().ProgramTitle;
  return services;
}

formats::FeedServices ChannelRegistrar::FeedServicesFor(DataSession& session, const RegistrarParts& parts) {
  formats::FeedServices services{session.Store(), session.Settings(), parts.Dialogs, session.Xml()};
  services.Journal = &session.Journal();
  services.Network = &parts.Web;
  services.HtmlBuilder = parts.Html;
  services.Totals = &totals_;
  services.Sync = parts.Sync;
  services.Media.Queue = parts.Media;
  // Podhall's presence is read once, here at construction; with no hand-over it counts as not
  // installed.
  services.Media.PodhallInstalled = parts.HandOver != nullptr && parts.HandOver->PodhallInstalled();
  // Feed dates are read with the machine's time zone rules.
  services.LocalZone = formats::ZoneRules::Machine();
  return services;
}

}  // namespace app
