// SPDX-License-Identifier: MIT
#include "fetch/HttpDocumentSource.h"

#include "fetch/private/HttpExchange.h"
#include "fetch/private/HttpRules.h"

namespace fetch {

HttpDocumentSource::HttpDocumentSource(HttpSettings settings) {
  Reopen(std::move(settings));
}

HttpDocumentSource::~HttpDocumentSource() = default;

void HttpDocumentSource::Reopen(HttpSettings settings) {
  settings_ = std::move(settings);
  transport_ = std::make_unique<platform::HttpTransport>(settings_.UserAgent, TransportProxy(settings_.Proxy));
}

formats::FetchResult HttpDocumentSource::FetchDocument(const formats::FetchRequest& request) {
  // Both are cleared first, so a local file or a transport that is not ready leaves an empty
  // header and status 0 rather than those of an earlier fetch.
  header_.clear();
  statusCode_ = 0;
  // Local addresses go to the file source before the transport is checked, so they do not need a
  // working session.
  if (formats::IsLocalFileAddress(request.address)) return localFiles_.FetchDocument(request);
  if (!transport_->Ready()) return formats::FetchResult::Failed(NotInitializedMessage());
  header_ = BuildRequestHeaders(request.lastModified, request.authorization, request.etag);
  platform::HttpRequest exchange = MakeHttpRequest(settings_, request.address, header_);
  // The flag is copied into each request, so SetAbortFlag takes effect from the next fetch on.
  exchange.abort = abort_;
  platform::HttpResponse response = transport_->Get(exchange);
  statusCode_ = response.status;
  return InterpretResponse(std::move(response), request, settings_);
}

}  // namespace fetch
