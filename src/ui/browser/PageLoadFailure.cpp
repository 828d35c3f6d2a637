// SPDX-License-Identifier: MIT
#include "ui/browser/PageLoadFailure.h"

#include "text/Literal.h"
#include "ui/qt/QtText.h"

namespace ui {

std::string PageLoadFailure(const QWebEngineLoadingInfo& info) {
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return text::J("ページの読み込みが中断されました");
  // With error code 404 this gives "HTTP 404". The engine's error text is not added.
  if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
    return "HTTP " + std::to_string(info.errorCode());
  if (!info.errorString().isEmpty()) return FromQString(info.errorString());
  return text::J("ページを読み込めませんでした");
}

}  // namespace ui
