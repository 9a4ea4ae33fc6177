// TarvoloHttpResponse: an analytics server reply in the client's terms: the
// server's result code (or -2 / -3 / the HTTP status for transport faults),
// its "data" value and message. Made by TarvoloAnalysis::ConvertToTarvoloHttpResponse.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace siege {

struct TarvoloHttpResponse {
  int resultCode = 0;
  nlohmann::json JsonData;
  std::string errorMessage;
  bool IsHttpError = false;
  int specSuccessCode = 0;

  bool IsAnyError() const { return resultCode != specSuccessCode; }

  static constexpr int NoStatusCode = -2;
  static constexpr int NotJsonCode = -3;
};

}  // namespace siege
