// SPDX-License-Identifier: MIT
#include "app/settings/SearchEngineReset.h"

#include <optional>

#include "platform/Files.h"
#include "text/Cut.h"
#include "text/Literal.h"
#include "text/Split.h"

namespace app {
namespace {

// The section's name when `line` starts one, as the reader of the lists takes it.
std::optional<std::string> SectionName(const std::string& line) {
  // Trailing space is trimmed first; the line must start with "[" and hold a "]", and the name is
  // everything between the first and last characters, so "[環境]  " gives "環境".
  const std::string trimmed = text::TrimRightJ(line);
  if (trimmed.empty() || trimmed.front() != '[' || text::FindByteJ(trimmed, ']') == std::string::npos) {
    return std::nullopt;
  }
  return trimmed.substr(1, trimmed.size() - 2);
}

// CR, LF and CRLF each end a line, with CRLF taken as one break: "a\r\nb\nc" gives a, b and c, a
// final break adds no empty line, and "a\n\nb" keeps the empty middle line.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string WithBuiltInSearchEngines(std::string_view customLists) {
  const std::string engines = text::J("検索エンジン");
  const std::string settingsSection = text::J("環境");
  const std::string indexKey = text::J("インデックス=");
  std::string out;
  std::string section;
  bool indexWritten = false;
  // endSection runs at each new header and once after the last line; before the first header the
  // section name is empty, so neither branch fires.
  auto endSection = [&] {
    // A list section keeps one record marker, which stands for no record at all.
    if (section == engines) out += "*\r\n\r\n";
    if (section == settingsSection && !indexWritten) out += indexKey + "0\r\n";
  };
  for (const std::string& line : SplitLines(customLists)) {
    if (std::optional<std::string> name = SectionName(line)) {
      endSection();
      section = *name;
      out += line + "\r\n";
      continue;
    }
    // Every line of the engine section is dropped, and endSection writes its single marker in
    // their place.
    if (section == engines) continue;
    // Each index line in the settings section is rewritten to 0; if the section had none,
    // endSection adds one at its end.
    if (section == settingsSection && line.starts_with(indexKey)) {
      out += indexKey + "0\r\n";
      indexWritten = true;
      continue;
    }
    // Every kept line is written back with CRLF, whatever break it had before.
    out += line + "\r\n";
  }
  endSection();
  return out;
}

bool ResetSearchEngineList(const std::string& dataFolder) {
  const std::string path = dataFolder + "plover.cst";
  // Without the file there is nothing to rewrite, and the call reports success.
  if (!platform::FileExists(path)) return true;
  const std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return false;
  return platform::WriteFileDurably(path, WithBuiltInSearchEngines(*bytes));
}

}  // namespace app
