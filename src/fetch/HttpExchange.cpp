// SPDX-License-Identifier: MIT
#include "fetch/private/HttpExchange.h"

#include "fetch/ResponseHeaders.h"
#include "fetch/private/HttpRules.h"

namespace fetch {

platform::HttpRequest MakeHttpRequest(const HttpSettings& settings, const std::string& url,
                                      const std::string& headerBlock) {
  platform::HttpRequest request;
  // The address goes through ProxyRequestUrl with the proxy setting, and the header block is split
  // into one line per header.
  request.url = ProxyRequestUrl(url, settings.Proxy);
  request.headerLines = HeaderLines(headerBlock);
  // Redirects are always left to the transport here; every limit comes from the settings.
  request.followRedirects = true;
  request.connectTimeoutMs = settings.ConnectTimeoutMs;
  request.receiveTimeoutMs = settings.ReceiveTimeoutMs;
  request.totalTimeoutMs = settings.TotalTimeoutMs;
  request.maxBodyBytes = settings.MaxBodyBytes;
  return request;
}

std::string FailureCause(const platform::HttpResponse& response, const HttpSettings& settings) {
  using platform::HttpLimit;
  using platform::HttpOutcome;
  // An aborted transfer has no cause: giving up or cancelling is not a failure to report.
  if (response.outcome == HttpOutcome::kAborted) return {};
  // A limit the transport hit names the cause ahead of the status; a receive time-out of 30000 ms
  // gives "no data for 30 s".
  switch (response.limit) {
    case HttpLimit::kReceiveTimeout:
      return SilenceCause(settings.ReceiveTimeoutMs);
    case HttpLimit::kTotalTimeout:
      return DeadlineCause(settings.TotalTimeoutMs);
    case HttpLimit::kSize:
      return formats::SizeLimitCause(settings.MaxBodyBytes);
    case HttpLimit::kRedirects:
      return TooManyRedirectsCause();
    case HttpLimit::kNone:
      break;
  }
  // Any other status gives its meaning, e.g. 404 gives "404 Not Found"; a completed 200 or 304 has
  // no cause, and anything else falls back to the transport's error text.
  if (response.status != 0 && response.status != 200 && response.status != 304) return StatusCause(response.status);
  if (response.outcome == HttpOutcome::kCompleted) return {};
  return response.error;
}

formats::FetchResult InterpretResponse(platform::HttpResponse response, const formats::FetchRequest& request,
                                       const HttpSettings& settings) {
  using platform::HttpOutcome;
  formats::FetchResult result;
  const std::string cause = FailureCause(response, settings);
  // The order matters: an abort wins over everything, no status means the address could not be
  // opened, and a 304 is taken before the body's completeness is checked.
  if (response.outcome == HttpOutcome::kAborted) {
    result = formats::FetchResult::Failed();
  } else if (response.status == 0) {
    result = formats::FetchResult::Failed(OpenFailedMessage(), cause);
  } else if (response.status == 304) {
    // A 304 hands back the validators the request itself sent, so the stored Last-Modified and
    // ETag stay as they were.
    result = formats::FetchResult::NotModified(request.lastModified, request.etag);
  } else if (response.status != 200) {
    result = formats::FetchResult::Failed({}, cause);
  } else if (response.outcome != HttpOutcome::kCompleted) {
    result = formats::FetchResult::Failed(DownloadFailedMessage(), cause);
  } else {
    result = formats::FetchResult::Document(std::move(response.body), ExtractLastModified(response.rawHeaders),
                                            ExtractETag(response.rawHeaders));
  }
  // Every result carries the status, failures and aborts included (0 when no answer was read).
  result.httpStatus = response.status;
  return result;
}

}  // namespace fetch
