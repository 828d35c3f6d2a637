// SPDX-License-Identifier: MIT
#include "shell/reading/ReaderPage.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/HtmlCleaner.h"
#include "text/Html.h"
#include "text/Literal.h"

namespace shell {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// What of the page's article never reaches the reading page.
constexpr std::array<std::string_view, 12> kRemovedTags = {"script", "style",    "link",   "meta",  "base", "iframe",
                                                           "frame",  "frameset", "object", "embed", "form", "noscript"};

// The rules of the reading mode, after the style's own.
std::string ReaderSheet(const ReaderLayout& layout) {
  std::string sheet =
      "html { margin: 0; padding: 0 }\r\n"
      "body { margin: 0 auto; padding: 2em; font-size: " +
      std::to_string(layout.fontSize) +
      "px; line-height: 1.8; font-family: \"IPAMincho\", \"Noto Serif CJK JP\", serif }\r\n"
      "#plover-reader { max-width: 42em; margin: 0 auto }\r\n"
      "#plover-reader h1 { font-size: 1.5em; line-height: 1.4 }\r\n"
      "#plover-reader .plover-reader-source { font-size: 0.8em; opacity: 0.75 }\r\n"
      "#plover-reader img, #plover-reader video, #plover-reader figure { max-width: 100%; height: auto }\r\n"
      "#plover-reader pre { white-space: pre-wrap }\r\n"
      "rt { font-size: 0.5em }\r\n";
  if (layout.writing == WritingMode::kVertical) {
    // The whole page is vertical, so that it starts at the right and scrolls leftwards, as
    // a Japanese book turns its pages; a column is as tall as the window.
    sheet +=
        "html { writing-mode: vertical-rl; -webkit-writing-mode: vertical-rl; height: 100% }\r\n"
        "body { height: 100%; padding: 1.5em 2em }\r\n"
        "#plover-reader { max-width: none; max-height: 100%; margin: 0 }\r\n"
        "#plover-reader img, #plover-reader video, #plover-reader figure { max-height: 90vh; max-width: none; "
        "width: auto }\r\n"
        ".tcy { text-combine-upright: all; -webkit-text-combine: horizontal }\r\n";
  }
  return sheet;
}

std::string Escaped(std::string_view text) {
  return text::HtmlEscape(text, true);
}

// A style sheet cannot end its own element early.
std::string SafeSheet(std::string_view css) {
  std::string sheet(css);
  for (size_t at = sheet.find("</"); at != std::string::npos; at = sheet.find("</", at + 3)) sheet.insert(at + 1, "\\");
  return sheet;
}

}  // namespace

ReaderLayout ReaderLayoutOf(bool vertical, int fontSize) {
  return ReaderLayout{vertical ? WritingMode::kVertical : WritingMode::kHorizontal,
                      std::clamp(fontSize, kReaderFontMin, kReaderFontMax)};
}

std::string UprightShortNumbers(std::string_view markup) {
  std::string out;
  out.reserve(markup.size() + markup.size() / 16);
  size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (c == '<') {
      // A tag (or comment) goes through whole; its attributes may hold digits.
      const size_t end = markup.find('>', i);
      const size_t stop = end == std::string_view::npos ? markup.size() : end + 1;
      out.append(markup.substr(i, stop - i));
      i = stop;
      continue;
    }
    if (c == '&') {
      const size_t end = markup.find(';', i);
      if (end != std::string_view::npos && end - i <= 10) {
        out.append(markup.substr(i, end + 1 - i));
        i = end + 1;
        continue;
      }
    }
    if (!IsDigit(c)) {
      // A double-byte character goes through as a whole, so that its second byte is never
      // looked at on its own.
      const auto byte = static_cast<unsigned char>(c);
      const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
      const size_t width = lead && i + 1 < markup.size() ? 2 : 1;
      out.append(markup.substr(i, width));
      i += width;
      continue;
    }
    size_t end = i;
    while (end < markup.size() && IsDigit(markup[end])) ++end;
    const std::string_view digits = markup.substr(i, end - i);
    // A digit run next to a decimal point or a comma is part of a longer number.
    const bool joined = (i > 0 && (markup[i - 1] == '.' || markup[i - 1] == ',')) ||
                        (end < markup.size() && (markup[end] == '.' || markup[end] == ','));
    if (digits.size() <= 2 && !joined) {
      out.append("<span class=\"tcy\">").append(digits).append("</span>");
    } else {
      out.append(digits);
    }
    i = end;
  }
  return out;
}

std::string ReaderPageHtml(const ExtractedArticle& article, std::string_view address, const ReaderLayout& layout,
                           std::string_view styleCss) {
  std::string content =
      platform::CleanHtmlBody(article.content, kRemovedTags).value_or(Escaped(text::J("本文を表示できません")));
  if (layout.writing == WritingMode::kVertical) content = UprightShortNumbers(content);
  std::string source;
  if (!article.byline.empty()) source += Escaped(article.byline);
  if (!article.siteName.empty()) source += (source.empty() ? "" : " - ") + Escaped(article.siteName);
  const std::string link = "<a href=\"" + Escaped(address) + "\">" + text::J("元のページ") + "</a>";
  source += (source.empty() ? "" : " | ") + link;
  std::string title = Escaped(article.title);
  if (layout.writing == WritingMode::kVertical) title = UprightShortNumbers(title);

  std::string page =
      "<!DOCTYPE html>\r\n<html lang=\"" + Escaped(article.lang.empty() ? "ja" : article.lang) +
      "\">\r\n<head>\r\n<meta charset=\"Shift_JIS\">\r\n"
      // Nothing of the article runs, whatever the cleaning let through: no script, no
      // frame, no plug-in; pictures, video and sound come from the web as in the page.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src http: https: data:; "
      "media-src http: https:; style-src 'unsafe-inline'; font-src http: https: data:\">\r\n"
      "<title>" +
      Escaped(article.title) + "</title>\r\n<style>\r\n*, *::before, *::after { box-sizing: border-box }\r\n" +
      SafeSheet(styleCss) + "\r\n" + ReaderSheet(layout) + "</style>\r\n</head>\r\n<body>\r\n";
  page += "<article id=\"plover-reader\">\r\n<h1>" + title + "</h1>\r\n<p class=\"plover-reader-source\">" + source +
          "</p>\r\n" + content + "\r\n</article>\r\n</body>\r\n</html>\r\n";
  return page;
}

}  // namespace shell
