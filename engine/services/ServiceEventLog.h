// ServiceEventLog: the record the desktop stand-ins of the outside services
// keep of what the game told them: one JSON object a line, appended to
// <data-dir>/outside/<service>.jsonl, each with the call's name and time.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class ServiceEventLog {
public:
  // Appends {"service", "call", "time" (ms since 1970), ...fields} as one line. Failures are logged.
  static void Append(const std::string& service, const std::string& call,
                     nlohmann::json fields = nlohmann::json::object());
  // <data-dir>/outside/<service>.jsonl
  static std::string PathOf(const std::string& service);

  static constexpr const char* FolderName = "outside";
};

}  // namespace engine
