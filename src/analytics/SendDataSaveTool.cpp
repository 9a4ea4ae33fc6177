#include "src/analytics/SendDataSaveTool.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>

namespace siege {
namespace {

namespace fs = std::filesystem;

// Hosts the writing loop and writes what is still in memory when the application leaves.
class SendDataSaveHost : public engine::Component {
public:
  void OnApplicationPause(bool paused) override {
    if (paused) SendDataSaveTool::Flush();
  }
  void OnApplicationQuit() override { SendDataSaveTool::Flush(); }
};

struct SendDataSaveState : engine::Singleton<SendDataSaveState> {
  SendDataSaveState() { Start(); }
  ~SendDataSaveState() { CloseWriter(); }

  std::string folder;
  std::vector<int> fileIds;
  std::deque<std::string> saveDatas;
  bool isInSave = false;
  FILE* writer = nullptr;
  int writeId = -1;
  int curWriteLine = 0;
  uint64_t hostId = 0;

  std::string PathOf(const std::string& id) const {
    return (fs::path(folder) / SendDataSaveTool::RecordFileName(id)).string();
  }
  std::string ConfigPath() const { return (fs::path(folder) / SendDataSaveTool::ConfigFileName).string(); }

  void Start() {
    folder = SendDataSaveTool::FolderPath();
    try {
      fs::create_directories(folder);
      std::optional<std::string> text = engine::FileSystem::ReadFile(ConfigPath());
      std::string firstLine = text ? text->substr(0, text->find('\n')) : std::string();
      if (firstLine.empty()) {
        SaveConfig();
      } else if (!ReadConfig(firstLine)) {
        // A damaged list would orphan every record file it named; the folder still knows them.
        fileIds = ScanRecordFiles();
        engine::Log::Warning("analytics queue list damaged, rebuilt from {0} record files", fileIds.size());
        SaveConfig();
      }
    } catch (const std::exception&) {
      // The queue keeps working in memory; the next record tries the disk again.
    }
  }

  bool ReadConfig(const std::string& line) {
    nlohmann::json config = nlohmann::json::parse(line, nullptr, false);
    if (!config.is_object() || !config.contains("FileIds") || !config["FileIds"].is_array()) return false;
    std::vector<int> ids;
    for (const auto& id : config["FileIds"]) {
      if (!id.is_number_integer()) return false;
      ids.push_back(id.get<int>());
    }
    fileIds = std::move(ids);
    return true;
  }

  std::vector<int> ScanRecordFiles() const {
    static const std::regex pattern(R"(TarvoloAnalysisSaveFile(\d{1,9})\.txt)");
    std::vector<int> ids;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::smatch match;
      std::string name = entry.path().filename().string();
      if (std::regex_match(name, match, pattern)) ids.push_back(std::stoi(match[1]));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  bool SaveConfig() {
    nlohmann::json config = {{"FileIds", fileIds}};
    return engine::FileSystem::WriteFileAtomic(ConfigPath(), config.dump());
  }

  void CloseWriter() {
    if (writer == nullptr) return;
    std::fflush(writer);
    std::fclose(writer);
    writer = nullptr;
    writeId = -1;
  }

  bool OpenCurrent() {
    if (!fs::exists(folder)) fs::create_directories(folder);
    if (fileIds.empty()) {
      fileIds.push_back(0);
      SaveConfig();
    }
    int id = fileIds.back();
    std::string path = PathOf(std::to_string(id));
    curWriteLine = static_cast<int>(ReadLines(path, INT32_MAX).size());
    writer = std::fopen(path.c_str(), "a+");
    if (writer == nullptr) return false;
    writeId = id;
    RollOver();
    return writer != nullptr;
  }

  void RollOver() {
    if (curWriteLine < SendDataSaveTool::maxLine) return;
    CloseWriter();
    int next = fileIds.back() + 1;
    fileIds.push_back(next);
    writer = std::fopen(PathOf(std::to_string(next)).c_str(), "a+");
    if (writer != nullptr) writeId = next;
    curWriteLine = 0;
    SaveConfig();
  }

  bool WriteFront() {
    if (writer == nullptr && !OpenCurrent()) return false;
    const std::string& line = saveDatas.front();
    if (std::fputs(line.c_str(), writer) < 0 || std::fputc('\n', writer) == EOF || std::fflush(writer) != 0) {
      // The file may have gone; reopen it for the next attempt.
      CloseWriter();
      return false;
    }
    saveDatas.pop_front();
    ++curWriteLine;
    RollOver();
    return true;
  }

  static std::vector<std::string> ReadLines(const std::string& path, int limit) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (static_cast<int>(lines.size()) < limit && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  // Lines that are not JSON objects (a write cut short by a crash) would make the whole batch
  // unreadable for the server, and the batch would then be refused for ever.
  static std::vector<std::string> KeepRecords(std::vector<std::string> lines, const std::string& path) {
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
};

engine::Routine WriteLoop() {
  SendDataSaveState& state = SendDataSaveState::Instance();
  while (!state.saveDatas.empty()) {
    state.isInSave = true;
    bool written = false;
    try {
      written = state.WriteFront();
    } catch (const std::exception&) {
      written = false;
    }
    if (!written) break;
    co_await engine::Seconds(SendDataSaveTool::WriteIntervalSeconds);
  }
  state.isInSave = false;
}

engine::Object& Host() {
  SendDataSaveState& state = SendDataSaveState::Instance();
  engine::Object* host = state.hostId == 0 ? nullptr : engine::World::Current().FindById(state.hostId);
  if (host == nullptr) {
    host = engine::World::Create("TarvoloAnalysisSave");
    engine::World::SetDontDestroyOnLoad(host);
    host->AddComponent<SendDataSaveHost>();
    state.hostId = host->Id();
  }
  return *host;
}

}  // namespace

std::string SendDataSaveTool::RecordFileName(const std::string& id) { return "TarvoloAnalysisSaveFile" + id + ".txt"; }

std::string SendDataSaveTool::FolderPath() {
  return (fs::path(engine::AppPaths::PersistentDataDir()) / FolderName).string();
}

void SendDataSaveTool::AddSendData(const std::string& data) {
  SendDataSaveState& state = SendDataSaveState::Instance();
  state.saveDatas.push_back(data);
  if (state.isInSave) return;
  state.isInSave = true;
  if (engine::World::Current().StartRoutine(Host(), WriteLoop()) == 0) state.isInSave = false;
}

void SendDataSaveTool::Flush() {
  SendDataSaveState& state = SendDataSaveState::Instance();
  try {
    while (!state.saveDatas.empty() && state.WriteFront()) {
    }
  } catch (const std::exception&) {
    // What could not be written stays in memory for the next attempt.
  }
}

std::optional<std::vector<std::string>> SendDataSaveTool::GetSendData() {
  SendDataSaveState& state = SendDataSaveState::Instance();
  try {
    fs::create_directories(state.folder);
    std::string tempPath = state.PathOf(TempId);
    if (!fs::exists(tempPath) && !engine::FileSystem::WriteFileAtomic(tempPath, "")) return std::nullopt;
    std::vector<std::string> pending =
        SendDataSaveState::KeepRecords(SendDataSaveState::ReadLines(tempPath, MaxTempLines), tempPath);
    if (!pending.empty()) return pending;
    while (!state.fileIds.empty()) {
      int readId = state.fileIds.front();
      if (readId == state.writeId) state.CloseWriter();
      std::string readPath = state.PathOf(std::to_string(readId));
      std::vector<std::string> batch =
          SendDataSaveState::KeepRecords(SendDataSaveState::ReadLines(readPath, INT32_MAX), readPath);
      std::string text;
      for (const std::string& line : batch) text += line + "\n";
      if (!engine::FileSystem::WriteFileAtomic(tempPath, text)) return std::nullopt;
      state.fileIds.erase(state.fileIds.begin());
      state.SaveConfig();
      fs::remove(readPath);
      if (!batch.empty()) return batch;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return std::nullopt;
}

void SendDataSaveTool::SendDataSuccess() {
  SendDataSaveState& state = SendDataSaveState::Instance();
  engine::FileSystem::WriteFileAtomic(state.PathOf(TempId), "");
}

size_t SendDataSaveTool::PendingCount() { return SendDataSaveState::Instance().saveDatas.size(); }

std::vector<int> SendDataSaveTool::FileIds() { return SendDataSaveState::Instance().fileIds; }

}  // namespace siege
