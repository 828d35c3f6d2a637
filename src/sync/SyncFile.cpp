// SPDX-License-Identifier: MIT
#include "sync/SyncFile.h"

#include <cmath>

#include "store/datafile/DataFileFormat.h"
#include "text/Split.h"

namespace syncing {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// This is the only version this code writes; reading accepts any bracketed first line.
constexpr std::string_view kVersionLine = "[1.00]";

// A value stays on its line: a line break inside it would end the line early.
std::string OneLine(std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

// Writes "key:value" plus CR LF, e.g. "feedtitle:News\r\n". Through OneLine, a value "A\r\nB" is
// written as "A  B".
void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += ':';
  out += OneLine(value);
  out += kCrLf;
}

// The fields written depend on the channel kind. With htmlrss 0 there are four item lines and no
// regexpr. With a nonzero htmlrss and a pattern there are "htmlrss:1", regexpr and the item lines.
// With a nonzero htmlrss and no pattern there is only "htmlrss:1". Any nonzero htmlrss is written
// as 1.
void AppendRecord(std::string& out, const TSyncRecord& record) {
  AppendLine(out, "modified", store::datafile::FormatDayNumber(record.modified));
  AppendLine(out, "feedtitle", record.feedtitle);
  AppendLine(out, "feedurl", record.feedurl);
  AppendLine(out, "feedrss", record.feedrss);
  if (record.htmlrss != 0) {
    out += "htmlrss:1";
    out += kCrLf;
  }
  if (record.htmlrss == 0 || !record.regexpr.empty()) {
    if (record.htmlrss != 0) AppendLine(out, "regexpr", record.regexpr);
    AppendLine(out, "itemtitle0", record.items[0].title);
    AppendLine(out, "itemurl0", record.items[0].link);
    AppendLine(out, "itemtitle1", record.items[1].title);
    AppendLine(out, "itemurl1", record.items[1].link);
  }
  out += '*';
  out += kCrLf;
}

// Sets the field of `key`; false for a key the format does not have.
bool SetField(TSyncRecord& record, std::string_view key, std::string_view value) {
  // A repeated key overwrites the earlier value. True means the record is open and needs its
  // closing "*".
  if (key == "modified") {
    record.modified = store::datafile::ParseDayNumber(value);
  } else if (key == "feedtitle") {
    record.feedtitle = value;
  } else if (key == "feedurl") {
    record.feedurl = value;
  } else if (key == "feedrss") {
    record.feedrss = value;
  } else if (key == "htmlrss") {
    record.htmlrss = static_cast<uint8_t>(store::datafile::ParseTolerantInt(value));
  } else if (key == "regexpr") {
    record.regexpr = value;
  } else if (key == "itemtitle0") {
    record.items[0].title = value;
  } else if (key == "itemurl0") {
    record.items[0].link = value;
  } else if (key == "itemtitle1") {
    record.items[1].title = value;
  } else if (key == "itemurl1") {
    record.items[1].link = value;
  } else {
    return false;
  }
  return true;
}

// The next line of `bytes` from `at` without its line end; `at` moves past it.
std::string_view NextLine(std::string_view bytes, size_t& at) {
  // Splits on LF alone, then drops one trailing CR, so both line ends read alike. A last line
  // without LF runs to the end and moves `at` to bytes.size(), which ends the caller's loop.
  const size_t end = bytes.find('\n', at);
  std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  at = end == std::string_view::npos ? bytes.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool LooksLikeVersionLine(std::string_view line) {
  // "[]" is the shortest first line accepted.
  return line.size() >= 2 && line.front() == '[' && text::EndsWithJ(line, "]");
}

}  // namespace

// The fraction of the age is dropped: 14.9 days becomes 14 and is kept, 15.0 is past the limit. A
// date in the future, or a NaN or infinite age, is never past it.
bool PastAgeLimit(double modified, double now) {
  const double age = now - modified;
  return std::isfinite(age) && std::trunc(age) > kSyncAgeLimitDays;
}

std::string WriteSyncFile(const TSyncList& list, double now) {
  // The version line is written even for an empty list, giving "[1.00]\r\n".
  std::string out(kVersionLine);
  out += kCrLf;
  for (const TSyncRecord& record : list.Records()) {
    if (!PastAgeLimit(record.modified, now)) AppendRecord(out, record);
  }
  return out;
}

SyncFileContent ReadSyncFile(std::string_view bytes, double now) {
  SyncFileContent content;
  if (bytes.empty()) return content;
  // A NUL byte marks a binary file.
  if (bytes.find('\0') != std::string_view::npos) {
    content.damaged = true;
    return content;
  }
  size_t at = 0;
  if (!LooksLikeVersionLine(NextLine(bytes, at))) {
    content.damaged = true;
    return content;
  }
  TSyncRecord record;
  bool open = false;  // a field of the current record was read
  while (at < bytes.size()) {
    const std::string_view line = NextLine(bytes, at);
    if (line == "*") {
      if (PastAgeLimit(record.modified, now)) {
        content.pruned = true;
      } else {
        content.records.push_back(std::move(record));
      }
      record = TSyncRecord{};
      open = false;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (SetField(record, line.substr(0, colon), line.substr(colon + 1))) open = true;
  }
  if (open) {
    // The last block has no "*": the file was cut off.
    content.records.clear();
    content.pruned = false;
    content.damaged = true;
  }
  return content;
}

}  // namespace syncing
