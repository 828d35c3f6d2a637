// SPDX-License-Identifier: MIT
// Every key of plover.ini against what it changes. Each key of the settings file has an
// entry: how a change of its value shows through the code that reads it, or why it has no
// effect on this system. A key added to the file without an entry fails here.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ControllerFakes.h"
#include "app/main/MainController.h"
#include "app/main/SiteIconUpkeep.h"
#include "app/registration/ChannelFormRules.h"
#include "app/settings/InternetOptions.h"
#include "app/settings/WindowAppearance.h"
#include "app/startup/Startup.h"
#include "fetch/ChannelVisits.h"
#include "fetch/HostSlots.h"
#include "fetch/HttpSettings.h"
#include "fetch/UpdateRunServices.h"
#include "fetch/UpdateScheduler.h"
#include "formats/Opml.h"
#include "formats/feeds/FeedProcessor.h"
#include "formats/feeds/KeywordFilter.h"
#include "formats/html/HtmlToFeed.h"
#include "formats/xml/XmlListBuilder.h"
#include "formats/xml/XmlLoader.h"
#include "present/HeadlineColumns.h"
#include "present/HeadlineFakes.h"
#include "settings/IniFile.h"
#include "settings/SettingRules.h"
#include "settings/SettingsState.h"
#include "settings/SettingsStore.h"
#include "shell/TabsFixture.h"
#include "shell/keys/MouseGestures.h"
#include "shell/navigation/BrowserSettings.h"
#include "shell/navigation/ViewSecurity.h"
#include "shell/offline/ArchiveComposer.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/offline/ScrapFolder.h"
#include "shell/reading/FullTextFetch.h"
#include "shell/reading/ReaderPage.h"
#include "shell/tools/WebServiceCommands.h"
#include "store/BloglinesAddress.h"
#include "store/ItemBounds.h"
#include "store/ItemStates.h"
#include "store/LocalClock.h"
#include "store/TSiteList.h"
#include "store/datafile/DataFileFormat.h"
#include "support/ManualEventLoop.h"
#include "support/TempDir.h"
#include "sync/SyncPlace.h"
#include "text/Literal.h"

namespace settings {

// Test names and failures name the key.
void PrintTo(const SettingKey& key, std::ostream* out) {
  *out << key.Section << "." << key.Key;
}

}  // namespace settings

namespace app {
namespace {

using settings::Settings;
using store::TTreeNodeExt;

using Observe = std::function<std::string(const Settings&)>;

// Every observation starts from defaults built around one fixed packed time, so no result depends
// on the real clock.
Settings Defaults() {
  return settings::DefaultSettings(settings::DosPackedDateTime(2024, 5, 1, 12, 0, 0));
}

// Flags become "1" or "0" so that every observation reduces to one string that can be compared for
// equality.
std::string B(bool value) {
  return value ? "1" : "0";
}

// ---------------------------------------------------------------------------------------
// Observations of the rules that read the settings directly.

std::string Appearance(const Settings& s) {
  // Joins the tree, list, toolbar, tooltip, minimise and theme readings into one string, so a
  // change to any key behind them alters the result. The theme is chosen from two offered style
  // names.
  const TreeAppearance tree = TreeAppearanceOf(s);
  // ColumnWidths and FontPointSize are dereferenced below, so this reading has to supply both of
  // them.
  const ListAppearance list = ListAppearanceOf(s, ListStartLayout::kApply);
  const ToolbarAppearance bars = ToolbarAppearanceOf(s);
  const ThemeChoice theme = ThemeFor(s.ThemeName, {"Windows", "Fusion"});
  std::string widths;
  for (int width : *list.ColumnWidths) widths += std::to_string(width) + ",";
  return "tree " + std::to_string(tree.FontPointSize) + B(tree.ClickRenames) + B(tree.KeepsFocusOffTree) + " list " +
         std::to_string(*list.FontPointSize) + B(list.CentresCursor) + B(list.TitleFillsWidth) + B(list.ShowsHeader) +
         B(list.ShowsGrid) + widths + " rows " + B(RowColoursOf(s) == RowColours::kAlternateRows) + " bars " +
         B(bars.Movable) + B(bars.ShowsCaptions) + std::to_string(bars.BrowserIconSize) + " tips " +
         std::to_string(static_cast<int>(TooltipScopeOf(s))) + " minimise " +
         B(MinimiseTargetOf(s, true) == MinimiseTarget::kTaskbar) + " theme " + theme.Name + theme.Style +
         B(theme.Dark) + " pages " + B(present::DarkPages(s.ThemeName));
}

// Six security flags in a fixed order. The same layout serves program pages and sites, so the two
// halves of Browser stay comparable.
std::string Security(const shell::ViewSecurity& security) {
  return B(security.Scripts) + B(security.Frames) + B(security.Video) + B(security.Sound) + B(security.Images) +
         B(security.Accelerated);
}

// Start page ("-" when StartPage gives none), other browser program, search page, the three
// script-dialog switches, local file access, then the security of pages (true) and of sites
// (false).
std::string Browser(const Settings& s) {
  const shell::ScriptDialogs dialogs = shell::ScriptDialogsFor(s);
  const shell::LocalFileAccess local = shell::LocalFileAccessFor(s);
  return "start " + shell::StartPage(s, settings::ViewMode::kBrowser).value_or("-") + " other " +
         shell::OtherBrowserProgram(s) + " search " + shell::SearchPageAddress(s) + " dialogs " + B(dialogs.Alerts) +
         B(dialogs.Confirms) + B(dialogs.Prompts) + " local " + B(local.OtherFiles) + B(local.Web) + " pages " +
         Security(shell::SecurityFor(s, true)) + " sites " + Security(shell::SecurityFor(s, false));
}

// What the web engine keeps and throws away, which the browser's profile takes.
std::string EngineOptions(const Settings& s) {
  // The cookie and cache policies are enums, so they enter the string as their integer values.
  const InternetOptions options = InternetOptionsOf(s);
  return "cookies " + std::to_string(static_cast<int>(options.Cookies)) + " cache " +
         std::to_string(static_cast<int>(options.Cache)) + " popups " + B(options.BlockPopups);
}

// Proxy mode, address, credentials and add-URL flag, the three timeouts, and the concurrent fetch
// limit, all read for the main agent.
std::string Http(const Settings& s) {
  const fetch::HttpSettings http = fetch::HttpSettings::FromSettings(s, fetch::AgentKind::kMain);
  const fetch::ProxySettings& proxy = http.Proxy;
  return std::to_string(proxy.ProxyMode) + " " + proxy.ProxyServer + ":" + std::to_string(proxy.ProxyPort) + " " +
         proxy.ProxyUser + "/" + proxy.ProxyPassword + " " + B(proxy.ProxyAddUrl) + " " +
         std::to_string(http.ConnectTimeoutMs) + " " + std::to_string(http.ReceiveTimeoutMs) + " " +
         std::to_string(http.TotalTimeoutMs) + " fetches " + std::to_string(fetch::ConcurrentFetchLimit(s, 0));
}

// Each searchable field holds a distinct word. Switching a Search* flag on or off therefore adds
// or removes that word from the text built for searching.
std::string SearchText(const Settings& s) {
  store::TSiteRecord item;
  item.title = "title";
  item.desc = "description";
  item.creator = "creator";
  item.category = "category";
  return formats::BuildSearchText(item, s);
}

// The service's programming interface where the settings put it unless told otherwise.
const std::string kServiceBase = Settings{}.BloglinesServiceBase;

// A channel with an unread item, a counted saved search, and a channel of the Bloglines
// service that has an address of its own.
std::string TreeMarks(const Settings& s) {
  // The store is built over a non-const record, so the const input is copied first. The same
  // pattern repeats in the observations below.
  Settings values = s;
  store::ChannelStore store(values);
  store::TChannelTree& tree = store.Tree();
  // A channel with one unread item, so the bold marking of a refreshed channel can change with
  // TreeBold.
  TTreeNodeExt* channel =
      tree.AddChild(tree.RootNode(), "feed", store::NodeKind::kChannel, std::make_unique<store::TSiteList>());
  store::TSiteRecord item;
  item.title = "unread";
  store.AddItemToChannel(*channel->Data(), item);
  TTreeNodeExt* search = tree.AddChild(tree.RootNode(), "query", store::NodeKind::kSearch);
  // Gives the saved search counts of its own, so its caption and bold state can depend on
  // SearchThread and TreeBold.
  tree.SetSearchItemCounts(search, 5, 2);
  auto bloglines = std::make_unique<store::TSiteList>();
  // The feed address is the service's item path under the default base, while clone holds an
  // address of its own. The image chosen for this node is the part that can move.
  bloglines->Site.rdfurl = kServiceBase + std::string(store::kBloglinesItemPath) + "7";
  bloglines->clone = "http://example.jp/own.xml";
  TTreeNodeExt* service = tree.AddChild(tree.RootNode(), "service", store::NodeKind::kChannel, std::move(bloglines));
  tree.RefreshNodeImage(service);
  // Result: bold flags for the channel and the search, the search's displayed caption, and the
  // service node's image index.
  return B(tree.RefreshedBold(channel)) + B(tree.UnreadBold(search)) + " " + tree.DisplayedCaption(search) + " " +
         std::to_string(service->ImageIndex());
}

// Three items at day 45000.5: unread and read ones 100 days old, a read one of yesterday.
std::string KeptItems(const Settings& s) {
  // Days are doubles, so the ages 100.0 and 1.0 put "modified" at 44900.5 and 44999.5.
  // ItemsToWrite yields one flag per item, which is concatenated in the order the items were
  // added.
  Settings values = s;
  store::ChannelStore store(values);
  TTreeNodeExt* channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                                std::make_unique<store::TSiteList>());
  constexpr double kNow = 45000.5;
  for (const auto& [title, read, age] : {std::tuple{"old unread", 0, 100.0}, {"old read", 1, 100.0}, {"new", 1, 1.0}}) {
    store::TSiteRecord item;
    item.title = title;
    // The 0 or 1 in the tuple goes through ItemStateOfNumber to become an item state.
    item.read = store::ItemStateOfNumber(static_cast<uint8_t>(read));
    item.modified = kNow - age;
    item.pubdate = "dated";  // items without a date of their own are kept whatever their age
    store.AddItemToChannel(*channel->Data(), item);
  }
  std::string kept;
  for (bool write : store::ItemsToWrite(*channel->Data(), values, kNow)) kept += B(write);
  return kept;
}

// Whether a new registration fetches full text, and how many of 30 new items of a channel
// that does are fetched after a run.
std::string FullText(const Settings& s) {
  // The view swallows status text and arrived articles; only the fetch's Waiting count is
  // observed.
  struct QuietView : shell::FullTextView {
    void SetFullTextStatus(const std::string&) override {}
    void ArticleArrived(const store::TSiteRecord&) override {}
  } view;
  Settings values = s;
  store::ChannelStore store(values);
  testsupport::ManualEventLoop loop;
  TTreeNodeExt* channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                                std::make_unique<store::TSiteList>());
  // Marks this channel as one that fetches full text, whatever default a new registration would
  // get.
  channel->Data()->fulltext = 1;
  for (int i = 0; i < 30; ++i) {
    store::TSiteRecord item;
    item.title = item.link = "http://a.example/" + std::to_string(i);
    store.AddItemToChannel(*channel->Data(), item);
  }
  shell::FullTextFetch fetch(shell::FullTextServices{values, store, loop, view, {}});
  fetch.NoteNewItems(*channel->Data(), 0);
  // After the run ends, Waiting counts the queued fetches among the 30 new items; FullTextMax is
  // the key paired with this count.
  fetch.RunEnded();
  // The leading flag is the full-text default a new registration receives, which FullTextDefault
  // changes.
  return B(NewChannelValues(s).fullText) + std::to_string(fetch.Waiting());
}

// The icon a channel shows, its site's icon file being there.
std::string SiteIcon(const Settings& s) {
  testsupport::TempDir folder;
  // The length 10 is passed explicitly because the literal contains zero bytes, and the plain
  // const char* constructor would stop at the first of them.
  testsupport::WriteFile(folder / "system/icons/a.example.icon", std::string("GIF89a\x10\x00\x10\x00", 10));
  Settings values = s;
  store::ChannelStore store(values);
  testsupport::ManualEventLoop loop;
  TTreeNodeExt* channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                                std::make_unique<store::TSiteList>());
  channel->Data()->Site.link = "http://a.example/";
  // Icons are looked up under the temporary folder. An empty icon file yields "none", so switching
  // SiteIcons shows even though the file exists.
  SiteIconUpkeep icons(loop, store.Tree(), values, folder.Path());
  return icons.IconFile(*channel).empty() ? "none" : "site";
}

// The reading mode's page of an article.
std::string ReaderPage(const Settings& s) {
  shell::ExtractedArticle article;
  article.title = "12";
  article.content = "<p>3</p>";
  // The layout comes only from ReaderVertical and ReaderFontSize, so the page HTML differs exactly
  // when one of those two keys does.
  return shell::ReaderPageHtml(article, "http://a.example/", shell::ReaderLayoutOf(s.ReaderVertical, s.ReaderFontSize),
                               "");
}

// The decision at start-up at day 45000.5, and whether a channel fetched an hour ago is due.
std::string Schedule(const Settings& s) {
  testsupport::ManualEventLoop loop;
  fetch::SchedulerHooks hooks;
  // A fixed "now" keeps the start-up decision independent of the real clock.
  hooks.Now = [] { return 45000.5; };
  fetch::UpdateScheduler scheduler(loop, s, hooks);
  store::TSiteList channel;
  // One hour back in days: 1.0 / 24, about 0.0417.
  channel.client = 45000.5 - 1.0 / 24;
  // Its server said its last document stays fresh for two hours.
  store::TSiteList fresh;
  fresh.client = channel.client;
  // maxage is in seconds: 2 × 60 × 60 = 7200, more than the 3600 seconds since the fetch.
  fresh.maxage = 2 * 60 * 60;
  // Three flags: whether start-up begins a run, whether the plain channel is due under
  // TrayRefreshTime, and whether the fresh channel is due once UseCacheMaxAge is also passed in.
  return B(scheduler.DecideAtStartup(false, false).RunStarted) +
         B(fetch::ChannelVisits::Due(channel, 45000.5, s.TrayRefreshTime)) +
         B(fetch::ChannelVisits::Due(fresh, 45000.5, s.TrayRefreshTime, s.UseCacheMaxAge));
}

// How many fetches of a run start at once to one host.
std::string HostRoom(const Settings& s) {
  // Counts how many fetches to one host are started before HasRoom turns false. The cap of 10 ends
  // the loop even when the limit allows more.
  fetch::HostSlots slots;
  slots.SetLimit(s.HttpPerHostMax);
  int started = 0;
  for (; started < 10 && slots.HasRoom("feeds.example.jp"); ++started) slots.Started("feeds.example.jp");
  return std::to_string(started);
}

std::string DuplicateList(const Settings& s) {
  Settings values = s;
  store::ChannelStore store(values);
  // The rebuilt duplicate list exists or stays null, depending on DupAction.
  store.RebuildDupList();
  return B(store.DupList() != nullptr);
}

// The keys a save writes while the view states are pinned or not.
std::string WrittenViewState(const Settings& s) {
  Settings values = s;
  settings::IniFile ini;
  // Writes the record to an in-memory ini, then reports whether the two sort keys of Sz_ViewMode
  // were written. ViewSetSave and ExtViewSetSave are the keys paired with this check.
  settings::WriteSettings(ini, values, settings::SettingsState{});
  return B(ini.ValueExists("Sz_ViewMode", "SortNum")) + B(ini.ValueExists("Sz_ViewMode", "EvwSortNum"));
}

// The wait of a log-on start before the window is made: is it over after a second?
std::string LogonWait(const Settings& s) {
  testsupport::TempDir dir;
  Settings values = s;
  settings::IniFile ini;
  settings::WriteSettings(ini, values, settings::SettingsState{});
  // Runs a whole start-up against a temporary tree. The rendered settings go into data/plover.ini,
  // and program/plover.drv names the data folder on its first line.
  testsupport::WriteFile(dir / "data/plover.ini", ini.Render());
  testsupport::WriteFile(dir / "program/plover.drv", dir.Path() + "data\n");
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  bool ready = false;
  Startup startup(loop, dialogs, Startup::Callbacks{[&ready] { ready = true; }, [](const std::string&) {}});
  StartupInputs inputs;
  inputs.ProgramFolder = dir / "program/";
  // The "/startup" argument makes this a log-on start, the case whose wait Pausetime sets.
  inputs.Arguments = {"/startup"};
  inputs.Now = 1714560000;
  // Any other outcome yields "no start", a string distinct from both flag values.
  if (startup.Run(inputs) != StartupOutcome::kGoOn) return "no start";
  // Advances the manual loop by 1000, the one second of the comment above; ready is set only when
  // the callback has fired by then.
  loop.Advance(1000);
  return B(ready);
}

// What a channel of the Bloglines service asks of the network in an update.
class RecordingNetwork : public formats::DocumentSource {
 public:
  // Records each request's address and authorization. Answering NotModified means there is nothing
  // to parse, so only the requests differ between settings.
  formats::FetchResult FetchDocument(const formats::FetchRequest& request) override {
    requests += request.address + " " + request.authorization + ";";
    return formats::FetchResult::NotModified();
  }
  std::string requests;
};

// The recorded requests show which address an update asks for and with what authorization.
// BloglinesFlag, BloglinesClone, BloglinesUser and BloglinesServiceBase are paired with this
// observation.
std::string BloglinesFetch(const Settings& s) {
  Settings values = s;
  store::ChannelStore store(values);
  auto list = std::make_unique<store::TSiteList>();
  list->Site.rdfurl = kServiceBase + std::string(store::kBloglinesItemPath) + "7";
  list->clone = "http://example.jp/own.xml";
  TTreeNodeExt* channel =
      store.Tree().AddChild(store.Tree().RootNode(), "service", store::NodeKind::kChannel, std::move(list));
  testsupport::ScriptedDialogs dialogs;
  formats::XmlContext xml;
  RecordingNetwork network;
  formats::FeedServices services{store, values, dialogs, xml};
  services.Network = &network;
  formats::FeedProcessor processor(services);
  TTreeNodeExt* out = nullptr;
  // No document is passed here, unlike ParsedTexts, so whatever the processor asks for goes
  // through the recording network.
  processor.ProcessFeedDocument(channel, out, std::nullopt, "", formats::FeedMode::kUpdate, false,
                                formats::TDefParamType{});
  return network.requests;
}

// The service's page of one of its subscriptions.
std::string BloglinesPage(const Settings& s) {
  // The page the service shows for a subscription; BloglinesWebBase is the key paired with it.
  return store::BloglinesDisplayAddress(s, s.BloglinesServiceBase + std::string(store::kBloglinesItemPath) + "7");
}

// What a double click on a channel read through the account service opens.
std::string BloglinesDoubleClick(const Settings& s) {
  // The address opened by a double click on a subscription of the service; BloglinesDbl is paired
  // with it.
  return store::BloglinesDoubleClickAddress(s, s.BloglinesServiceBase + std::string(store::kBloglinesItemPath) + "7");
}

// Where the synchronisation list is fetched from and how.
std::string SyncPlace(const Settings& s) {
  // Whether FTP sync counts as configured, the list's file name, then every field of the transfer
  // place, with enums as integers.
  const platform::TransferPlace place = syncing::SyncPlaceOf(s);
  return B(settings::FtpSyncConfigured(s)) + " " + syncing::SyncFileName(s) + " " +
         std::to_string(static_cast<int>(place.kind)) + " " + place.host + ":" + std::to_string(place.port) +
         place.folder + " " + place.user + "/" + place.password + " " + B(place.passive) + " " +
         std::to_string(static_cast<int>(place.security)) + " " + std::to_string(place.timeoutMs);
}

// The web service commands of "機能(&N)": which show, and what the bookmarking ones open.
std::string WebServices(const Settings& s) {
  // Visibility of the two bookmarking commands, field 2 of each one's record, and the caption of
  // one of them, which DeliciousName feeds.
  const shell::WebServiceMenuState state = shell::WebServiceMenuStateFor(s, true, "");
  return B(state.hatenaVisible) + B(state.deliciousVisible) + " " +
         shell::WebServiceRecord(shell::WebService::kHatenaBookmark, s).Fields.at(2) + " " +
         shell::WebServiceRecord(shell::WebService::kDelicious, s).Fields.at(2) + " " +
         shell::WebServiceCaption(shell::WebService::kDelicious, s);
}

// What the mouse runs: each button combination once, then each gesture of the table
// drawn in strokes of 30 pixels.
std::string MouseDrive(const Settings& s) {
  // Records the number of each command run, in order; gesture text is ignored.
  struct Recorder : shell::GestureHost {
    void ShowGestureText(const std::string&) override {}
    void RunMouseCommand(shell::ShellCommand command) override {
      ran += std::to_string(static_cast<int>(command)) + " ";
    }
    std::string ran;
  } host;
  shell::MouseGestures mouse(s, host);
  using K = shell::MouseEventKind;
  // Walks the enum values from kLeftHeldRightClick through kFifth, treating them as consecutive,
  // and sends each one once at the origin.
  for (int kind = static_cast<int>(K::kLeftHeldRightClick); kind <= static_cast<int>(K::kFifth); ++kind) {
    mouse.HandleMouseEvent(static_cast<K>(kind), 0, 0);
  }
  // The "| " separator keeps the button runs apart from the gesture runs, so a command moving from
  // one part to the other still changes the string.
  host.ran += "| ";
  // Draws each binding of the table: right press at (500, 500), one move per arrow, then release
  // at the last point.
  for (const settings::TMouseActionType& action : s.MouseAct) {
    int x = 500;
    int y = 500;
    mouse.HandleMouseEvent(K::kRightPressed, x, y);
    for (size_t at = 0; at < action.Gesture.size();) {
      // Finds which of the four arrow strings starts at `at`. If none matches, direction ends at 5
      // and drawing stops there.
      int direction = 1;
      while (direction <= 4 &&
             action.Gesture.compare(at, shell::GestureArrow(direction).size(), shell::GestureArrow(direction)) != 0) {
        ++direction;
      }
      if (direction > 4) break;
      at += shell::GestureArrow(direction).size();
      // Directions 1 and 2 move x, and 3 and 4 move y. For example, direction 2 takes x from 500
      // to 530, and direction 3 takes y from 500 to 470.
      x += direction == 1 ? -30 : direction == 2 ? 30 : 0;
      y += direction == 3 ? -30 : direction == 4 ? 30 : 0;
      mouse.HandleMouseEvent(K::kRightMoved, x, y);
    }
    mouse.HandleMouseEvent(K::kRightReleased, x, y);
  }
  return host.ran;
}

void GesturesGiven(Settings& s) {
  // Gestures must be on for changes to the binding table or its count to reach MouseDrive.
  s.MouseAction = true;
}

// How an offline copy is made, and where today's scraps go.
std::string OfflineCopying(const Settings& s) {
  // The environment stub gives the same home for any name asked, so a folder built from the
  // environment comes out the same on every machine.
  const shell::Environment environment = [](const std::string&) { return std::optional<std::string>("/home/user"); };
  // The suppression number reflects the Mht* switches, and the scrap folder shows ScrapMhtFolder
  // and ScraptFolderOpt, for one fixed day.
  return std::to_string(shell::SuppressionFlags(s)) + " " +
         shell::ScrapFolder(s, "/data/", environment, std::chrono::year_month_day(std::chrono::year(2024) / 5 / 1));
}

// Which offline copies the purge at a save deletes: two copies, 3 and 10 days old.
std::string OfflinePurge(const Settings& s) {
  testsupport::TempDir dir;
  const std::string folder = shell::OfflineCopyFolder(dir.Path());
  std::filesystem::create_directories(folder);
  std::tm noon{};
  // tm_year counts from 1900 and tm_mon from 0, as std::tm requires.
  noon.tm_year = 2024 - 1900;
  noon.tm_mon = 4;
  noon.tm_mday = 20;
  noon.tm_hour = 12;
  // -1 leaves summer time to mktime, so the result is local noon either way.
  noon.tm_isdst = -1;
  const std::time_t now = std::mktime(&noon);
  for (int days : {3, 10}) {
    const std::string file = folder + std::to_string(days) + ".mht";
    testsupport::WriteFile(file, "copy");
    // Each copy's modification time is `days` × 86400 seconds before now; for example, 3 days is
    // 259200 seconds. It is converted to file_clock for last_write_time.
    const auto age = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(now - days * 86400));
    std::filesystem::last_write_time(file, age);
  }
  Settings values = s;
  store::ChannelStore store(values);
  // The purge gets the same `now`, so the ages are exactly 3 and 10 days. MhtSaveDate and
  // MhtSaveRun are the keys paired with which copies survive.
  shell::PurgeOfflineCopies(values, store, dir.Path(), now);
  return B(std::filesystem::exists(folder + "3.mht")) + B(std::filesystem::exists(folder + "10.mht"));
}

void FtpServerGiven(Settings& s) {
  // A server name, so the FTPSync flag has a place to point at.
  s.FTPServerName = "ftp.example.jp";
}

// A list from the Bloglines service whose one outline wraps the subscriptions.
std::string BloglinesList(const Settings& s) {
  Settings values = s;
  store::ChannelStore store(values);
  formats::XmlContext xml;
  std::string document =
      "<opml version=\"1.0\"><body><outline title=\"Subscriptions\"><outline text=\"a\" "
      "xmlUrl=\"http://example.jp/a.xml\"/></outline></body></opml>";
  // The document is loaded through the repairing loader and turned into a list before import. The
  // source address marks it as coming from the service's list path.
  formats::XmlLoad load = formats::LoadXmlDocumentRepaired(xml, document);
  const formats::TXMLList list = formats::BuildXmlList(*load.Document);
  testsupport::ScriptedDialogs dialogs;
  formats::OpmlImportContext context;
  context.SourceAddress = kServiceBase + std::string(store::kBloglinesListPath);
  formats::ImportOpml(list, store.Tree().RootNode(), 0, context, store, dialogs);
  // Result: how many nodes land at the root, plus the first one's caption. Keeping or dropping the
  // wrapping outline changes both.
  return std::to_string(store.Tree().RootNode()->ChildCount()) + store.Tree().RootNode()->Child(0)->Caption();
}

// An RSS item with a description and a content: which of them the channel keeps.
std::string ParsedTexts(const Settings& s) {
  Settings values = s;
  store::ChannelStore store(values);
  TTreeNodeExt* channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                                std::make_unique<store::TSiteList>());
  testsupport::ScriptedDialogs dialogs;
  formats::XmlContext xml;
  formats::FeedServices services{store, values, dialogs, xml};
  formats::FeedProcessor processor(services);
  TTreeNodeExt* out = nullptr;
  processor.ProcessFeedDocument(
      channel, out,
      std::string("<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/"
                  "content/\"><channel><title>t</title><item><title>i</title><link>http://example.jp/i</link>"
                  "<description>summary</description><content:encoded>body</content:encoded></item></channel></rss>"),
      "http://example.jp/feed.xml", formats::FeedMode::kUpdate, false, formats::TDefParamType{});
  const auto& items = channel->Data()->Items();
  // Reports the first kept item's description and encoded content, separated by '/', or "none"
  // when no item was kept.
  return items.empty() ? "none" : items.front()->desc + "/" + items.front()->encoded;
}

// A page's links turned into a feed: which of a short and a long title are taken.
std::string LinkTitles(const Settings& s) {
  testsupport::TempDir dir;
  formats::HtmlExceptionList exceptions;
  // Links are turned into a feed with an empty exception list, inside a fresh temporary folder.
  formats::HtmlToFeed html(formats::HtmlToFeedServices{s, exceptions, dir.Path(), {}, {}});
  std::string feed;
  // The first visit only remembers the page's links; the second finds the new ones.
  html.BuildFeedFromLinks("http://example.jp/", "page", {"an old story"}, feed, {"http://example.jp/old"});
  // The second visit finds two new links: one with a three-letter title and one with a longer
  // title.
  html.BuildFeedFromLinks("http://example.jp/", "page", {"an old story", "abc", "a long enough title"}, feed,
                          {"http://example.jp/old", "http://example.jp/1", "http://example.jp/2"});
  // std::to_string of a bool prints 1 or 0, giving two digits: whether "abc" and whether the long
  // title appear in the feed.
  return std::to_string(feed.find("abc") != std::string::npos) + std::to_string(feed.find("long") != std::string::npos);
}

std::string Expansion(const Settings& s) {
  // Reports whether the data file keeps node expansion for the TreeOpen value.
  return B(store::datafile::KeepsExpansion(s.TreeOpen));
}

std::string AddressHistory(const Settings& s) {
  std::string text;
  // The saved address history joined with ';', so both AddressMax and the Address<n> entries show
  // in it.
  for (const std::string& entry : SavedAddressHistory(s)) text += entry + ";";
  return text;
}

// ---------------------------------------------------------------------------------------
// The tab list over fake views (the other browser is recorded, never started).

class TabsWorld : public shell::testing::TabsFixture {
 public:
  // The settings are copied into the fixture before any tab exists, so every part of the story
  // reads them.
  explicit TabsWorld(const Settings& values) { settings = values; }
  // Gives the test fixture an empty body, so it can be built and driven directly here.
  void TestBody() override {}

  // The summary tab, a site opened from it, two more sites, the active one closed, two
  // popups, the tabs saved, the home button, and a page announcing two feeds.
  std::string Story() {
    // Starts with the summary view and records the window caption, whether tab rows wrap, and the
    // behaviour image.
    const shell::ViewId summary = Start();
    std::string story = "caption " + view.windowCaption + " multi " + B(view.rowMultiLine) + " behaviour " +
                        std::to_string(view.behaviourImage);
    tabs.OpenPage(summary, "http://example.jp/a", 0, true);
    Settle();
    // Tab count, number of external browser starts, and active index together show where the site
    // opened and whether it took focus.
    story += " after a " + std::to_string(tabs.TabCount()) + "/" + std::to_string(launcher.started.size()) + "/" +
             std::to_string(tabs.ActiveIndex());
    const shell::ViewId second = OpenSite("http://example.jp/b");
    // Returns to the summary tab before opening c, so c's index shows where TabAdd places new
    // tabs.
    tabs.ActivateTab(0);
    const shell::ViewId third = OpenSite("http://example.jp/c");
    story += " c at " + std::to_string(tabs.IndexOf(third));
    tabs.CloseTab(tabs.ActiveIndex());
    // The active index after closing shows which neighbour TabDelLeft picks.
    story += " then " + std::to_string(tabs.ActiveIndex());
    // Compares against kNoView to record whether a view was made, once for an unrequested popup
    // and once for a requested one.
    story += " popup " + B(tabs.NewWindowRequested(second, "http://example.jp/popup", false) != shell::kNoView);
    Settle();
    story += " asked " + B(tabs.NewWindowRequested(second, "http://example.jp/asked", true) != shell::kNoView);
    Settle();
    story += " " + std::to_string(tabs.TabCount()) + "/" + std::to_string(tabs.ActiveIndex());
    // Locks the last tab before saving, so the lock keys show in the saved tab file.
    tabs.ToggleTabLock(static_cast<int>(tabs.TabCount()) - 1);
    tabs.SaveTabs();
    story +=
        " saved " + (testsupport::FileExists(dir / "plover.tab") ? testsupport::ReadFile(dir / "plover.tab") : "-");
    // Navigating with an empty address goes home; the last navigation records which address that
    // was.
    tabs.Navigate(tabs.ActiveView(), "", 0);
    story += " home " + (view.navigations.empty() ? "" : view.navigations.back().address);
    shell::LoadedPage page;
    page.address = "http://example.jp/b";
    // The page announces one RSS feed and one Atom feed; the feeds found for the active tab show
    // which of them are taken.
    page.links = {{"link", "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"r.rss\">",
                   "http://example.jp/r.rss", "alternate", "application/rss+xml"},
                  {"link", "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"a.atom\">",
                   "http://example.jp/a.atom", "alternate", "application/atom+xml"}};
    tabs.ActivateTab(tabs.IndexOf(second));
    tabs.PageLoaded(second, page);
    story += " feeds";
    for (const std::string& feed : tabs.ActiveFoundFeeds()) story += " " + feed;
    return story;
  }
};

std::string Tabs(const Settings& s) {
  // A fresh world for each observation, so observing the same record twice starts from the same
  // state.
  TabsWorld world(s);
  return world.Story();
}

// ---------------------------------------------------------------------------------------
// The rules behind the window wired together, on a folder of a group with two channels
// and a saved search beside them.

class YesDialogs : public platform::Dialogs {
 public:
  // Records every message and question and answers yes to each one, so DialogQues shows as text
  // asked or not asked. All file choosers return nothing.
  void ShowMessageBox(const std::string& text, platform::MessageType) override { said += text + ";"; }
  bool AskYesNo(const std::string& text, platform::MessageType, platform::DefaultAnswer) override {
    said += text + "?";
    return true;
  }
  bool AskYesCancel(const std::string& text, platform::MessageType, platform::DefaultAnswer) override {
    said += text + "?";
    return true;
  }
  platform::DialogAnswer AskYesNoCancel(const std::string& text, platform::MessageType) override {
    said += text + "?";
    return platform::DialogAnswer::kYes;
  }
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const std::string&,
                                            const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  std::string said;
};

// The registration form, cancelled at once; it remembers whether its detail area showed.
class CancelledForm : public InputFormView {
 public:
  // Holds a reference to the caller's string, so the host's `detail` must outlive the form.
  explicit CancelledForm(std::string& detail) : detail_(detail) {}
  void SetTexts(const FormTexts&) override {}
  void SetTreeEntries(const std::vector<TreeEntry>&, int) override {}
  void SetAddressList(const std::vector<std::string>&) override {}
  void SetValues(const ChannelFormValues&) override {}
  void SetAutoDownloadVisible(bool) override {}
  // Appends 1 or 0 each time the form is told to show or hide its detail area.
  void SetDetailShown(bool shown) override { detail_ += B(shown); }
  // Returning false cancels the form at once, so no channel is ever added.
  bool ShowModal() override { return false; }
  ChannelFormValues Values() const override { return {}; }
  int SelectedTreeEntry() const override { return 0; }
  bool DetailShown() const override { return false; }

 private:
  std::string& detail_;
};

class FormHost : public AddChannelHost {
 public:
  store::TTreeNodeExt* SelectedNode() const override { return nullptr; }
  bool TreeShown() const override { return true; }
  void EndLabelEdit() override {}
  void ExpandNode(store::TTreeNodeExt*) override {}
  // Each form created writes into this host's `detail`.
  std::unique_ptr<InputFormView> CreateInputForm() override { return std::make_unique<CancelledForm>(detail); }
  std::string detail;
};

class PageWorld : private ControllerViews {
 public:
  // The session is built on the temporary folder, the loop and the dialogs, which are declared
  // earlier and so already exist. Its settings are replaced before the controller is made.
  explicit PageWorld(const Settings& values) : session_(dir_.Path(), loop_, dialogs_) {
    session_.Settings() = values;
    // One announced feed, which FeedLinkClicked navigates to.
    commandsHost.feeds = {"http://example.jp/announced.xml"};
    controller_ = std::make_unique<MainController>(
        loop_, session_, startup_, Views(),
        [this](MainController&, const MainParts& parts) { keywords_ = &parts.Keywords; });
    controller_->Start();
    // One step of the loop lets work queued by Start run before the tree is filled.
    loop_.Advance(1);
    store::TChannelTree& tree = session_.Tree();
    group_ = tree.AddChild(tree.RootNode(), "group", store::NodeKind::kGroup);
    channelA_ =
        Channel(group_, "A", {{"alpha", 0, 0.1, std::string(600, 'x')}, {"beta", 1, 5, ""}, {"gamma", 0, 2, "g"}});
    channelB_ = Channel(tree.RootNode(), "B", {{"delta", 0, 1, "d"}});
    // A saved search inside the group, beside channel A.
    search_ = tree.AddChild(group_, "a", store::NodeKind::kSearch);
  }

  MainController& Controller() { return *controller_; }

  // The list of a node and the page it shows after the delays of a selection.
  std::string Shown(TTreeNodeExt* node) {
    // Selects the node, then advances 300 to cover the selection delays before reading the list
    // and the page.
    controller_->TreeSelectionChanged(node);
    loop_.Advance(300);
    present::HeadlineList& list = controller_->Parts().Headlines.List();
    std::string text;
    for (size_t row = 0; row < list.RowCount(); ++row) {
      const bool bold = present::RowBold(list.Item(row), session_.Settings().ListBold);
      // Each row reads as its title, "*" if selected, "b" if bold, then its read state number. For
      // example, "alpha*b0," is a selected, bold, unread alpha.
      text += list.Item(row)->title + (list.Selection().IsSelected(row) ? "*" : "") + (bold ? "b" : "") +
              std::to_string(store::NumberOf(list.Item(row)->read)) + ",";
    }
    text += " opened";
    for (const auto& navigation : tabView.navigations) text += " " + navigation.address;
    return text + " page " + pageServer.page;
  }
  std::string ShowChannel() { return Shown(channelA_); }
  std::string ShowSearch() { return Shown(search_); }

  // Space at the end of the first row's page, in the order of the titles.
  std::string Space() {
    Shown(channelA_);
    present::HeadlineAssembly& headlines = controller_->Parts().Headlines;
    present::HeadlineList& list = headlines.List();
    // Selects the first row, then presses Space; the result is the row focused afterwards.
    list.SelectRow(0, true);
    headlines.Navigator().ListViewKeyDown(present::ListKey::kSpace, present::KeyModifiers{});
    loop_.Advance(300);
    return std::to_string(list.Selection().Focused());
  }

  // The next unread headline (Ctrl+J) with the group shown.
  std::string NextUnread() {
    Shown(group_);
    present::HeadlineAssembly& headlines = controller_->Parts().Headlines;
    present::HeadlineList& list = headlines.List();
    // Seeks the next unread headline with the group shown. The result is the selected node's
    // caption, or "-", followed by the focused row.
    headlines.Navigator().SeekNextUnread(true);
    loop_.Advance(300);
    return (list.SelectedNode() != nullptr ? list.SelectedNode()->Caption() : std::string("-")) + " " +
           std::to_string(list.Selection().Focused());
  }

  // Another channel chosen after the first: what is left unread in the first.
  std::string Left() {
    Shown(channelA_);
    Shown(channelB_);
    // The unread total left in A after moving to B, which ReadChange is paired with.
    return std::to_string(channelA_->UnreadTotal());
  }

  std::string Questions() {
    Shown(channelA_);
    // Marking all rows read may ask first; YesDialogs records any question and agrees to it.
    controller_->Parts().Headlines.Commands().MarkAllRows(store::BulkAction::kToRead);
    return dialogs_.said;
  }

  std::string Caption() { return window.title; }

  std::string Keywords() {
    std::string text;
    for (const std::string& entry : keywords_->History()) text += entry + ";";
    return text;
  }

  std::string AddDialog() {
    FormHost host;
    // The host is installed only for this call, then removed, so the registration part keeps no
    // pointer to the local host. The result is the detail calls, followed by AddDetail after the
    // form closed.
    controller_->Parts().Registration.SetHost(&host);
    controller_->Parts().Registration.AddChannel("");
    controller_->Parts().Registration.SetHost(nullptr);
    return host.detail + B(session_.Settings().AddDetail);
  }

  // A click on a link of the page that a page of the tab announced as a feed.
  std::string FeedLinkClicked() {
    shell::BrowserTabs& tabs = controller_->Parts().Tabs;
    // A link click to the address this page announced as a feed; the number of add-channel
    // requests shows whether AutoPopup offered registration.
    tabs.BeforeNavigate(tabs.ActiveView(), "http://example.jp/announced.xml", shell::NavigationKind::kLinkClicked,
                        true);
    return std::to_string(commandsHost.addChannel.size());
  }

 private:
  struct Item {
    std::string title;
    int read;
    double age;
    std::string desc;
  };
  TTreeNodeExt* Channel(TTreeNodeExt* parent, const std::string& caption, const std::vector<Item>& items) {
    auto list = std::make_unique<store::TSiteList>();
    list->Site.title = caption;
    list->Site.link = "http://example.jp/" + caption;
    TTreeNodeExt* node = session_.Tree().AddChild(parent, caption, store::NodeKind::kChannel, std::move(list));
    // One "now" for all items, so their ages differ by exactly the given amounts.
    const double now = store::LocalNow();
    for (const Item& each : items) {
      store::TSiteRecord item;
      item.title = each.title;
      item.link = "http://example.jp/" + each.title;
      item.desc = each.desc;
      item.read = store::ItemStateOfNumber(static_cast<uint8_t>(each.read));
      item.modified = now - each.age;
      item.category = "category " + each.title;
      session_.Store().AddItemToChannel(*node->Data(), item);
    }
    return node;
  }

  // Members are built in declaration order and destroyed in reverse, so the controller goes before
  // the session and state it was given.
  testsupport::TempDir dir_;
  testsupport::ManualEventLoop loop_;
  YesDialogs dialogs_;
  DataSession session_;
  StartupState startup_;
  std::unique_ptr<MainController> controller_;
  KeywordBox* keywords_ = nullptr;
  TTreeNodeExt* group_ = nullptr;
  TTreeNodeExt* channelA_ = nullptr;
  TTreeNodeExt* channelB_ = nullptr;
  TTreeNodeExt* search_ = nullptr;
};

// Each call builds a fresh PageWorld, so the before and after observations share no state.
Observe OnPages(std::string (PageWorld::*scenario)()) {
  return [scenario](const Settings& s) {
    PageWorld world(s);
    return (world.*scenario)();
  };
}

// ---------------------------------------------------------------------------------------
// The table.

// How a change of one key shows, or why it does not.
struct KeyEffect {
  // The test looks entries up by the setting rule's key.
  const char* key;  // the rule's name: the key, or "Address<n>" for a numbered family
  Observe observe;  // where a change shows; empty when it shows nowhere on this system
  // The changed value as the file stores it; "" takes the other value of a flag.
  const char* value = "";
  // A change that is no stored text (lists, credentials, what is read only at start-up);
  // `index` counts the entries of a numbered family from 0.
  std::function<void(Settings&, size_t index)> change;
  // What the effect needs besides, set before and after the change alike.
  std::function<void(Settings&)> given;
  // Set only on entries without an observation; the tests require it to be longer than 20
  // characters.
  const char* reason = "";  // why a change shows nowhere here
};

// An entry with no observation, only a reason.
KeyEffect None(const char* key, const char* reason) {
  return KeyEffect{.key = key, .reason = reason};
}

void ViewModeGiven(Settings& s) {
  // The view mode is the mode the Evw* keys of the table are paired with.
  s.FormViewMode = settings::ViewMode::kView;
}

// The list in the order of the titles, nothing read by a delay.
void TitleOrderGiven(Settings& s) {
  // Sorts by column 2, ascending; a KidokuTime of -1 is the "no delay" of the comment above.
  s.SortNum = 2;
  s.SortUpDown = true;
  s.KidokuTime = -1;
}

// A shared reason for keys that have no counterpart here.
const char* const kWindowsOnly = "a switch of Internet Explorer that Qt WebEngine has no counterpart for";

// The list is rebuilt on each call. EffectOf takes the first match, and one test rejects duplicate
// names.
std::vector<KeyEffect> Effects() {
  // An entry with neither value nor change flips a flag. A value entry stores that text through
  // the key. A change entry edits the record directly. A given applies to both sides.
  return {
      {.key = "ProgramTitle",
       .observe = OnPages(&PageWorld::Caption),
       .change = [](Settings& s, size_t) { s.ProgramTitle = "Other"; }},
      {.key = "Pausetime", .observe = LogonWait, .value = "0"},
      {.key = "MhtSaveDate", .observe = OfflinePurge, .value = "1"},
      {.key = "MhtSaveRun",
       .observe = OfflinePurge,
       .change = [](Settings& s, size_t) { s.MhtSaveRun = settings::DosPackedDateTime(2024, 5, 20, 0, 0, 0); }},
      {.key = "ScrapMhtFolder", .observe = OfflineCopying, .value = "~/scraps"},
      {.key = "ScraptFolderOpt", .observe = OfflineCopying, .value = "1"},
      {.key = "MhtImages", .observe = OfflineCopying},
      {.key = "MhtBGSounds", .observe = OfflineCopying},
      {.key = "MhtObjects", .observe = OfflineCopying},
      {.key = "MhtStyleSheets", .observe = OfflineCopying},
      {.key = "MhtFrames", .observe = OfflineCopying},
      {.key = "EvwSeekMax", .observe = OnPages(&PageWorld::ShowChannel), .value = "1", .given = ViewModeGiven},
      {.key = "SearchThread", .observe = TreeMarks, .value = "2"},
      {.key = "RefreshTime",
       .observe = Schedule,
       .value = "45000.49",
       .given = [](Settings& s) { s.TrayRefreshMode = settings::TrayMode::kAtStart; }},
      None("AutoUpdate", "the system's package manager or a new build updates the program; it does not update itself"),
      {.key = "MidokuSave", .observe = KeptItems},
      {.key = "DupAction", .observe = DuplicateList, .value = "1"},
      {.key = "TreeOpen", .observe = Expansion, .value = "2"},
      {.key = "DialogQues", .observe = OnPages(&PageWorld::Questions)},
      {.key = "ListBold", .observe = OnPages(&PageWorld::ShowChannel)},
      {.key = "TreeBold", .observe = TreeMarks},
      {.key = "FolderSeek", .observe = OnPages(&PageWorld::Space), .given = TitleOrderGiven},
      {.key = "SearchAll", .observe = OnPages(&PageWorld::ShowSearch)},
      {.key = "Cscroll", .observe = Appearance},
      {.key = "TreeFontSize", .observe = Appearance, .value = "12"},
      {.key = "ListFontSize", .observe = Appearance, .value = "12"},
      {.key = "ItemMax", .observe = KeptItems, .value = "1", .given = [](Settings& s) { s.DateMax = 0; }},
      {.key = "DateMax", .observe = KeptItems, .value = "0"},
      {.key = "SearchEngine", .observe = Browser, .value = "https://search.example.jp/"},
      {.key = "HomePage",
       .observe = Browser,
       .value = "https://home.example.jp/",
       .given = [](Settings& s) { s.BrankStart = false; }},
      {.key = "BrankStart", .observe = Browser, .given = [](Settings& s) { s.HomePage = "https://home.example.jp/"; }},
      {.key = "TrayRefreshMode", .observe = Schedule, .value = "1"},
      {.key = "TrayRefreshTime", .observe = Schedule, .value = "300"},
      {.key = "TaskIconMode", .observe = Appearance},
      {.key = "NoBalloon", .observe = Appearance, .value = "2"},
      {.key = "KidokuTime", .observe = OnPages(&PageWorld::ShowChannel), .value = "5"},
      {.key = "NoTreeFocus", .observe = Appearance},
      {.key = "NoListSelect", .observe = OnPages(&PageWorld::ShowChannel), .value = "1"},
      {.key = "LinkOpen", .observe = OnPages(&PageWorld::ShowChannel), .value = "2"},
      {.key = "ReadChange", .observe = OnPages(&PageWorld::Left), .value = "1"},
      {.key = "OneClickEdit", .observe = Appearance},
      {.key = "SupportTags", .observe = ParsedTexts, .value = "0"},
      {.key = "SearchTitle", .observe = SearchText},
      {.key = "SearchDesc", .observe = SearchText},
      {.key = "SearchCreate", .observe = SearchText},
      {.key = "SearchCagory", .observe = SearchText},
      {.key = "HTTPTimeout", .observe = Http, .value = "5"},
      {.key = "HTTPTotalTimeout", .observe = Http, .value = "60"},
      {.key = "ViewStyle", .observe = Browser, .value = "2", .given = [](Settings& s) { s.ViewName = "/opt/browser"; }},
      {.key = "ViewName", .observe = Browser, .value = "/opt/browser", .given = [](Settings& s) { s.ViewStyle = 2; }},
      {.key = "MultiLineTab", .observe = Tabs},
      {.key = "MaxDescription", .observe = OnPages(&PageWorld::ShowChannel), .value = "10"},
      {.key = "ListNoAddin", .observe = Tabs, .given = [](Settings& s) { s.FormViewMode = settings::ViewMode::kList; }},
      {.key = "NormalNoAddin", .observe = Tabs},
      {.key = "EvwNoAddin", .observe = Tabs, .given = ViewModeGiven},
      {.key = "SeekGroup", .observe = OnPages(&PageWorld::NextUnread), .given = [](Settings& s) { s.KidokuTime = -1; }},
      {.key = "HttpThreadMax", .observe = Http, .value = "2"},
      {.key = "HttpPerHostMax", .observe = HostRoom, .value = "4"},
      {.key = "UseCacheMaxAge", .observe = Schedule},
      {.key = "InternetPreConfig", .observe = Http, .value = "0"},
      {.key = "ProxyServer", .observe = Http, .value = "proxy.example.jp"},
      {.key = "ProxyPort", .observe = Http, .value = "3128"},
      {.key = "ProxySetting",
       .observe = Http,
       .change =
           [](Settings& s, size_t) {
             // A credential cannot be set as plain stored text, so it is given as a structured
             // value.
             s.ProxySetting = settings::Credential{"user", "secret"};
           }},
      {.key = "ProxyAddUrl", .observe = Http},
      {.key = "AutoAtom", .observe = Tabs},
      {.key = "AutoPopup", .observe = OnPages(&PageWorld::FeedLinkClicked)},
      {.key = "FullTextDefault", .observe = FullText},
      {.key = "FullTextMax", .observe = FullText, .value = "5"},
      {.key = "ReaderVertical", .observe = ReaderPage},
      {.key = "ReaderFontSize", .observe = ReaderPage, .value = "24"},
      {.key = "SiteIcons", .observe = SiteIcon},
      // Ev_Secure
      {.key = "SecureMode", .observe = Browser},
      {.key = "ListNoScript", .observe = Browser},
      {.key = "ListNoFrame", .observe = Browser},
      {.key = "ListNoVideo", .observe = Browser},
      {.key = "ListNoSound", .observe = Browser},
      {.key = "ListNoImage", .observe = Browser},
      {.key = "SecNoScript", .observe = Browser, .given = [](Settings& s) { s.SecureMode = true; }},
      {.key = "SecNoFrame", .observe = Browser, .given = [](Settings& s) { s.SecureMode = true; }},
      {.key = "SecNoVideo", .observe = Browser, .given = [](Settings& s) { s.SecureMode = true; }},
      {.key = "SecNoSound", .observe = Browser, .given = [](Settings& s) { s.SecureMode = true; }},
      {.key = "SecNoImage", .observe = Browser, .given = [](Settings& s) { s.SecureMode = true; }},
      {.key = "Silent", .observe = Browser},
      None("ActiveXInstall", kWindowsOnly),
      None("FileDownload", "the built-in browser offers no downloads, so there is no information bar to show"),
      {.key = "PopupBlock", .observe = Tabs},
      {.key = "LocalLockDown", .observe = Browser},
      None("ProtocolLockDown", kWindowsOnly),
      {.key = "BlockInputPrompt", .observe = Browser},
      // Ev_Address, Ev_Keyword
      {.key = "AddressMax", .observe = AddressHistory, .change = [](Settings& s, size_t) { s.AddressMax = 1; }},
      {.key = "Address<n>",
       .observe = AddressHistory,
       .change = [](Settings& s, size_t index) { s.Address[index] = "http://other.example.jp/"; }},
      {.key = "KeywordMax",
       .observe = OnPages(&PageWorld::Keywords),
       .change = [](Settings& s, size_t) { s.KeywordMax = 2; },
       .given =
           [](Settings& s) {
             // Two keywords with a maximum of 1, so raising the maximum to 2 can let the second
             // keyword into the history.
             s.Keyword = {"one", "two"};
             s.KeywordMax = 1;
           }},
      {.key = "Keyword<n>",
       .observe = OnPages(&PageWorld::Keywords),
       .change = [](Settings& s, size_t index) { s.Keyword[index] = "other"; }},
      // Ev_Action
      {.key = "MouseAction", .observe = MouseDrive},
      // The count follows the table: one binding fewer.
      {.key = "MouseActMax",
       .observe = MouseDrive,
       .change = [](Settings& s, size_t) { s.MouseAct.pop_back(); },
       .given = GesturesGiven},
      {.key = "MouseAct<n>",
       .observe = MouseDrive,
       .change = [](Settings& s,
                    size_t index) { s.MouseAct.at(index).Command = s.MouseAct.at(index).Command == 4 ? 3 : 4; },
       .given = GesturesGiven},
      {.key = "MouseButtonLR", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonRL", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonLSU", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonLSD", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonRSU", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonRSD", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonMid", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonFour", .observe = MouseDrive, .value = "6"},
      {.key = "MouseButtonFive", .observe = MouseDrive, .value = "6"},
      // Ev_FTP
      {.key = "FTPSync", .observe = SyncPlace, .given = FtpServerGiven},
      {.key = "FTPSyncExt", .observe = SyncPlace, .value = "txt"},
      {.key = "FTPTimeOut", .observe = SyncPlace, .value = "30"},
      {.key = "FTPPassive", .observe = SyncPlace},
      {.key = "FTPPort", .observe = SyncPlace, .value = "2121"},
      {.key = "FTPServerName", .observe = SyncPlace, .value = "ftp.example.jp"},
      {.key = "FTPFolderName", .observe = SyncPlace, .value = "plover/list"},
      {.key = "FTPUserName",
       .observe = SyncPlace,
       .change =
           [](Settings& s, size_t) {
             // StoreCredential turns a user and password into the stored form this key holds.
             s.FTPUserName = settings::StoreCredential({"me", "pw"});
           }},
      {.key = "FTPSyncPlace", .observe = SyncPlace, .value = "1"},
      {.key = "FTPSecure", .observe = SyncPlace, .value = "2"},
      // Ev_WebService
      {.key = "Hatenabook", .observe = WebServices},
      {.key = "Delicious", .observe = WebServices},
      {.key = "HatenabookAddress", .observe = WebServices, .value = "https://bookmark.example.jp/"},
      {.key = "DeliciousAddress", .observe = WebServices, .value = "https://links.example.jp/"},
      {.key = "DeliciousName", .observe = WebServices, .value = "links.example.jp"},
      // Ev_Bloglines
      {.key = "BloglinesSync", .observe = BloglinesList},
      {.key = "BloglinesFlag", .observe = BloglinesFetch, .given = [](Settings& s) { s.BloglinesSync = true; }},
      {.key = "BloglinesClone", .observe = BloglinesFetch, .given = [](Settings& s) { s.BloglinesSync = true; }},
      {.key = "BloglinesDbl", .observe = BloglinesDoubleClick, .given = [](Settings& s) { s.BloglinesSync = true; }},
      {.key = "BloglinesUser",
       .observe = BloglinesFetch,
       .change =
           [](Settings& s, size_t) {
             // Same credential form as FTPUserName, with sync on so the fetch reads it.
             s.BloglinesUser = settings::StoreCredential({"me@example.jp", "pw"});
           },
       .given = [](Settings& s) { s.BloglinesSync = true; }},
      {.key = "BloglinesServiceBase",
       .observe = BloglinesFetch,
       .value = "http://rpc.example.jp/",
       .given = [](Settings& s) { s.BloglinesSync = true; }},
      {.key = "BloglinesWebBase", .observe = BloglinesPage, .value = "http://www.example.jp/"},
      // Ev_Html
      {.key = "HtmlExceptLen", .observe = LinkTitles, .value = "0"},
      // Ev_Browser
      {.key = "GPURendering", .observe = Browser},
      {.key = "CookiePolicy", .observe = EngineOptions, .value = "2"},
      {.key = "CacheMode", .observe = EngineOptions, .value = "1"},
      {.key = "SiteScripts", .observe = Browser},
      {.key = "SiteImages", .observe = Browser},
      // Sz_Headlist
      {.key = "LstWidth_<n>", .observe = Appearance, .value = "250"},
      // Sz_ViewMode
      {.key = "ViewSetSave", .observe = WrittenViewState},
      {.key = "ExtViewSetSave", .observe = WrittenViewState},
      {.key = "AllowDrag", .observe = Appearance},
      {.key = "BrowserIconB", .observe = Appearance},
      {.key = "ToolCaption", .observe = Appearance},
      {.key = "FormViewMode", .observe = OnPages(&PageWorld::ShowChannel), .value = "4"},
      {.key = "RestoreTab", .observe = Tabs, .value = "1"},
      None("BrowserPanel",
           "browser mode starts with the side pane hidden, and its two panel commands each name the panel they show"),
      {.key = "ThemeName", .observe = Appearance, .value = "Dark"},
      {.key = "StyleName", .observe = OnPages(&PageWorld::ShowChannel), .value = "Classic"},
      {.key = "GridLineColor", .observe = Appearance},
      {.key = "ListHeader", .observe = Appearance},
      {.key = "ListAdjust", .observe = Appearance},
      {.key = "GridLines", .observe = Appearance},
      {.key = "CursorTop",
       .observe = OnPages(&PageWorld::ShowChannel),
       .given = [](Settings& s) { s.SortUpDown = true; }},
      {.key = "TabLock", .observe = Tabs, .value = "1"},
      {.key = "EvwTabLock", .observe = Tabs, .value = "2", .given = ViewModeGiven},
      {.key = "BrwTabLock",
       .observe = Tabs,
       .value = "2",
       .given = [](Settings& s) { s.FormViewMode = settings::ViewMode::kBrowser; }},
      {.key = "TabAdd", .observe = Tabs},
      {.key = "TabDelLeft", .observe = Tabs},
      {.key = "SortNum", .observe = OnPages(&PageWorld::ShowChannel), .value = "2"},
      {.key = "EvwSortNum", .observe = OnPages(&PageWorld::ShowChannel), .value = "2", .given = ViewModeGiven},
      {.key = "SortUpDown", .observe = OnPages(&PageWorld::ShowChannel)},
      {.key = "EvwSortUpDown", .observe = OnPages(&PageWorld::ShowChannel), .given = ViewModeGiven},
      {.key = "DateMode", .observe = OnPages(&PageWorld::ShowChannel), .value = "1"},
      {.key = "EvwDateMode", .observe = OnPages(&PageWorld::ShowChannel), .value = "1", .given = ViewModeGiven},
      {.key = "MidokuOnly", .observe = OnPages(&PageWorld::ShowChannel), .value = "2"},
      {.key = "EvwMidokuOnly", .observe = OnPages(&PageWorld::ShowChannel), .value = "0", .given = ViewModeGiven},
      {.key = "AddDetail", .observe = OnPages(&PageWorld::AddDialog)},
  };
}

// Linear search by rule name; returns null when no entry matches. A const char* compared with a
// string_view is compared by content.
const KeyEffect* EffectOf(const std::vector<KeyEffect>& effects, std::string_view rule) {
  for (const KeyEffect& effect : effects) {
    if (effect.key == rule) return &effect;
  }
  return nullptr;
}

// The entry number of a numbered key, from 0; 0 for the others.
size_t EntryIndex(const settings::SettingKey& key) {
  // Keys of a numbered family count from 1. For example, the rule "Address<n>" is 10 characters,
  // so key "Address3" gives substr(7) = "3", which yields index 2.
  const std::string_view rule = key.Rule->Key;
  if (!rule.ends_with("<n>")) return 0;
  return static_cast<size_t>(std::stoi(key.Key.substr(rule.size() - 3))) - 1;
}

// The catalogue of a record whose lists hold entries, so that every family has keys.
std::vector<settings::SettingKey> AllKeys() {
  // Two keywords make the Keyword<n> family produce keys, so it is tested too.
  Settings full = Defaults();
  full.KeywordMax = 2;
  full.Keyword = {"one", "two"};
  return settings::SettingKeys(full);
}

class SettingKeyEffectsTest : public ::testing::TestWithParam<settings::SettingKey> {};

TEST_P(SettingKeyEffectsTest, AChangeShowsOrHasAReasonNotTo) {
  const settings::SettingKey& key = GetParam();
  const std::vector<KeyEffect> effects = Effects();
  // Looks up by rule, so every key of a numbered family shares one entry.
  const KeyEffect* effect = EffectOf(effects, key.Rule->Key);
  ASSERT_NE(effect, nullptr) << key.Rule->Key << " has no entry: say how a change of it shows, or why it has none";
  // Without an observation, the entry must explain itself in more than 20 characters.
  if (!effect->observe) {
    EXPECT_GT(std::string_view(effect->reason).size(), 20u) << key.Key;
    return;
  }
  // An entry that observes must not also carry a reason.
  EXPECT_TRUE(std::string_view(effect->reason).empty()) << key.Key;
  Settings before = Defaults();
  // Uses the same keyword list as AllKeys, so a Keyword<n> index always points at an existing
  // entry.
  before.KeywordMax = 2;
  before.Keyword = {"one", "two"};
  // Applied before the copy, so the given holds on both sides alike.
  if (effect->given) effect->given(before);
  Settings after = before;
  if (effect->change) {
    effect->change(after, EntryIndex(key));
  } else {
    std::string value = effect->value;
    if (value.empty()) {
      ASSERT_EQ(key.Rule->Form, settings::ValueForm::kFlag) << key.Key << " needs a value to change to";
      // Flips the flag: "1" becomes "0", and anything else becomes "1".
      value = settings::StoredValue(before, key) == "1" ? "0" : "1";
    }
    // SetStoredValue returns nothing on success and a message otherwise.
    ASSERT_EQ(settings::SetStoredValue(after, key, value), std::nullopt) << key.Key << "=" << value;
  }
  // If the change left the record equal, a differing observation would prove nothing.
  ASSERT_NE(before, after) << key.Key;
  const std::string seen = effect->observe(before);
  // The observation holds still: what differs below comes from the change alone.
  ASSERT_EQ(seen, effect->observe(before)) << key.Key;
  EXPECT_NE(seen, effect->observe(after)) << key.Key << " changed, and nothing that reads it showed it";
}

// One test per key of the catalogue, each named after its key.
INSTANTIATE_TEST_SUITE_P(Keys, SettingKeyEffectsTest, ::testing::ValuesIn(AllKeys()),
                         [](const ::testing::TestParamInfo<settings::SettingKey>& info) { return info.param.Key; });

// Every entry is a key of the file: none is left over from a key that went.
TEST(SettingKeyEffectsTableTest, EveryEntryIsAKeyOfTheFile) {
  // Each entry must appear only once and must name a rule that really produces keys.
  std::set<std::string> rules;
  for (const settings::SettingKey& key : AllKeys()) rules.insert(std::string(key.Rule->Key));
  std::set<std::string> entries;
  for (const KeyEffect& effect : Effects()) {
    EXPECT_TRUE(entries.insert(effect.key).second) << effect.key << " twice";
    EXPECT_EQ(rules.count(effect.key), 1u) << effect.key;
  }
}

// The page of the keys names every key, and says for each one without an effect here why.
TEST(SettingKeyEffectsTableTest, TheKeysPageNamesEveryKey) {
  // The page path comes from a compile definition. A row starts with "| " followed by the key in
  // backticks.
  const std::string page = testsupport::ReadFile(PLOVER_SETTINGS_KEYS_PAGE);
  for (const KeyEffect& effect : Effects()) {
    const std::string name = std::string("`") + effect.key + "`";
    const size_t row = page.find("| " + name);
    ASSERT_NE(row, std::string::npos) << effect.key << " is missing from docs/settings-keys.md";
    if (!effect.observe) {
      // The row runs to the next newline. When there is none, npos - row is huge, and substr
      // clamps it to the rest of the page.
      const std::string line = page.substr(row, page.find('\n', row) - row);
      // An entry without an effect must say "no effect" on its own row.
      EXPECT_NE(line.find("no effect"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace app
