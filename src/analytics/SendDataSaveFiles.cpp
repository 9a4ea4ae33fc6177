#include "src/analytics/SendDataSaveFiles.h"

#include "engine/core/Log.h"
#include "src/analytics/SendDataSaveTool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>

namespace siege {

namespace fs = std::filesystem;

std::optional<std::vector<int>> SendDataSaveFiles::ParseFileIds(const std::string& line) {
  nlohmann::json config = nlohmann::json::parse(line, nullptr, false);
  if (!config.is_object() || !config.contains("FileIds") || !config["FileIds"].is_array()) return std::nullopt;
  std::vector<int> ids;
  for (const auto& id : config["FileIds"]) {
    // Numbers beyond what a file name of the folder can carry, or negative ones, name no file
    // the store wrote; the next number after them could not even be formed.
    if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > SendDataSaveTool::MaxFileId) {
      return std::nullopt;
    }
    ids.push_back(id.get<int>());
  }
  // Oldest first, each once: a repeated or out-of-order number would send a file twice.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::vector<int> SendDataSaveFiles::ScanRecordFiles(const std::string& folder) {
  static const std::regex pattern(R"(TarvoloAnalysisSaveFile(0|[1-9]\d{0,8})\.txt)");
  std::vector<int> ids;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::smatch match;
    std::string name = entry.path().filename().string();
    if (std::regex_match(name, match, pattern)) ids.push_back(std::stoi(match[1]));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> SendDataSaveFiles::ReadLines(const std::string& path, int limit) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (static_cast<int>(lines.size()) < limit && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Lines that are not JSON objects would make the whole batch unreadable for the server, and the
// batch would then be refused for ever.
std::vector<std::string> SendDataSaveFiles::KeepRecords(std::vector<std::string> lines, const std::string& path) {
  auto bad = std::remove_if(lines.begin(), lines.end(), [](const std::string& line) {
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    return !record.is_object();
  });
  if (bad != lines.end()) {
    engine::Log::Warning("analytics queue: {0} damaged lines dropped from {1}", lines.end() - bad, path);
    lines.erase(bad, lines.end());
  }
  return lines;
}

}  // namespace siege
