// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/offline/ArchiveComposer.h"
#include "shell/reading/ArticleExtractor.h"

// The lines a program that has no browser engine of its own (plover-cli) exchanges with
// the helper that composes archives for it (plover-compose). One request, one answer:
//
//   compose TAB suppression flags TAB time limit in ms TAB output path TAB address LF
//   extract TAB time limit in ms TAB output path TAB address LF
//   saved LF                      the archive, or the extraction's answer (the JSON text
//                                 of ExtractionCall), is in the output path
//   failed TAB reason LF          there is none (reason: UTF-8)
//
// Fields are native (UTF-8) text; a backslash, TAB, CR or LF inside one is written as
// \\, \t, \r or \n.
namespace shell {

// What a request asks for: a web archive of the page, or its article.
enum class ComposeWork { kArchive, kArticle };

struct ComposeOrder {
  ComposeWork work = ComposeWork::kArchive;
  ComposeRequest request;  // for an article only the address and the time limit count
  std::string outputPath;
};

std::string ComposeRequestLine(const ComposeOrder& order);
// Nothing for a line that is no request.
std::optional<ComposeOrder> ParseComposeRequestLine(std::string_view line);

struct ComposeAnswer {
  bool saved = false;
  std::string reason;
};

std::string ComposeAnswerLine(const ComposeAnswer& answer);
// Nothing for a line that is no answer.
std::optional<ComposeAnswer> ParseComposeAnswerLine(std::string_view line);

}  // namespace shell
