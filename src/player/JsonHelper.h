// JsonHelper: parsing of JSON objects for callers that must not stop on bad
// text (imported saves, replies). A syntax error is logged and reported as
// false instead of thrown.
#pragma once

#include "src/player/SaveCodec.h"

#include <string>

namespace siege {

class JsonHelper {
public:
  // Parses a JSON object into `jsonObject`. Text that is not JSON, or JSON that is not
  // an object, logs the error, sets `jsonObject` to null and returns false.
  static bool TryParse(const std::string& jsonStr, SaveJson& jsonObject);
};

}  // namespace siege
