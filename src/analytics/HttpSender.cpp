/*
 * Turns a path and its arguments into a GET or POST request and reports the outcome through a
 * callback. The get and post methods differ only in how they build the URL and body; they all end
 * in Run, which either answers at once when there is no network or starts SendRoutine to carry the
 * request across frames. BaseUrl is read while the request is built, so it has to be set before
 * the call.
 */
#include "src/analytics/HttpSender.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "src/base/CoroutineMonoHelper.h"

namespace siege {
namespace {

constexpr const char* FormContentType = "application/x-www-form-urlencoded";
constexpr const char* HexDigits = "0123456789ABCDEF";

// Works byte by byte, so a UTF-8 character becomes several escapes: "é" (C3 A9) gives "%C3%A9",
// and a space gives "%20". The unsigned loop variable keeps the shift below from yielding a
// negative index.
std::string UrlEncode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HexDigits[c >> 4];
      out += HexDigits[c & 0x0F];
    }
  }
  return out;
}

// Runs one request: waits until it is done, then one more frame, then the callback, then drops it.
engine::Routine SendRoutine(engine::Object* holder, std::shared_ptr<engine::WebRequest> request,
                            HttpSender::Callback onCompleted) {
  request->Send();
  while (!request->IsDone()) co_await engine::NextFrame();
  co_await engine::NextFrame();
  HttpResponse response(holder, request);
  // From here on the response holds this routine's reference to the request. It is dropped right
  // after the callback, so a callback must not keep the response reference for later.
  request.reset();
  if (onCompleted) onCompleted(response);
  response.Request.reset();
}

}  // namespace

std::string HttpSender::HttpArgsJoin(const Form* form) {
  std::string out;
  if (form == nullptr) return out;
  for (const auto& [key, value] : *form) {
    // A pair adds at least "=", so only the first one finds the text empty.
    if (!out.empty()) out += '&';
    out += key + "=" + value;
  }
  return out;
}

std::string HttpSender::UrlEncodeForm(const Form& form) {
  std::string out;
  for (const auto& [key, value] : form) {
    if (!out.empty()) out += '&';
    // Escaping each part on its own keeps a "&" or "=" inside a value as data: a = "1&2" gives
    // "a=1%262".
    out += UrlEncode(key) + "=" + UrlEncode(value);
  }
  return out;
}

void HttpSender::HttpGet(engine::Object* holder, const std::string& switcher, const Form* form, Callback onCompleted,
                         int timeoutSeconds) {
  std::string url = BaseUrl + switcher;
  if (form != nullptr && !form->empty()) url += "?" + HttpArgsJoin(form);
  Run(holder, engine::WebRequest::Get(url), std::move(onCompleted), timeoutSeconds);
}

void HttpSender::HttpPost(engine::Object* holder, const std::string& switcher, const Form& form, Callback onCompleted,
                          int timeoutSeconds) {
  Run(holder, engine::WebRequest::Post(BaseUrl + switcher, UrlEncodeForm(form), FormContentType),
      std::move(onCompleted), timeoutSeconds);
}

void HttpSender::HttpPost(engine::Object* holder, const std::string& switcher, const std::string& formArgsString,
                          Callback onCompleted, int timeoutSeconds) {
  Run(holder, engine::WebRequest::Post(BaseUrl + switcher + "?" + formArgsString, std::string(), std::string()),
      std::move(onCompleted), timeoutSeconds);
}

void HttpSender::HttpPost(engine::Object* holder, const std::string& switcher, const std::vector<uint8_t>& buffer,
                          const std::string& contentType, Callback onCompleted, int timeoutSeconds) {
  Run(holder, engine::WebRequest::Post(BaseUrl + switcher, std::string(buffer.begin(), buffer.end()), contentType),
      std::move(onCompleted), timeoutSeconds);
}

void HttpSender::Run(engine::Object* holder, std::shared_ptr<engine::WebRequest> request, Callback onCompleted,
                     int timeoutSeconds) {
  if (!engine::DeviceInfo::NetworkReachable()) {
    // The callback runs inside this call, before the sender gets control back, so callers must set
    // their own state before they send.
    HttpResponse response(holder, nullptr);
    if (onCompleted) onCompleted(response);
    return;
  }
  // Zero or less leaves the request's own timeout in place.
  if (timeoutSeconds > 0) request->SetTimeout(timeoutSeconds);
  engine::Object& host = holder != nullptr ? *holder : CoroutineMonoHelper::Instance().GetObject();
  engine::World::Current().StartRoutine(host, SendRoutine(holder, std::move(request), std::move(onCompleted)));
}

}  // namespace siege
