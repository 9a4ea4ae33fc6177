/*
 * Turns one service call into one line of JSON and appends it to that service's file, opening and
 * closing the file on every call so that no handle stays open between calls.
 */
#include "engine/services/ServiceEventLog.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace engine {

std::string ServiceEventLog::PathOf(const std::string& service) {
  return (std::filesystem::path(AppPaths::PersistentDataDir()) / FolderName / (service + ".jsonl")).string();
}

void ServiceEventLog::Append(const std::string& service, const std::string& call, nlohmann::json fields) {
  // A bare value is wrapped, so 5 becomes {"value": 5}, because string keys cannot be set on a
  // number or an array.
  if (!fields.is_object()) fields = nlohmann::json{{"value", fields}};
  auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // Set after the caller's fields, so these three names win over any the caller passed.
  fields["service"] = service;
  fields["call"] = call;
  fields["time"] = now.time_since_epoch().count();
  std::string path = PathOf(service);
  if (!FileSystem::EnsureDirectory(std::filesystem::path(path).parent_path().string())) return;
  // The replace handler swaps invalid UTF-8 for a replacement character, where the default one
  // would throw.
  std::string line = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr || std::fwrite(line.data(), 1, line.size(), file) != line.size()) {
    Log::Warning("{0}: could not append to {1}", service, path);
  }
  if (file != nullptr) std::fclose(file);
}

}  // namespace engine
