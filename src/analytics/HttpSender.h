// HttpSender: the game's thin layer over WebRequest. Each call appends a path
// (the "switcher") to BaseUrl, runs the request as a routine on the holder (the
// shared routine host when none) and hands the callback an HttpResponse one
// frame after the request finished, or at once when the device has no network.
#pragma once

#include "src/analytics/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace siege {

class HttpSender {
public:
  // String pairs, sent in the order they are stored.
  using Form = std::vector<std::pair<std::string, std::string>>;
  using Callback = std::function<void(HttpResponse&)>;

  HttpSender() = default;
  explicit HttpSender(std::string baseUrl) : BaseUrl(std::move(baseUrl)) {}

  std::string BaseUrl;

  // GET BaseUrl + switcher, with "?" and the pairs (unescaped) when there are any.
  void HttpGet(engine::Object* holder, const std::string& switcher, const Form* form, Callback onCompleted,
               int timeoutSeconds);
  // POST of the pairs as an URL-encoded form.
  void HttpPost(engine::Object* holder, const std::string& switcher, const Form& form, Callback onCompleted,
                int timeoutSeconds);
  // POST with an empty body to BaseUrl + switcher + "?" + formArgsString.
  void HttpPost(engine::Object* holder, const std::string& switcher, const std::string& formArgsString,
                Callback onCompleted, int timeoutSeconds);
  // POST of raw bytes with the given Content-Type.
  void HttpPost(engine::Object* holder, const std::string& switcher, const std::vector<uint8_t>& buffer,
                const std::string& contentType, Callback onCompleted, int timeoutSeconds);

  // key "=" value joined by "&"; empty for none.
  static std::string HttpArgsJoin(const Form* form);
  // The pairs as application/x-www-form-urlencoded text.
  static std::string UrlEncodeForm(const Form& form);

private:
  void Run(engine::Object* holder, std::shared_ptr<engine::WebRequest> request, Callback onCompleted,
           int timeoutSeconds);
};

}  // namespace siege
