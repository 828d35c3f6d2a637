// SPDX-License-Identifier: MIT
// Running tool records: placeholders and their encodings, programs started with an
// argument vector, where addresses go, the link-button rule, the web service records and
// the words the marker colours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "settings/CustomLists.h"
#include "settings/Settings.h"
#include "shell/pages/KeywordMarks.h"
#include "shell/tools/ToolRunner.h"
#include "shell/tools/WebServiceCommands.h"
#include "store/ChannelTree.h"
#include "store/TSiteList.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/TrailChars.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

using settings::ToolRecord;
using text::J;

// A host whose every source is a field the test sets, recording where addresses went.
class RecordingHost : public ToolHost {
 public:
  // Each source override hands back the public field of the same name, so a test sets exactly what
  // the runner sees before calling RunTool.
  std::string AddressBoxText() const override { return address; }
  std::string SearchBoxText() const override { return search; }
  std::vector<std::string> ActiveFoundFeeds() const override { return feeds; }
  std::optional<PageClientSize> ActiveClientSize() const override { return size; }
  std::string ActivePageTitle() const override { return pageTitle; }
  store::TSiteRecord* SelectedItem() const override { return selected; }
  bool ShiftHeld() const override { return shift; }
  bool CtrlHeld() const override { return ctrl; }
  // Every secure-mode check is logged as "check:<target>" before the verdict is returned, so a
  // test can tell a refused address (a check with no "view:", "tab:" or "other:" entry after it)
  // from one that was never offered.
  bool PassesSecureMode(const std::string& target) override {
    opened.push_back("check:" + target);
    return secureAllows;
  }
  // Each opening override logs "<kind>:<target>" and reports success, so the order of entries in
  // opened is the order the runner sent addresses out.
  bool OpenInActiveView(const std::string& target) override { return Went("view:" + target); }
  bool OpenInNewTab(const std::string& target) override { return Went("tab:" + target); }
  bool OpenInOtherBrowser(const std::string& target) override { return Went("other:" + target); }
  bool AddChannel(const std::string& target) override { return Went("add:" + target); }

  // Where addresses went, without the secure-mode checks.
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const std::string& entry : opened) {
      if (!entry.starts_with("check:")) targets.push_back(entry);
    }
    return targets;
  }

  // Public so tests can set them directly; secureAllows defaults to true so only the refusal cases
  // need to touch it.
  std::string address, search, pageTitle;
  std::vector<std::string> feeds;
  std::optional<PageClientSize> size;
  store::TSiteRecord* selected = nullptr;
  bool shift = false, ctrl = false, secureAllows = true;
  std::vector<std::string> opened;

 private:
  bool Went(const std::string& entry) {
    opened.push_back(entry);
    return true;
  }
};

// Starts nothing and remembers what it was asked.
class RecordingLauncher : public platform::ProcessLauncher {
 public:
  // Records the program and its argument vector and always reports success, so tests compare
  // exactly what would have been executed without starting anything.
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
    starts.emplace_back(program, arguments);
    return true;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> starts;
};

// Builds a record from its raw fields; going by the calls below the order is name, program, param,
// encoding and target extension, and trailing fields may be left out.
ToolRecord Record(std::vector<std::string> fields) {
  ToolRecord record;
  record.Fields = std::move(fields);
  return record;
}

// An item in a channel of a real tree, so the channel's tree caption is there too.
struct ItemInChannel {
  // settings must stay declared before tree, since members are built in declaration order and tree
  // is constructed from settings.
  settings::Settings settings;
  store::TChannelTree tree{settings};
  // Raw pointers into objects the tree owns once the list is moved in; they stay valid only as
  // long as this struct and its tree live.
  store::TSiteList* channel = nullptr;
  store::TSiteRecord* item = nullptr;

  ItemInChannel() {
    auto list = std::make_unique<store::TSiteList>();
    channel = list.get();
    // The list is moved into the tree under the caption "tree caption", which is what
    // $CHANNEL_TREE_TITLE$ later reads back through the channel's node.
    tree.AddChild(tree.RootNode(), "tree caption", store::NodeKind::kChannel, std::move(list));
    store::TSiteRecord record;
    record.title = "item title";
    record.link = "http://item.example/a";
    // AddItem returns the stored record, not the local copy, so later edits through item reach
    // what the runner reads.
    item = channel->AddItem(record);
  }
};

// An empty program folder and an empty search path in the constructor mean no bare program name
// can be found by this runner.
class ToolRunnerFixture : public ::testing::Test {
 protected:
  RecordingHost host;
  RecordingLauncher launcher;
  testsupport::ScriptedDialogs dialogs;
  ToolRunner runner{host, launcher, dialogs, "", ""};
  ItemInChannel data;
};

// --- Each placeholder with each encoding ------------------------------------------------

// A Japanese title with a blank and characters that mean something in an address.
const std::string& Title() {
  // Built once and returned by reference, so every case compares against the same bytes.
  static const std::string title = J("日本 a&b");
  return title;
}

struct PlaceholderCase {
  // name becomes part of the generated test name, placeholder is spliced into the record's param,
  // and put arranges for that placeholder's value to be Title().
  const char* name;
  const char* placeholder;
  std::function<void(RecordingHost&, ItemInChannel&)> put;  // makes the placeholder's value Title()
};

// For $TOOL_ADDRESS$ the value is padded with blanks, so the expected trimmed result proves
// trimming; for $TOOL_RSSAUTO$ only the first found feed is used, the second being ignored.
const PlaceholderCase kPlaceholderCases[] = {
    {"ToolAddress", "$TOOL_ADDRESS$", [](RecordingHost& h, ItemInChannel&) { h.address = "  " + Title() + " "; }},
    {"ToolRssAuto", "$TOOL_RSSAUTO$",
     [](RecordingHost& h, ItemInChannel&) {
       h.feeds = {Title(), "second"};
     }},
    {"ToolKeyword", "$TOOL_KEYWORD$", [](RecordingHost& h, ItemInChannel&) { h.search = Title(); }},
    {"ItemTitle", "$ITEM_TITLE$", [](RecordingHost&, ItemInChannel& d) { d.item->title = Title(); }},
    {"ItemLink", "$ITEM_LINK$", [](RecordingHost&, ItemInChannel& d) { d.item->link = Title(); }},
    {"ItemDescription", "$ITEM_DESCRIPTION$",
     [](RecordingHost&, ItemInChannel& d) {
       d.item->desc = J("　 ");  // blank: the markup form stands in
       d.item->de_cd = Title();
     }},
    {"ItemCreator", "$ITEM_CREATOR$", [](RecordingHost&, ItemInChannel& d) { d.item->creator = Title(); }},
    {"ItemCategory", "$ITEM_CATEGORY$", [](RecordingHost&, ItemInChannel& d) { d.item->category = Title(); }},
    {"AutoTitle", "$AUTO_TITLE$", [](RecordingHost&, ItemInChannel& d) { d.item->title = Title(); }},
    {"AutoLink", "$AUTO_LINK$", [](RecordingHost&, ItemInChannel& d) { d.item->link = Title(); }},
    {"ChannelFeed", "$CHANNEL_FEED$", [](RecordingHost&, ItemInChannel& d) { d.channel->Site.rdfurl = Title(); }},
    {"ChannelTitle", "$CHANNEL_TITLE$", [](RecordingHost&, ItemInChannel& d) { d.channel->Site.title = Title(); }},
    {"ChannelTreeTitle", "$CHANNEL_TREE_TITLE$",
     [](RecordingHost&, ItemInChannel& d) { d.tree.SetCaption(d.channel->Node, Title()); }},
    {"ChannelLink", "$CHANNEL_LINK$", [](RecordingHost&, ItemInChannel& d) { d.channel->Site.link = Title(); }},
    {"ChannelDescription", "$CHANNEL_DESCRIPTION$",
     [](RecordingHost&, ItemInChannel& d) { d.channel->Site.de_cd = Title(); }},
    {"ChannelCreator", "$CHANNEL_CREATOR$",
     [](RecordingHost&, ItemInChannel& d) { d.channel->Site.creator = Title(); }},
    {"ChannelCategory", "$CHANNEL_CATEGORY$",
     [](RecordingHost&, ItemInChannel& d) { d.channel->Site.category = Title(); }},
};

struct EncodingCase {
  const char* name;
  // encode is written into the record's fourth field; the empty string means no encoding at all.
  const char* encode;
  const char* expected;  // the title as it must arrive, written out by hand
};

// In each encoded form the ASCII tail shows the blank as "+" and "&" as "%26", so the value cannot
// split the query string it lands in.
const EncodingCase kEncodingCases[] = {
    {"ShiftJis", "SHIFT-JIS", "%93%FA%96%7B+a%26b"},
    {"Utf8", "utf-8", "%E6%97%A5%E6%9C%AC+a%26b"},
    {"EucJp", "EUC-JP", "%C6%FC%CB%DC+a%26b"},
    {"AsIs", "", nullptr},  // the code page 932 text itself
};

class PlaceholderTest : public ToolRunnerFixture,
                        public ::testing::WithParamInterface<std::tuple<PlaceholderCase, EncodingCase>> {};

TEST_P(PlaceholderTest, TheValueArrivesTrimmedAndEncodedForTheTarget) {
  // Each run pairs one placeholder with one encoding, giving every combination of the two tables.
  const auto& [placeholder, encoding] = GetParam();
  placeholder.put(host, data);
  // The empty-encoding row carries nullptr, which means the value is expected unchanged, exactly
  // Title().
  const std::string expected = encoding.expected != nullptr ? encoding.expected : Title();
  // The "&end" after the placeholder shows that the value's own "&" never ends the parameter early
  // in the encoded cases.
  ASSERT_TRUE(runner.RunTool(
      Record({"n", "", std::string("http://t.example/?v=") + placeholder.placeholder + "&end", encoding.encode}),
      data.item, true));
  EXPECT_EQ(host.Targets(), std::vector<std::string>{"view:http://t.example/?v=" + expected + "&end"});
}

INSTANTIATE_TEST_SUITE_P(EveryPlaceholder, PlaceholderTest,
                         ::testing::Combine(::testing::ValuesIn(kPlaceholderCases),
                                            ::testing::ValuesIn(kEncodingCases)),
                         [](const auto& info) {
                           // Test names join the two case names, for example "ItemTitle" and
                           // "Utf8" give "ItemTitleUtf8".
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

TEST_F(ToolRunnerFixture, AToolIsGivenALocalFileOnlyByALocalChannel) {
  // A file: link under a web feed is blanked, and so is a javascript: link; only when the
  // channel's own feed is a local file does a local link pass through, for both $ITEM_LINK$ and
  // $AUTO_LINK$.
  data.item->link = "file:///etc/passwd";
  data.channel->Site.rdfurl = "http://feed.example/rss";
  const ToolRecord record = Record({"n", "", "a=$ITEM_LINK$&b=$AUTO_LINK$"});
  runner.RunTool(record, data.item, true);
  data.item->link = "javascript:alert(1)";
  runner.RunTool(record, data.item, true);
  data.item->link = "file:///home/u/a.html";
  data.channel->Site.rdfurl = "file:///home/u/feed.xml";
  runner.RunTool(record, data.item, true);
  EXPECT_EQ(host.Targets(), (std::vector<std::string>{
                                "view:a=&b=", "view:a=&b=", "view:a=file:///home/u/a.html&b=file:///home/u/a.html"}));
}

// With no page size from the host the placeholders fall back to 600 by 400; once a size is set,
// its width and height are used as given.
TEST_F(ToolRunnerFixture, ThePageSizeHasFixedValuesWithoutAPage) {
  const ToolRecord record = Record({"n", "", "w=$TOOL_CLIENTW$&h=$TOOL_CLIENTH$"});
  runner.RunTool(record, nullptr, true);
  host.size = PageClientSize{1024, 700};
  runner.RunTool(record, nullptr, true);
  EXPECT_EQ(host.Targets(), (std::vector<std::string>{"view:w=600&h=400", "view:w=1024&h=700"}));
}

TEST_F(ToolRunnerFixture, ValuesAreInsertedOnceAndPlaceholdersMatchInTheirOwnCase) {
  // A title that holds placeholders is inserted as it is, neither its own placeholder nor
  // a later one expanded inside it; "$item_title$" is no placeholder.
  data.item->title = "$ITEM_TITLE$ and $ITEM_LINK$";
  // The lower-case "$item_title$" in the middle stays literal, while both upper-case occurrences
  // get the title with its embedded placeholders left as text.
  runner.RunTool(Record({"n", "", "a=$ITEM_TITLE$|b=$item_title$|c=$ITEM_TITLE$"}), data.item, true);
  EXPECT_EQ(host.Targets(), std::vector<std::string>{
                                "view:a=$ITEM_TITLE$ and $ITEM_LINK$|b=$item_title$|c=$ITEM_TITLE$ and $ITEM_LINK$"});
}

// Passing nullptr with nothing selected leaves every item and channel placeholder empty, so the
// brackets come out as "[]" rather than the run failing.
TEST_F(ToolRunnerFixture, WithoutAnItemTheItemAndChannelValuesAreEmpty) {
  runner.RunTool(Record({"n", "", "[$ITEM_TITLE$][$CHANNEL_TITLE$][$CHANNEL_TREE_TITLE$][$AUTO_LINK$]"}), nullptr,
                 true);
  // Without an item given, the selected one serves.
  host.selected = data.item;
  // The selected item is used only because no item was passed; its channel supplies the tree
  // caption as well.
  runner.RunTool(Record({"n", "", "[$ITEM_TITLE$][$CHANNEL_TREE_TITLE$]"}), nullptr, true);
  EXPECT_EQ(host.Targets(), (std::vector<std::string>{"view:[][][][]", "view:[item title][tree caption]"}));
}

// The address box is compared with the item's link after trimming and ignoring letter case; on a
// match $AUTO_TITLE$ is the item's title, while $AUTO_LINK$ keeps the box's text trimmed but in
// its typed case.
TEST_F(ToolRunnerFixture, TheAutomaticTitleFollowsTheAddressBox) {
  const ToolRecord record = Record({"n", "", "$AUTO_TITLE$ $AUTO_LINK$"});
  host.pageTitle = J("ブログ名: 記事: 題");
  // The address box shows the item's own address, letter case aside: the item's title.
  host.address = " HTTP://ITEM.example/a ";
  runner.RunTool(record, data.item, true);
  // Another page: its title behind the first colon, and its address.
  host.address = "http://other.example/";
  runner.RunTool(record, data.item, true);
  // No address at all: the item's.
  host.address.clear();
  runner.RunTool(record, data.item, true);
  EXPECT_EQ(host.Targets(), (std::vector<std::string>{"view:item title HTTP://ITEM.example/a",
                                                      "view:" + J("記事: 題") + " http://other.example/",
                                                      "view:item title http://item.example/a"}));
}

// Case folding has to step over the second byte of a two-byte character; folding it would merge
// 0x41 and 0x61 and take the other page for the item's own.
TEST_F(ToolRunnerFixture, AnAddressThatDiffersInTheSecondByteOfACharacterIsAnotherPage) {
  // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: letter case aside they are still two pages.
  const ToolRecord record = Record({"n", "", "$AUTO_TITLE$"});
  host.pageTitle = J("頁: 題");
  data.item->link = J("http://example.jp/ア");
  host.address = J("http://example.jp/ヂ");
  runner.RunTool(record, data.item, true);
  // Here only the scheme and host differ in case, so this is the item's own page and its title is
  // used.
  host.address = J("HTTP://EXAMPLE.JP/ア");
  runner.RunTool(record, data.item, true);
  EXPECT_EQ(host.Targets(), (std::vector<std::string>{"view:" + J("題"), "view:item title"}));
}

// --- Records whose texts hold characters ending in "|", "\\", "[" … --------------------

class ToolCharacterTest : public ToolRunnerFixture, public ::testing::WithParamInterface<testsupport::TrailChar> {
 protected:
  // Each parameter is one character from the trail-character table, fed through J() like every
  // other literal here.
  std::string Char() const { return J(GetParam().utf8); }
};

TEST_P(ToolCharacterTest, ALinkButtonStartsItsProgramWithTheWholeText) {
  // A button named "ポスト" whose parameter and hint hold the character as well.
  const std::string text =
      Char() + J("スト|/usr/bin/tool|") + Char() + "$ITEM_TITLE$" + Char() + "||||" + Char() + J("翻訳します");
  // Parse must keep a "|" that is the second byte of a character inside the field instead of
  // splitting there, or the name and hint would come out cut.
  const ToolRecord record = ToolRecord::Parse(text);
  EXPECT_EQ(record.Name(), Char() + J("スト"));
  EXPECT_EQ(record.Hint(), Char() + J("翻訳します"));
  data.item->title = J("題") + Char();
  // Not forced: a link button whose param needs an item runs because one is given, and no dialog
  // may appear.
  ASSERT_TRUE(runner.RunTool(record, data.item, false));
  EXPECT_TRUE(dialogs.shown.empty());
  ASSERT_EQ(launcher.starts.size(), 1u);
  EXPECT_EQ(launcher.starts[0].first, "/usr/bin/tool");
  // The program gets exactly one argument, the whole filled param converted by text::SjisToUtf8,
  // so the trail character around the title survives untouched.
  EXPECT_EQ(launcher.starts[0].second,
            (std::vector<std::string>{text::SjisToUtf8(Char() + data.item->title + Char())}));
}

TEST_P(ToolCharacterTest, AnEngineOpensItsAddressWithTheSearchTextEncoded) {
  const ToolRecord record =
      ToolRecord::Parse(Char() + J("ータル検索(ローカル)||http://127.0.0.1/s?q=$TOOL_KEYWORD$|SHIFT-JIS|NEW"));
  EXPECT_EQ(record.Name(), Char() + J("ータル検索(ローカル)"));
  // A trailing ASCII "|" in the search text must come out as "%7C" after the encoded character,
  // showing the two are encoded separately and correctly.
  host.search = Char() + "|";
  // The NEW extension sends the address to a new tab rather than the active view.
  ASSERT_TRUE(runner.RunTool(record, nullptr, false));
  EXPECT_EQ(host.Targets(), (std::vector<std::string>{"tab:http://127.0.0.1/s?q=" + text::UrlEncode(Char()) + "%7C"}));
}

INSTANTIATE_TEST_SUITE_P(Characters, ToolCharacterTest, ::testing::ValuesIn(testsupport::kTrailChars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolRunnerFixture, TheBuiltInLinkButtonsOpenTheirPagesInANewTab) {
  host.address = "http://example.jp/a";
  // Each built-in text is parsed and run unforced; the address box is their only input, and it
  // arrives fully form-encoded.
  for (const std::string& text : settings::BuiltInLinkButtons())
    runner.RunTool(ToolRecord::Parse(text), nullptr, false);
  EXPECT_EQ(host.Targets(),
            (std::vector<std::string>{
                "tab:http://www.excite.co.jp/world/english/web/?wb_lp=ENJA&wb_url=http%3A%2F%2Fexample.jp%2Fa",
                "tab:http://www.excite.co.jp/world/english/web/?wb_lp=JAEN&wb_url=http%3A%2F%2Fexample.jp%2Fa"}));
}

// --- Where an address goes ------------------------------------------------------------

struct TargetCase {
  // name labels the generated test; ext is the record's fifth field, and the three flags set the
  // host's keys and secure-mode verdict.
  const char* name;
  const char* ext;
  bool shift, ctrl, secureAllows;
  std::vector<std::string> expected;
};

class TargetTest : public ToolRunnerFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, TheExtensionAndTheKeysDecide) {
  const TargetCase& c = GetParam();
  host.shift = c.shift;
  host.ctrl = c.ctrl;
  host.secureAllows = c.secureAllows;
  // RunTool reports success even when secure mode refuses the address, so only the expected
  // targets tell the cases apart.
  EXPECT_TRUE(runner.RunTool(Record({"n", "", "http://a.example/", "", c.ext}), nullptr, true));
  EXPECT_EQ(host.Targets(), c.expected);
}

// Extensions match in any letter case; Shift and Ctrl together send an empty or NEW extension to
// the other browser, while Shift alone on an unknown extension still uses the active view, and a
// refused check opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTest,
    ::testing::Values(TargetCase{"Empty", "", false, false, true, {"view:http://a.example/"}},
                      TargetCase{"Unknown", "elsewhere", true, false, true, {"view:http://a.example/"}},
                      TargetCase{"New", "new", false, false, true, {"tab:http://a.example/"}},
                      TargetCase{"NewWithShiftAndCtrl", "NEW", true, true, true, {"other:http://a.example/"}},
                      TargetCase{"EmptyWithShiftAndCtrl", "", true, true, true, {"other:http://a.example/"}},
                      TargetCase{"NewRefused", "NEW", false, false, false, {}},
                      TargetCase{"Win", "Win", false, false, true, {"other:http://a.example/"}},
                      TargetCase{"WinRefused", "WIN", false, false, false, {}},
                      // A separate window of another browser has no meaning here: a new tab.
                      TargetCase{"SeparateWindow", "IE", false, false, true, {"tab:http://a.example/"}},
                      TargetCase{"SeparateWindowShift", "ie", true, false, true, {"tab:http://a.example/"}},
                      TargetCase{"Add", "ADD", true, true, true, {"add:http://a.example/"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unforced, a separator returns false after one beep and opens nothing, not even a secure-mode
// check, which is why opened itself is checked.
TEST_F(ToolRunnerFixture, ASeparatorOnlyBeepsUnlessForced) {
  EXPECT_FALSE(runner.RunTool(ToolRecord::Parse("-"), nullptr, false));
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(host.opened.empty());
  // A link button with nothing in it runs anyway: the active view goes home.
  EXPECT_TRUE(runner.RunTool(ToolRecord::Parse("-"), nullptr, true));
  // Forced, its empty address goes to the active view as "view:".
  EXPECT_EQ(host.Targets(), std::vector<std::string>{"view:"});
}

// --- Programs ---------------------------------------------------------------------------

TEST(ToolArgumentsTest, TheUnfilledParamDecidesTheArguments) {
  // Blanks split arguments and runs of them count once; double quotes group a part and are
  // dropped, "" yields an empty argument, and b"c d"e joins into "bc de". Without any quote the
  // whole param stays one argument, placeholders still unfilled.
  EXPECT_EQ(ToolArguments(""), std::vector<std::string>{});
  EXPECT_EQ(ToolArguments("$ITEM_TITLE$ and more"), std::vector<std::string>{"$ITEM_TITLE$ and more"});
  EXPECT_EQ(ToolArguments(" -a  \"$ITEM_TITLE$ x\" \"\" b\"c d\"e "),
            (std::vector<std::string>{"-a", "$ITEM_TITLE$ x", "", "bc de"}));
}

// A named pipe the started program writes its arguments into; reading it waits for the
// program itself.
class Reply {
 public:
  // The pipe lives in its own temporary folder, removed with the Reply; mkfifo failing fails the
  // test at once.
  Reply() : path_(dir_.Path() + "reply") { EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0); }
  const std::string& Path() const { return path_; }
  std::string Read() {
    // Opened non-blocking so the open itself does not wait for a writer; the waiting happens in
    // poll below.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "<cannot open>";
    std::string text;
    for (;;) {
      pollfd waiting{fd, POLLIN, 0};
      // Waits up to 60000 ms for data or the writer's end; a timeout returns what was read so far
      // with "<timed out>" appended.
      const int ready = ::poll(&waiting, 1, 60000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return text + "<timed out>";
      char buffer[256];
      // A read of zero bytes is end of file once the writer has closed, which ends the loop; EINTR
      // and EAGAIN only retry.
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
  }

 private:
  testsupport::TempDir dir_;
  std::string path_;
};

// The shell script frames each argument it receives in angle brackets, so any splitting, quoting
// or expansion of the title would show up as extra or altered frames.
TEST(ToolProgramTest, AValueWithShellCharactersReachesTheProgramAsOneArgument) {
  testsupport::TempDir folder;
  Reply reply;
  // A tiny program that writes each of its arguments, framed, into the pipe.
  const std::string program = folder.Path() + "args";
  ASSERT_TRUE(platform::WriteFileDurably(
      program, "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > '" + reply.Path() + "'\n"));
  ::chmod(program.c_str(), 0700);

  RecordingHost host;
  // The real launcher is used here so the program actually runs; its folder is folder.Path() and
  // its search path "/usr/bin:/bin".
  std::unique_ptr<platform::ProcessLauncher> launcher = platform::MakeProcessLauncher();
  testsupport::ScriptedDialogs dialogs;
  ToolRunner runner{host, *launcher, dialogs, folder.Path(), "/usr/bin:/bin"};
  ItemInChannel data;
  // The title carries a semicolon, a pipe, both kinds of quote and a command substitution;
  // arriving as one framed argument shows no shell took part in starting the program.
  data.item->title = J("題; rm -rf / | echo \"x\" 'y' $(id)");
  // Named without a folder: found in the program's folder.
  ASSERT_TRUE(runner.RunTool(Record({"n", "args", "--title \"$ITEM_TITLE$\" -n", ""}), data.item, true));
  // The quoted "$ITEM_TITLE$" becomes one argument between "--title" and "-n", the title converted
  // to UTF-8.
  EXPECT_EQ(reply.Read(), "<--title><" + text::SjisToUtf8(data.item->title) + "><-n>");
  EXPECT_TRUE(dialogs.shown.empty());

  // Without quotes the whole Param is one argument.
  ASSERT_TRUE(runner.RunTool(Record({"n", program, "a $ITEM_TITLE$", ""}), data.item, true));
  // With no quotes in the param, the filled text is passed whole as a single argument, blank
  // included.
  EXPECT_EQ(reply.Read(), "<a " + text::SjisToUtf8(data.item->title) + ">");
}

// A program name not found gives a single error dialog; RunTool still returns true and nothing is
// started or opened.
TEST_F(ToolRunnerFixture, AProgramThatIsNotThereGivesTheErrorBox) {
  EXPECT_TRUE(runner.RunTool(Record({"n", "no-such-program-here", "x"}), nullptr, true));
  EXPECT_TRUE(launcher.starts.empty());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "指定のプロセスは実行出来ませんでした。Er=2");
  EXPECT_TRUE(host.opened.empty());
}

// --- Link buttons -----------------------------------------------------------------------

struct EnablingCase {
  const char* name;
  const char* param;
  // Going by the case names, the three facts are whether there is an item, an address and a found
  // feed.
  LinkButtonFacts facts;
  bool enabled;
};

class LinkButtonTest : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(LinkButtonTest, ThePlaceholdersOfParamDecide) {
  // Channel placeholders never disable a button, and several placeholders must all be satisfied,
  // as "AddressAndItem" fails for want of an item.
  EXPECT_EQ(LinkButtonEnabled(GetParam().param, GetParam().facts), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LinkButtonTest,
    ::testing::Values(EnablingCase{"NoPlaceholderAlways", "http://x/", {}, true},
                      EnablingCase{"ChannelPlaceholdersPlayNoPart", "$CHANNEL_TITLE$", {}, true},
                      EnablingCase{"AddressNeedsAddress", "$TOOL_ADDRESS$", {true, false, true}, false},
                      EnablingCase{"AddressWritten", "$tool_address$", {false, true, false}, true},
                      EnablingCase{"FeedNeedsAddressAndFeed", "$TOOL_RSSAUTO$", {true, true, false}, false},
                      EnablingCase{"FeedThere", "$TOOL_RSSAUTO$", {false, true, true}, true},
                      EnablingCase{"AutoWithItem", "$AUTO_LINK$", {true, false, false}, true},
                      EnablingCase{"AutoWithAddress", "$AUTO_TITLE$", {false, true, false}, true},
                      EnablingCase{"AutoWithNeither", "$AUTO_LINK$", {false, false, true}, false},
                      EnablingCase{"ItemWithoutItem", "$ITEM_LINK$", {false, true, true}, false},
                      EnablingCase{"ItemWithItem", "$ITEM_LINK$", {true, false, false}, true},
                      EnablingCase{"AddressAndItem", "$TOOL_ADDRESS$$ITEM_TITLE$", {false, true, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Web service commands ---------------------------------------------------------------

TEST_F(ToolRunnerFixture, TheBookmarkCommandWithoutItemOrAddressOpensTheEmptyServicePage) {
  // A separate Settings is built here since WebServiceRecord reads only the settings it is given.
  settings::Settings settings;
  // With no item and an empty address box the bookmark page opens with empty title and url
  // parameters.
  runner.RunTool(WebServiceRecord(WebService::kHatenaBookmark, settings), nullptr, true);
  // The missing trailing "/" is supplied, so the address becomes ".../post" rather than "...post".
  settings.DeliciousAddress = "https://bookmarks.example";  // without its "/"
  host.address = "http://page.example/";
  // As with $AUTO_TITLE$, only the page title after the first colon is sent, converted to UTF-8
  // and then form-encoded.
  host.pageTitle = J("ブログ: 記事");
  runner.RunTool(WebServiceRecord(WebService::kDelicious, settings), nullptr, true);
  EXPECT_EQ(host.Targets(),
            (std::vector<std::string>{"tab:http://b.hatena.ne.jp/add?mode=confirm&is_bm=1&title=&url=",
                                      "tab:https://bookmarks.example/post?url=http%3A%2F%2Fpage.example%2F&title=" +
                                          text::UrlEncode(text::SjisToUtf8(J("記事")))}));
}

TEST_F(ToolRunnerFixture, MailHandsTitleAndAddressUnencodedToTheMailProgram) {
  RecordingLauncher mail;
  testsupport::TempDir bin;
  // xdg-email is placed in the folder given as this runner's search path, which is where the
  // runner finds it.
  ASSERT_TRUE(platform::WriteFileDurably(bin.Path() + "xdg-email", "#!/bin/sh\n"));
  ::chmod((bin.Path() + "xdg-email").c_str(), 0700);
  ToolRunner withMail{host, mail, dialogs, "", bin.Path()};
  // The "&" and "%" stay unencoded because mail arguments go straight to the program, with only
  // the conversion to UTF-8.
  data.item->title = J("題 & 50%");
  withMail.RunTool(WebServiceRecord(WebService::kMail, settings::Settings()), data.item, true);
  ASSERT_EQ(mail.starts.size(), 1u);
  EXPECT_EQ(mail.starts[0].first, bin.Path() + "xdg-email");
  EXPECT_EQ(mail.starts[0].second, (std::vector<std::string>{"--utf8", "--subject", text::SjisToUtf8(J("題 & 50%")),
                                                             "--body", "http://item.example/a"}));

  // A desktop without a mail program (its xdg-mime names none for mailto:) is not handed
  // the mail, and the user is told.
  ASSERT_TRUE(platform::WriteFileDurably(bin.Path() + "xdg-mime", "#!/bin/sh\nexit 0\n"));
  ::chmod((bin.Path() + "xdg-mime").c_str(), 0700);
  // Now an xdg-mime that prints nothing is on the path; the mail program is not started and one
  // dialog appears instead. In the first run no xdg-mime existed and the mail was still sent.
  withMail.RunTool(WebServiceRecord(WebService::kMail, settings::Settings()), data.item, true);
  EXPECT_EQ(mail.starts.size(), 1u);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "メールを送るプログラムが見つかりません。");
  // With one, the mail goes to it.
  ASSERT_TRUE(platform::WriteFileDurably(bin.Path() + "xdg-mime", "#!/bin/sh\necho mail.desktop\n"));
  ::chmod((bin.Path() + "xdg-mime").c_str(), 0700);
  // Once xdg-mime names a handler the mail is started again, giving the second start.
  withMail.RunTool(WebServiceRecord(WebService::kMail, settings::Settings()), data.item, true);
  EXPECT_EQ(mail.starts.size(), 2u);
}

TEST(WebServiceMenuTest, EnabledWithASelectedHeadlineOrAnAddress) {
  settings::Settings settings;
  settings.Delicious = false;
  // A full-width blank counts as no address, so with no selected headline the menu stays disabled.
  EXPECT_FALSE(WebServiceMenuStateFor(settings, false, J("　")).enabled);
  EXPECT_TRUE(WebServiceMenuStateFor(settings, true, "").enabled);
  EXPECT_TRUE(WebServiceMenuStateFor(settings, false, "http://x/").enabled);
  // With Delicious turned off its entry is hidden even while the menu is enabled.
  EXPECT_FALSE(WebServiceMenuStateFor(settings, false, "http://x/").deliciousVisible);
  settings.FormViewMode = settings::ViewMode::kList;
  // In list view an address alone no longer enables the menu; in browser view a selected headline
  // alone does not either.
  EXPECT_FALSE(WebServiceMenuStateFor(settings, false, "http://x/").enabled);
  settings.FormViewMode = settings::ViewMode::kBrowser;
  EXPECT_FALSE(WebServiceMenuStateFor(settings, true, "").enabled);
}

// --- The marker's words -----------------------------------------------------------------

TEST(KeywordMarksTest, WordsAreCutAtBothSpacesAndQuotedWordsLoseTheirQuotes) {
  // Words split at both ASCII and full-width blanks; quotes drop only when they enclose a whole
  // word, so "\"two words\"" becomes two words that keep their outer quotes.
  EXPECT_EQ(SearchWords(J("  \"plover\"　千鳥  \"two words\" ")),
            (std::vector<std::string>{"plover", J("千鳥"), "\"two", "words\""}));
  // "＝" ends in the byte that begins a full-width space: the next "@" does not make one.
  EXPECT_EQ(SearchWords(J("＝@ x")), (std::vector<std::string>{J("＝@"), "x"}));
  std::string many;
  // Sixty words are made and the result is capped at kSearchWordsMax, the rest being dropped.
  for (int i = 0; i < 60; ++i) many += "w" + std::to_string(i) + " ";
  EXPECT_EQ(SearchWords(many).size(), kSearchWordsMax);
}

TEST(KeywordMarksTest, TheFirstSevenWordsGetTheirColours) {
  // Eight words are given but only the first kMarkColours are kept, each paired with its colour by
  // position.
  const std::vector<MarkedWord> marked = WordsToMark("a b c d e f g h");
  ASSERT_EQ(marked.size(), kMarkColours);
  EXPECT_EQ(marked[2].word, "c");
  EXPECT_EQ(marked[2].colour, "aqua");
  EXPECT_EQ(marked[6].colour, "hotpink");
}

}  // namespace
}  // namespace shell
