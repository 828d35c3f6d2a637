// SPDX-License-Identifier: MIT
#include "shell/offline/ComposerProtocol.h"

#include <charconv>
#include <vector>

namespace shell {
namespace {

// Writes and parses the helper's line protocol. Request lines carry tab-separated fields escaped
// by Escaped, and answer lines are a bare keyword or a keyword with a reason. Parsing splits a
// line with Fields, checks the keyword and the exact field count, and undoes escapes with
// Unescaped. Because tabs inside fields are always escaped, each kind of line has a fixed number
// of fields.
constexpr std::string_view kCompose = "compose";
constexpr std::string_view kExtract = "extract";
constexpr std::string_view kSaved = "saved";
constexpr std::string_view kFailed = "failed";

std::string Escaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end stays as it is. A backslash before any character other than t, r
    // or n yields that character, so an escaped backslash gives one backslash.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  // One trailing CR is dropped so that CRLF-ended lines parse alike. Splitting yields at least one
  // field: an empty line gives one empty field, and a trailing tab gives an empty last field.
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number, so "12x", "" and " 12" fail, as does a value beyond the
  // type's range.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string ComposeRequestLine(const ComposeOrder& order) {
  if (order.work == ComposeWork::kArticle) {
    return std::string(kExtract) + "\t" + std::to_string(order.request.timeLimitMs) + "\t" + Escaped(order.outputPath) +
           "\t" + Escaped(order.request.address) + "\n";
  }
  // Example: suppression 5 and limit 30000 give compose, 5, 30000, the escaped path and the
  // escaped address, separated by tabs and ended with LF.
  return std::string(kCompose) + "\t" + std::to_string(order.request.suppress) + "\t" +
         std::to_string(order.request.timeLimitMs) + "\t" + Escaped(order.outputPath) + "\t" +
         Escaped(order.request.address) + "\n";
}

std::optional<ComposeOrder> ParseComposeRequestLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  ComposeOrder order;
  if (fields.size() == 4 && fields[0] == kExtract) {
    order.work = ComposeWork::kArticle;
    if (!ParseNumber(fields[1], order.request.timeLimitMs)) return std::nullopt;
    order.outputPath = Unescaped(fields[2]);
    order.request.address = Unescaped(fields[3]);
  } else if (fields.size() == 5 && fields[0] == kCompose) {
    if (!ParseNumber(fields[1], order.request.suppress) || !ParseNumber(fields[2], order.request.timeLimitMs)) {
      return std::nullopt;
    }
    order.outputPath = Unescaped(fields[3]);
    order.request.address = Unescaped(fields[4]);
  } else {
    return std::nullopt;
  }
  // An empty output path or address makes the line no request, even when its fields are well
  // formed.
  if (order.outputPath.empty() || order.request.address.empty()) return std::nullopt;
  return order;
}

std::string ComposeAnswerLine(const ComposeAnswer& answer) {
  if (answer.saved) return std::string(kSaved) + "\n";
  // A failure always carries its reason field, even an empty one, so the line parses back as two
  // fields.
  return std::string(kFailed) + "\t" + Escaped(answer.reason) + "\n";
}

std::optional<ComposeAnswer> ParseComposeAnswerLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() == 1 && fields[0] == kSaved) return ComposeAnswer{true, {}};
  if (fields.size() == 2 && fields[0] == kFailed) return ComposeAnswer{false, Unescaped(fields[1])};
  return std::nullopt;
}

}  // namespace shell
