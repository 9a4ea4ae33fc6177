/*
 * Turns a finished web request into flags, a body and one message, and treats a missing request as
 * an error. Nothing is cached, so answers follow the request and IsCrcError as they stand.
 */
#include "src/analytics/HttpResponse.h"

#include <fmt/format.h>

namespace siege {

HttpResponse::HttpResponse(engine::Object* holder, std::shared_ptr<engine::WebRequest> request)
    : Holder(holder), Request(std::move(request)) {}

long HttpResponse::ResponseCode() const { return Request ? Request->ResponseCode() : NoRequestCode; }

bool HttpResponse::IsHttpError() const { return Request && Request->IsHttpError(); }

bool HttpResponse::IsNetworkError() const { return Request && Request->IsNetworkError(); }

// With no request, IsHttpError and IsNetworkError are both false and only this one reports the
// failure.
bool HttpResponse::IsAnyError() const { return !Request || IsHttpError() || IsNetworkError() || IsCrcError; }

std::optional<std::string> HttpResponse::Text() const {
  if (IsAnyError()) return std::nullopt;
  return Request->DownloadedData();
}

// Unlike Text, gives the body even after an error. The static string keeps the returned reference
// valid when there is no request.
const std::string& HttpResponse::Data() const {
  static const std::string empty;
  return Request ? Request->DownloadedData() : empty;
}

// The first match wins, so an HTTP error hides a failed crc check. Success gives an empty string.
std::string HttpResponse::ErrorMessage() const {
  if (!Request) return fmt::format("Network Error: {0}, Message: {1}", NoRequestCode, NoNetworkText);
  if (IsHttpError()) return fmt::format("Http Error: {0}, Message: {1}", ResponseCode(), Request->Error());
  if (IsNetworkError()) return fmt::format("Network Error: {0}, Message: {1}", ResponseCode(), Request->Error());
  if (IsCrcError) return fmt::format("Network Error: {0}, Message: File crc check failed", ResponseCode());
  return std::string();
}

}  // namespace siege
