// SPDX-License-Identifier: MIT
#include "settings/CustomLists.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/Ascii.h"
#include "platform/Files.h"
#include "settings/SettingsFile.h"
#include "settings/ToolRecord.h"
#include "text/CaseFold.h"
#include "text/Cut.h"
#include "text/Literal.h"
#include "text/Split.h"

namespace settings {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The sections of the file, by their names in the file (UTF-8 here, code page 932 there).
enum class Section { kNone, kEnvironment, kHistory, kLinkButtons, kEngines, kOther };

struct SectionNames {
  std::string environment = text::J("環境");
  std::string history = text::J("キーワード");
  std::string linkButtons = text::J("リンクボタン");
  std::string engines = text::J("検索エンジン");
  std::string indexKey = text::J("インデックス");
};

const SectionNames& Names() {
  static const SectionNames names;
  return names;
}

Section SectionOf(std::string_view name) {
  const SectionNames& names = Names();
  if (name == names.environment) return Section::kEnvironment;
  if (name == names.history) return Section::kHistory;
  if (name == names.linkButtons) return Section::kLinkButtons;
  if (name == names.engines) return Section::kEngines;
  return Section::kOther;
}

std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Key and value of a line with "=", both trimmed; nothing for a line without.
std::optional<std::pair<std::string, std::string>> KeyValue(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::make_pair(text::TrimJ(line.substr(0, equals)), text::TrimJ(line.substr(equals + 1)));
}

// The field a key names, without regard to ASCII case; -1 for none.
int FieldOfKey(std::string_view key) {
  for (size_t i = 0; i < kToolFieldNames.size(); ++i) {
    if (platform::EqualsAsciiNoCase(key, kToolFieldNames[i])) return static_cast<int>(i);
  }
  return -1;
}

// Reads one record from the line after its "*"; returns the index of the first line that
// is not part of it.
size_t ReadRecord(const std::vector<std::string_view>& lines, size_t next, Section section, CustomLists& lists) {
  std::array<std::string, kToolFieldsMax> fields;
  int highest = 0;
  for (; next < lines.size(); ++next) {
    const std::string_view line = lines[next];
    if (line.empty()) continue;
    if (line.front() == '*' || line.front() == '[') break;
    const auto pair = KeyValue(line);
    if (!pair) continue;
    const int field = FieldOfKey(pair->first);
    if (field < 0) continue;
    fields[static_cast<size_t>(field)] = pair->second;
    highest = std::max(highest, field + 1);
  }
  // A record whose fields are all empty (keys without values, or values that are only
  // blanks) names nothing and would not be written back: it is left out here as well, so
  // that what is read and what is written are the same lists.
  const bool empty = std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
  if (!empty && (section == Section::kLinkButtons || section == Section::kEngines)) {
    ToolRecord record;
    record.Fields.assign(fields.begin(), fields.begin() + highest);
    (section == Section::kLinkButtons ? lists.LinkButtons : lists.SearchEngines).push_back(record.Text());
  }
  return next;
}

void ReadSetting(Section section, const std::pair<std::string, std::string>& pair, CustomLists& lists) {
  if (section == Section::kEnvironment && pair.first == Names().indexKey) {
    lists.SearchEngineIndex = LeadingNumber(pair.second);
  } else if (section == Section::kHistory && pair.first == "ITEM" && lists.SearchHistory.size() < kSearchHistoryMax) {
    lists.SearchHistory.push_back(pair.second);
  }
}

void RenderRecords(const std::vector<std::string>& records, std::string& out) {
  for (const std::string& text : records) {
    const ToolRecord record = ToolRecord::Parse(text);
    // A record that names nothing is left out, as the reader leaves it out.
    if (std::all_of(record.Fields.begin(), record.Fields.end(), [](const std::string& f) { return f.empty(); })) {
      continue;
    }
    out.append("*").append(kCrLf);
    const size_t count = std::min(kToolFieldNames.size(), record.Fields.size());
    for (size_t i = 0; i < count; ++i) {
      // Empty fields are left out but for the last: the reader keeps the fields up to the
      // last one given, so the record reads back with as many fields as it has.
      if (record.Fields[i].empty() && i + 1 != count) continue;
      out.append(kToolFieldNames[i]).append("=").append(record.Fields[i]).append(kCrLf);
    }
  }
  out.append("*").append(kCrLf).append(kCrLf);
}

bool HasBinaryByte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
  });
}

// The built-in engines: name, host and path, encoding, and whether the result is
// subscribed to as a channel.
struct BuiltInEngine {
  const char* name;  // UTF-8
  const char* address;
  const char* encode;
  bool subscribe;
};

constexpr BuiltInEngine kEngines[] = {
    {"Google(日本語)", "www.google.co.jp/search?hl=ja&lr=lang_ja&ie=UTF-8&q=$TOOL_KEYWORD$", "UTF-8", false},
    {"Google(ウェブ)", "www.google.co.jp/search?hl=ja&lr=&ie=UTF-8&q=$TOOL_KEYWORD$", "UTF-8", false},
    {"Google(ニュース)", "news.google.co.jp/news?hl=ja&ned=jp&q=$TOOL_KEYWORD$&ie=UTF-8", "UTF-8", false},
    {"Google(画像)", "images.google.co.jp/images?q=$TOOL_KEYWORD$&ie=UTF-8&hl=ja", "UTF-8", false},
    {"Google(地図)", "maps.google.co.jp/maps?gl=jp&hl=ja&sa=N&q=$TOOL_KEYWORD$", "UTF-8", false},
    {"-", nullptr, nullptr, false},
    {"Yahoo!(日本語)", "search.yahoo.co.jp/search?p=$TOOL_KEYWORD$&aq=2&oq=&ei=UTF-8&n=10&fl=2&x=wrt", "UTF-8", false},
    {"Yahoo!(ウェブ)", "search.yahoo.co.jp/search?p=$TOOL_KEYWORD$&aq=-1&oq=&ei=UTF-8&n=10&fl=0&x=wrt", "UTF-8", false},
    {"Yahoo!(ニュース)", "news.search.yahoo.co.jp/search?p=$TOOL_KEYWORD$", "UTF-8", false},
    {"Yahoo!(画像)", "image.search.yahoo.co.jp/search?p=$TOOL_KEYWORD$&ei=", "UTF-8", false},
    {"Yahoo!(辞書)", "dic.yahoo.co.jp/bin/dsearch?enc=UTF-8&p=$TOOL_KEYWORD$", "UTF-8", false},
    {"Yahoo!(国語)", "dic.yahoo.co.jp/bin/dsearch?enc=UTF-8&p=$TOOL_KEYWORD$&stype=0&dtype=0", "UTF-8", false},
    {"Yahoo!(類語)", "dic.yahoo.co.jp/bin/dsearch?enc=UTF-8&p=$TOOL_KEYWORD$&stype=0&dtype=5", "UTF-8", false},
    {"Yahoo!(英語)", "dic.yahoo.co.jp/bin/dsearch?enc=UTF-8&p=$TOOL_KEYWORD$&stype=0&dtype=1", "UTF-8", false},
    {"Yahoo!(知恵袋)", "chiebukuro.search.yahoo.co.jp/search?p=$TOOL_KEYWORD$&ei=UTF-8", "UTF-8", false},
    {"-", nullptr, nullptr, false},
    {"MSN(日本語)", "www.bing.com/search?q=$TOOL_KEYWORD$&filt=lf&qs=n&sk=", "UTF-8", false},
    {"MSN(ウェブ)", "www.bing.com/search?q=$TOOL_KEYWORD$&filt=all&qs=n&sk=", "UTF-8", false},
    {"MSN(ニュース)", "www.bing.com/news/search?q=$TOOL_KEYWORD$", "UTF-8", false},
    {"MSN(画像)", "www.bing.com/images/search?q=$TOOL_KEYWORD$", "UTF-8", false},
    {"MSN(動画)", "www.bing.com/videos/search?q=$TOOL_KEYWORD$", "UTF-8", false},
    {"MSN(地図)", "www.bing.com/maps/default.aspx?q=$TOOL_KEYWORD$&mkt=ja-JP", "UTF-8", false},
    {"-", nullptr, nullptr, false},
    {"Excite(日英)", "www.excite.co.jp/world/english/?before=$TOOL_KEYWORD$&wb_lp=JAEN", "SHIFT-JIS", false},
    {"Excite(英日)", "www.excite.co.jp/world/english/?before=$TOOL_KEYWORD$&wb_lp=ENJA", "SHIFT-JIS", false},
    {"Excite(英和)",
     "www.excite.co.jp/dictionary/english_japanese/?match=beginswith&_ie=Shift_JIS&search=$TOOL_KEYWORD$&dic=enja",
     "SHIFT-JIS", false},
    {"Excite(和英)",
     "www.excite.co.jp/dictionary/japanese_english/?match=beginswith&_ie=Shift_JIS&search=$TOOL_KEYWORD$&dic=jaen",
     "SHIFT-JIS", false},
    {"Excite(国語)",
     "www.excite.co.jp/dictionary/japanese/?match=beginswith&_ie=Shift_JIS&search=$TOOL_KEYWORD$&dic=ja", "SHIFT-JIS",
     false},
    {"-", nullptr, nullptr, false},
    {"Wikipedia(百科辞典)", "ja.wikipedia.org/wiki/$TOOL_KEYWORD$", "UTF-8", false},
    {"はてなブックマーク", "b.hatena.ne.jp/t/$TOOL_KEYWORD$", "UTF-8", false},
    {"YouTube(動画)", "www.youtube.com/results?search_query=$TOOL_KEYWORD$", "UTF-8", false},
    {"-▼ブログ検索", nullptr, nullptr, false},
    {"Google(日本語)", "blogsearch.google.co.jp/blogsearch?hl=ja&lr=lang_ja&ie=UTF-8&scoring=d&q=$TOOL_KEYWORD$",
     "UTF-8", false},
    {"Google(ウェブ)", "blogsearch.google.co.jp/blogsearch?hl=ja&lr=&ie=UTF-8&scoring=d&q=$TOOL_KEYWORD$", "UTF-8",
     false},
    {"ブログ人検索",
     "www.blogzine.jp/search/"
     "blogzine_search.php?MT=$TOOL_KEYWORD$&tg=all&da=all&st=time&dc=25&fr=1&bu=&dp=all&status=select&pg=1&ts=all",
     "EUC-JP", false},
    {"BlogPeople", "www.blogpeople.net/search_result.jsp?keyword=$TOOL_KEYWORD$&option=on", "SHIFT-JIS", false},
    {"はてな人力検索", "q.hatena.ne.jp/list?word=$TOOL_KEYWORD$", "UTF-8", false},
    {"-▼ブログ監視", nullptr, nullptr, false},
    {"Google(日本語)",
     "blogsearch.google.co.jp/"
     "blogsearch_feeds?hl=ja&lr=lang_ja&ie=UTF-8&scoring=d&safe=active&num=50&output=atom&q=$TOOL_KEYWORD$",
     "UTF-8", true},
    {"Google(ウェブ)",
     "blogsearch.google.co.jp/"
     "blogsearch_feeds?hl=ja&lr=&ie=UTF-8&scoring=d&safe=active&num=50&output=atom&q=$TOOL_KEYWORD$",
     "UTF-8", true},
    {"ブログ人検索",
     "www.blogzine.jp/search/"
     "blogzine_search.php?MT=$TOOL_KEYWORD$&tg=all&da=all&st=time&dc=25&fr=1&bu=&dp=all&status=select&pg=1&ts=all&rss="
     "1",
     "EUC-JP", true},
    {"BlogPeople", "www.blogpeople.net/rss_search_result.jsp?keyword=$TOOL_KEYWORD$", "UTF-8", true},
    {"はてな人力検索", "q.hatena.ne.jp/list?mode=rss&word=$TOOL_KEYWORD$", "UTF-8", true},
};

}  // namespace

void ParseCustomLists(std::string_view bytes, CustomLists& lists) {
  lists.SearchHistory.clear();
  lists.LinkButtons.clear();
  lists.SearchEngines.clear();
  const std::vector<std::string_view> lines = SplitLines(bytes);
  Section section = Section::kNone;
  size_t next = 0;
  while (next < lines.size()) {
    const std::string line = text::TrimRightJ(lines[next]);
    ++next;
    if (line.empty() || line.front() == '/') continue;
    if (line.front() == '[') {
      if (text::FindByteJ(line, ']') != std::string::npos) {
        section = SectionOf(std::string_view(line).substr(1, line.size() - 2));
      }
      continue;
    }
    if (section == Section::kNone) continue;
    if (line == "*") {
      next = ReadRecord(lines, next, section, lists);
    } else if (const auto pair = KeyValue(line)) {
      ReadSetting(section, *pair, lists);
    }
  }
}

std::string RenderCustomLists(const CustomLists& lists) {
  const SectionNames& names = Names();
  std::string out;
  out.append("[").append(names.environment).append("]").append(kCrLf);
  out.append(names.indexKey).append("=").append(std::to_string(lists.SearchEngineIndex)).append(kCrLf).append(kCrLf);
  out.append("[").append(names.history).append("]").append(kCrLf);
  for (size_t i = 0; i < lists.SearchHistory.size() && i < kSearchHistoryMax; ++i) {
    if (text::TrimRightJ(lists.SearchHistory[i]).empty()) continue;
    out.append("ITEM=").append(lists.SearchHistory[i]).append(kCrLf);
  }
  out.append(kCrLf);
  out.append("[").append(names.linkButtons).append("]").append(kCrLf);
  RenderRecords(lists.LinkButtons, out);
  out.append("[").append(names.engines).append("]").append(kCrLf);
  RenderRecords(lists.SearchEngines, out);
  return out;
}

bool CustomListsBytesLookDamaged(std::string_view bytes) {
  if (bytes.empty() || HasBinaryByte(bytes)) return true;
  for (std::string_view line : SplitLines(bytes)) {
    const std::string trimmed = text::TrimRightJ(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || !text::EndsWithJ(trimmed, "]")) continue;
    if (SectionOf(std::string_view(trimmed).substr(1, trimmed.size() - 2)) != Section::kOther) return false;
  }
  return true;
}

CustomListsOrigin ReadCustomLists(const std::string& path, CustomLists& lists, std::time_t now, std::string* setAside) {
  lists.SearchHistory.clear();
  lists.LinkButtons.clear();
  lists.SearchEngines.clear();
  lists.SearchEngineIndex = 0;
  lists.KeepFile = false;
  lists.CustomListsLoaded = true;
  std::string bytes;
  switch (platform::ReadRegularFile(path, kMaxCustomListsFileSize, bytes)) {
    case platform::DocumentRead::kOk:
      break;
    case platform::DocumentRead::kMissing:
      return CustomListsOrigin::kMissing;
    default:
      lists.KeepFile = true;
      return CustomListsOrigin::kUnreadable;
  }
  if (!CustomListsBytesLookDamaged(bytes)) {
    ParseCustomLists(bytes, lists);
    return CustomListsOrigin::kRead;
  }
  const std::string copy = SetAsideDamagedSettings(path, now);
  if (setAside != nullptr) *setAside = copy;
  lists.KeepFile = copy.empty();
  ParseCustomLists(bytes, lists);
  return CustomListsOrigin::kDamaged;
}

bool WriteCustomLists(const std::string& path, const CustomLists& lists) {
  if (!lists.CustomListsLoaded || lists.KeepFile) return false;
  return platform::WriteFileDurably(path, RenderCustomLists(lists));
}

std::vector<std::string> BuiltInLinkButtons() {
  const char* const host = "http://www.excite.co.jp";
  return {
      text::J("英日||") + host + "/world/english/web/?wb_lp=ENJA&wb_url=$AUTO_LINK$|SHIFT-JIS|NEW|1|" +
          text::J("Excite英日ページ翻訳を実行します"),
      text::J("日英||") + host + "/world/english/web/?wb_lp=JAEN&wb_url=$AUTO_LINK$|SHIFT-JIS|NEW|2|" +
          text::J("Excite日英ページ翻訳を実行します"),
  };
}

std::vector<std::string> BuiltInSearchEngines() {
  std::vector<std::string> engines;
  for (const BuiltInEngine& engine : kEngines) {
    if (engine.address == nullptr) {
      engines.push_back(text::J(engine.name));
      continue;
    }
    std::string record = text::J(engine.name) + "||http://" + engine.address + "|" + engine.encode;
    if (engine.subscribe) record += "|ADD";
    engines.push_back(std::move(record));
  }
  return engines;
}

std::vector<QueryOverride> ParseQueryOverrides(std::string_view bytes) {
  std::vector<QueryOverride> overrides;
  for (std::string_view line : SplitLines(bytes)) {
    if (overrides.size() >= kQueryOverridesMax) break;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      overrides.emplace_back(std::string(line), std::string());
      continue;
    }
    const size_t second = line.find('\t', tab + 1);
    overrides.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1, second - tab - 1)));
  }
  return overrides;
}

void ApplyQueryOverrides(std::vector<std::string>& engines, const std::vector<QueryOverride>& overrides) {
  for (size_t i = engines.size(); i-- > 0;) {
    for (const QueryOverride& entry : overrides) {
      if (i >= engines.size() || engines[i] != entry.first) continue;
      if (entry.second.empty()) {
        engines.erase(engines.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        engines[i] = entry.second;
      }
    }
  }
}

void LoadSearchEngines(CustomLists& lists, const std::string& queryPath) {
  if (lists.SearchEngines.empty()) lists.SearchEngines = BuiltInSearchEngines();
  if (lists.LinkButtons.empty()) lists.LinkButtons = BuiltInLinkButtons();
  std::string bytes;
  if (platform::ReadRegularFile(queryPath, kMaxCustomListsFileSize, bytes) != platform::DocumentRead::kOk) return;
  ApplyQueryOverrides(lists.SearchEngines, ParseQueryOverrides(bytes));
}

int EngineSelection(int index, size_t count) {
  if (count == 0) return -1;
  if (index < 0) return 0;
  return std::min(index, static_cast<int>(count) - 1);
}

EngineBoxShape EngineBoxShapeFor(size_t count) {
  if (count <= kEngineBoxRows) return {1, count};
  const size_t columns = (count + kEngineBoxRows - 1) / kEngineBoxRows;
  return {columns, (count + columns - 1) / columns};
}

void AddSearchHistory(std::vector<std::string>& history, const std::string& text) {
  const auto same = std::find_if(history.begin(), history.end(),
                                 [&text](const std::string& entry) { return text::EqualsAsciiNoCaseJ(entry, text); });
  if (same != history.end()) history.erase(same);
  history.insert(history.begin(), text);
}

}  // namespace settings
