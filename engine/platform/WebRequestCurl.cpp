/*
 * Runs requests through libcurl, with one easy handle per request attached to a single shared
 * multi handle. Send() configures the handle and adds the request to the running set, and
 * PollAll() drives the transfers, during which the write callbacks fill the request's own strings.
 * When curl reports a transfer as ended, PollAll() takes it out of the set and Finish() turns the
 * curl code into the request's result. With a transport set, Send() bypasses curl and the outcome
 * comes through Complete().
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/WebRequestTransfers.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {

namespace {

// The one multi handle of the process.
struct CurlMulti {
  static CURLM* Get() {
    static CurlMulti instance;
    return instance.multi;
  }
  CurlMulti() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~CurlMulti() {
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }
  CURLM* multi = nullptr;
};

constexpr long MillisecondsPerSecond = 1000;
constexpr long ConnectTimeoutSeconds = 10;

// The body never grows past MaxReplyBytes, so the subtraction cannot wrap below zero.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // Returning less than was handed in makes curl end the transfer with a write error.
  if (size * count > WebRequest::MaxReplyBytes - body->size()) return 0;
  body->append(data, size * count);
  return size * count;
}

// Stores the text after the first space, so "HTTP/1.1 404 Not Found" becomes "404 Not Found".
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  // Every reply (also an interim 100 Continue) starts with a status line; the last one counts.
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    size_t space = line.find(' ');
    *static_cast<std::string*>(user) = space == std::string::npos ? line : line.substr(space + 1);
  }
  return size * count;
}

}  // namespace

// The running set holds plain pointers, so dropping the last shared_ptr cancels the transfer and
// must also remove the entry. The easy handle leaves the multi handle before its cleanup, and the
// header list is freed last because curl uses it without copying.
WebRequest::~WebRequest() {
  auto& transfers = WebRequestTransfers::Get();
  if (easy != nullptr) {
    if (running) curl_multi_remove_handle(CurlMulti::Get(), static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
  }
  transfers.running.erase(this);
  curl_slist_free_all(static_cast<curl_slist*>(headerList));
}

void WebRequest::Send() {
  // A request is sent at most once; repeating it takes a new object.
  if (easy != nullptr || done || running) return;
  auto& transfers = WebRequestTransfers::Get();
  if (transfers.transport) {
    // Set before the call because the transport may answer at once through Complete(), which
    // clears it. Such a request does not enter the running set, so RunningCount() leaves it out.
    running = true;
    transfers.transport(*this);
    return;
  }
  CURL* handle = curl_easy_init();
  if (handle == nullptr) {
    FailWith("Could not create a transfer");
    return;
  }
  easy = handle;
  errorBuffer.assign(CURL_ERROR_SIZE, '\0');
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed: a 302 ends the transfer as an ordinary reply with that status.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // A request dropped while its host name is still being looked up (the game quitting without a
  // network) must not wait for the lookup to time out.
  curl_easy_setopt(handle, CURLOPT_QUICK_EXIT, 1L);
  // Verification is never switched off: a server without a trusted certificate is refused.
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
  if (timeoutSeconds > 0) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds) * MillisecondsPerSecond);
  }
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
  // Curl keeps these pointers into the request for the whole transfer, so the object must stay at
  // its address until the handle is removed.
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, WriteHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &statusLine);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer.data());
  curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
  if (method == Method::Post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size()));
    // Curl does not copy the post data, so requestBody must stay unchanged while the transfer
    // runs.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, requestBody.data());
  }
  curl_slist* list = nullptr;
  // An empty Expect keeps curl from waiting for a 100 Continue on larger posts.
  list = curl_slist_append(list, "Expect:");
  for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
  headerList = list;
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);

  if (curl_multi_add_handle(CurlMulti::Get(), handle) != CURLM_OK) {
    // The easy handle and header list stay with the request and are freed by its destructor.
    FailWith("Could not start the transfer");
    return;
  }
  running = true;
  transfers.running.insert(this);
}

void WebRequest::Abort() {
  if (!running) return;
  auto& transfers = WebRequestTransfers::Get();
  // A request handed to a transport has no easy handle, so only its state changes here.
  if (easy != nullptr) curl_multi_remove_handle(CurlMulti::Get(), static_cast<CURL*>(easy));
  transfers.running.erase(this);
  running = false;
  FailWith("Request aborted");
}

void WebRequest::Finish(int curlCode) {
  running = false;
  done = true;
  curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &responseCode);
  if (curlCode == CURLE_WRITE_ERROR) {
    // Only the body writer refuses data, and only past the size bound.
    networkError = true;
    error = "Reply larger than " + std::to_string(MaxReplyBytes) + " bytes";
  } else if (curlCode != CURLE_OK) {
    networkError = true;
    std::string detail(errorBuffer.data());
    // The error buffer holds the more specific text; when curl left it empty, the general
    // description of the code is used.
    error = detail.empty() ? curl_easy_strerror(static_cast<CURLcode>(curlCode)) : detail;
  } else if (responseCode >= HttpErrorStatus) {
    error = statusLine.empty() ? std::to_string(responseCode) : statusLine;
  }
}

void WebRequest::PollAll() {
  auto& transfers = WebRequestTransfers::Get();
  if (transfers.running.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(CurlMulti::Get(), &stillRunning);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(CurlMulti::Get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    // The result is copied first because removing the handle invalidates the message.
    CURLcode code = message->data.result;
    curl_multi_remove_handle(CurlMulti::Get(), message->easy_handle);
    // Only a request still in the running set is finished, and it leaves the set before its state
    // changes.
    if (request != nullptr && transfers.running.erase(request) > 0) request->Finish(code);
  }
}

void WebRequest::WaitForActivity(int timeoutMs) {
  auto& transfers = WebRequestTransfers::Get();
  if (transfers.running.empty()) return;
  // A negative timeout is raised to 0, which makes the poll return without waiting.
  curl_multi_poll(CurlMulti::Get(), nullptr, 0, std::max(timeoutMs, 0), nullptr);
}

}  // namespace engine
