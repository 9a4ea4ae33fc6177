// The browser's transfer back end of WebRequest: Emscripten's Fetch API over
// XMLHttpRequest. Replies arrive between frames on the main thread; PollAll()
// completes them so a request still finishes inside a frame, as on the desktop.
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestTransfers.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr unsigned MillisecondsPerSecond = 1000;

emscripten_fetch_t* FetchOf(void* easy) { return static_cast<emscripten_fetch_t*>(easy); }

// Replies that arrived since the last poll, by request.
std::vector<WebRequest*>& Arrived() {
  static std::vector<WebRequest*> arrived;
  return arrived;
}

void OnFetchDone(emscripten_fetch_t* fetch) { Arrived().push_back(static_cast<WebRequest*>(fetch->userData)); }

}  // namespace

WebRequest::~WebRequest() {
  WebRequestTransfers::Get().running.erase(this);
  std::erase(Arrived(), this);
  // Closing a fetch in flight aborts it; its callbacks no longer run.
  if (easy != nullptr) emscripten_fetch_close(FetchOf(easy));
}

void WebRequest::Send() {
  if (easy != nullptr || done || running) return;
  auto& transfers = WebRequestTransfers::Get();
  if (transfers.transport) {
    running = true;
    transfers.transport(*this);
    return;
  }
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    FailWith("Only http and https addresses are fetched");
    return;
  }
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, method == Method::Post ? "POST" : "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.onsuccess = OnFetchDone;
  attributes.onerror = OnFetchDone;
  attributes.userData = this;
  if (timeoutSeconds > 0) attributes.timeoutMSecs = static_cast<unsigned>(timeoutSeconds) * MillisecondsPerSecond;
  // The header list is read while the fetch starts; it only has to live through this call.
  std::vector<const char*> headerPointers;
  for (const auto& [name, value] : headers) {
    headerPointers.push_back(name.c_str());
    headerPointers.push_back(value.c_str());
  }
  headerPointers.push_back(nullptr);
  attributes.requestHeaders = headerPointers.data();
  if (method == Method::Post) {
    attributes.requestData = requestBody.data();
    attributes.requestDataSize = requestBody.size();
  }
  emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
  if (fetch == nullptr) {
    FailWith("Could not start the transfer");
    return;
  }
  easy = fetch;
  running = true;
  transfers.running.insert(this);
}

void WebRequest::Abort() {
  if (!running) return;
  WebRequestTransfers::Get().running.erase(this);
  std::erase(Arrived(), this);
  if (easy != nullptr) {
    emscripten_fetch_close(FetchOf(easy));
    easy = nullptr;
  }
  running = false;
  FailWith("Request aborted");
}

// Status 0 is the browser's word for a transfer that never got a reply: no
// connection, a refused certificate, a CORS refusal or a time-out.
void WebRequest::Finish(int /*unused*/) {
  emscripten_fetch_t* fetch = FetchOf(easy);
  running = false;
  done = true;
  responseCode = fetch->status;
  if (fetch->status == 0) {
    networkError = true;
    error = "Network error (no reply)";
  } else if (fetch->numBytes > MaxReplyBytes) {
    networkError = true;
    error = "Reply larger than " + std::to_string(MaxReplyBytes) + " bytes";
  } else {
    body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (responseCode >= HttpErrorStatus) {
      statusLine = std::to_string(responseCode);
      if (fetch->statusText[0] != '\0') statusLine += std::string(" ") + fetch->statusText;
      error = statusLine;
    }
  }
  emscripten_fetch_close(fetch);
  easy = nullptr;
}

void WebRequest::PollAll() {
  auto& transfers = WebRequestTransfers::Get();
  std::vector<WebRequest*> arrived;
  arrived.swap(Arrived());
  for (WebRequest* request : arrived) {
    if (transfers.running.erase(request) > 0) request->Finish(0);
  }
}

// The browser runs transfers between frames only; there is nothing to wait on here.
void WebRequest::WaitForActivity(int /*timeoutMs*/) {}

}  // namespace engine
