// HttpResponse: what an HttpSender call hands its completion callback: the
// finished request (or none when no request was made) and the error flags and
// message built from it. Valid only inside the callback.
#pragma once

#include "engine/core/Object.h"
#include "engine/platform/WebRequest.h"

#include <memory>
#include <optional>
#include <string>

namespace siege {

class HttpResponse {
public:
  HttpResponse(engine::Object* holder, std::shared_ptr<engine::WebRequest> request);

  engine::Object* Holder = nullptr;
  std::shared_ptr<engine::WebRequest> Request;
  bool IsCrcError = false;

  // The HTTP status, -1 when there is no request.
  long ResponseCode() const;
  bool IsHttpError() const;
  bool IsNetworkError() const;
  bool IsAnyError() const;
  // The body as text; none when IsAnyError.
  std::optional<std::string> Text() const;
  const std::string& Data() const;
  std::string ErrorMessage() const;

  static constexpr long NoRequestCode = -1;
  static constexpr const char* NoNetworkText = "No Network";
};

}  // namespace siege
