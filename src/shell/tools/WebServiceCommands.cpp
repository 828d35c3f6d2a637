// SPDX-License-Identifier: MIT
#include "shell/tools/WebServiceCommands.h"

#include "text/Cut.h"
#include "text/Literal.h"

namespace shell {

namespace {

// A service address that the user gave without its final "/".
std::string WithSlash(const std::string& address) {
  // An empty result stays empty instead of becoming "/", so an unset address is not turned into a
  // bare slash; "abc" becomes "abc/", and "abc/" is returned as it is.
  const std::string trimmed = text::TrimJ(address);
  if (trimmed.empty() || trimmed.back() == '/') return trimmed;
  return trimmed + "/";
}

settings::ToolRecord Record(std::vector<std::string> fields) {
  settings::ToolRecord record;
  record.Fields = std::move(fields);
  return record;
}

}  // namespace

// Every case builds seven fields; the $...$ placeholders stay literal in the command text, and
// only the Delicious name and the two bookmark addresses are read from the settings.
settings::ToolRecord WebServiceRecord(WebService service, const settings::Settings& settings) {
  switch (service) {
    case WebService::kHatenaBookmark:
      return Record(
          {"", "",
           WithSlash(settings.HatenabookAddress) + "add?mode=confirm&is_bm=1&title=$AUTO_TITLE$&url=$AUTO_LINK$",
           "UTF-8", "NEW", "5", text::J("Hatena::Bookmarkにブックマークします")});
    case WebService::kDelicious:
      return Record({"", "", WithSlash(settings.DeliciousAddress) + "post?url=$AUTO_LINK$&title=$AUTO_TITLE$", "UTF-8",
                     "NEW", "7", settings.DeliciousName + text::J("にブックマークします")});
    case WebService::kMail:
      // Each value stays one argument (see ToolArguments); xdg-email puts them into the
      // mailto: address with the escapes that address needs.
      return Record({"", "xdg-email", "--utf8 --subject \"$AUTO_TITLE$\" --body \"$AUTO_LINK$\"", "", "", "0",
                     text::J("mailで記事のURLを送ります")});
    case WebService::kBloglinesSubscribe:
      return Record({"", "", std::string(kBloglinesAddress) + "sub?url=$TOOL_RSSAUTO$", "UTF-8", "NEW", "4",
                     text::J("BloglinesにSubscribeします")});
  }
  // Reached only for a value outside the four named enumerators, such as a cast integer; the
  // caller then gets a default-constructed record.
  return {};
}

std::string WebServiceCaption(WebService service, const settings::Settings& settings) {
  switch (service) {
    case WebService::kHatenaBookmark:
      return "&Hatena::Bookmark";
    case WebService::kDelicious:
      // The caption follows DeliciousName, so renaming the service in the settings renames the
      // menu entry; the "&" puts the access key on the name's first letter.
      return "&" + settings.DeliciousName;
    case WebService::kMail:
      return "mail&to";
    case WebService::kBloglinesSubscribe:
      return "&Subscribe";
  }
  return {};
}

WebServiceMenuState WebServiceMenuStateFor(const settings::Settings& settings, bool headlineSelected,
                                           const std::string& addressBoxText) {
  WebServiceMenuState state;
  state.hatenaVisible = settings.Hatenabook;
  state.deliciousVisible = settings.Delicious;
  const settings::ViewMode mode = settings.FormViewMode;
  const bool itemMode = mode == settings::ViewMode::kStandard || mode == settings::ViewMode::kList;
  // In list mode a selected headline is needed and the address box is ignored. In standard mode
  // either one is enough. In any other mode only an address box that is non-empty after trimming
  // enables the commands.
  state.enabled =
      (itemMode && headlineSelected) || (mode != settings::ViewMode::kList && !text::TrimJ(addressBoxText).empty());
  return state;
}

}  // namespace shell
