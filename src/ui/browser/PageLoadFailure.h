// SPDX-License-Identifier: MIT
#pragma once

#include <QWebEngineLoadingInfo>
#include <string>

namespace ui {

// Why an off-screen page's load ended without the page, in code page 932 as the error log
// shows it: for a failed load the HTTP status when the server answered with one (the page
// it sent is an error page, never the article), else the engine's own text, else a plain
// sentence; for a load that ended otherwise, that it was broken off.
std::string PageLoadFailure(const QWebEngineLoadingInfo& info);

}  // namespace ui
