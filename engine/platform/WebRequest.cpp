/*
 * Builds requests and settles their outcome without touching the transfer library. Get() and
 * Post() prepare a request before it is sent, while FailWith() and Complete() set the done and
 * error state that the public queries read. The singleton defined here holds the running set and
 * the optional transport that the back end consults.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/WebRequestTransfers.h"

namespace engine {

WebRequestTransfers& WebRequestTransfers::Get() {
  static WebRequestTransfers transfers;
  return transfers;
}

WebRequest::WebRequest(Method requestMethod, std::string requestUrl)
    : method(requestMethod), url(std::move(requestUrl)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  std::shared_ptr<WebRequest> request(new WebRequest(Method::Post, std::move(url)));
  request->requestBody = std::move(body);
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", contentType);
  return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  headers.emplace_back(name, value);
}

void WebRequest::FailWith(std::string message) {
  done = true;
  networkError = true;
  error = std::move(message);
}

size_t WebRequest::RunningCount() { return WebRequestTransfers::Get().running.size(); }

void WebRequest::SetTransport(Transport transport) { WebRequestTransfers::Get().transport = std::move(transport); }

void WebRequest::Complete(long status, std::string replyBody, std::string errorText) {
  // The first outcome stands: a reply that comes after Abort() or an earlier Complete() is
  // dropped.
  if (done) return;
  running = false;
  done = true;
  responseCode = status;
  networkError = status <= 0;
  if (replyBody.size() > MaxReplyBytes) {
    networkError = true;
    errorText = "Reply larger than " + std::to_string(MaxReplyBytes) + " bytes";
    replyBody.clear();
  }
  body = std::move(replyBody);
  // Without a given text, status 0 reports "Network error" and status 404 reports "404"; the body
  // of an HTTP error is kept.
  if (networkError) {
    error = errorText.empty() ? std::string("Network error") : std::move(errorText);
  } else if (status >= HttpErrorStatus) {
    error = errorText.empty() ? std::to_string(status) : std::move(errorText);
  }
}

}  // namespace engine
