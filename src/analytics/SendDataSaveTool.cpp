#include "src/analytics/SendDataSaveTool.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "src/analytics/SendDataSaveFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>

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

struct SendDataSaveState {
  SendDataSaveState() { Start(); }
  ~SendDataSaveState() { CloseWriter(); }

  std::string folder;
  std::vector<int> fileIds;
  std::deque<std::string> saveDatas;
  bool isInSave = false;
  // The record file new lines go to; -1 when none is open.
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
        // No list (a first start, or one lost): the record files still in the folder are the queue.
        fileIds = ScanRecordFiles();
        if (!fileIds.empty())
          engine::Log::Warning("analytics queue list missing, rebuilt from {0} record files", fileIds.size());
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
    std::optional<std::vector<int>> ids = SendDataSaveFiles::ParseFileIds(line);
    if (!ids) return false;
    fileIds = std::move(*ids);
    return true;
  }

  std::vector<int> ScanRecordFiles() const { return SendDataSaveFiles::ScanRecordFiles(folder); }

  bool SaveConfig() {
    nlohmann::json config = {{"FileIds", fileIds}};
    return engine::FileSystem::WriteFileAtomic(ConfigPath(), config.dump());
  }

  // Every line goes to the disk at once (one append each), so there is nothing to flush.
  void CloseWriter() { writeId = -1; }

  bool OpenCurrent() {
    // The folder may have been removed while the game ran.
    if (!engine::FileSystem::EnsureDirectory(folder)) return false;
    if (fileIds.empty()) {
      fileIds.push_back(0);
      SaveConfig();
    }
    int id = fileIds.back();
    std::string path = PathOf(std::to_string(id));
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      // Something else (a folder, a link) took the file's name; records go on in the next file.
      engine::Log::Warning("analytics queue: {0} is not a file, writing to the next one", path);
      fileIds.push_back(++id);
      SaveConfig();
      path = PathOf(std::to_string(id));
    }
    curWriteLine = static_cast<int>(ReadLines(path, INT32_MAX).size());
    if (!engine::FileSystem::AppendFile(path, "")) return false;
    writeId = id;
    RollOver();
    return writeId >= 0;
  }

  void RollOver() {
    if (curWriteLine < SendDataSaveTool::maxLine) return;
    CloseWriter();
    int next = fileIds.back() + 1;
    fileIds.push_back(next);
    if (engine::FileSystem::AppendFile(PathOf(std::to_string(next)), "")) writeId = next;
    curWriteLine = 0;
    SaveConfig();
  }

  bool WriteFront() {
    if (writeId < 0 && !OpenCurrent()) return false;
    const std::string& line = saveDatas.front();
    if (!engine::FileSystem::AppendFile(PathOf(std::to_string(writeId)), line + "\n")) {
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
    return SendDataSaveFiles::ReadLines(path, limit);
  }
  static std::vector<std::string> KeepRecords(std::vector<std::string> lines, const std::string& path) {
    return SendDataSaveFiles::KeepRecords(std::move(lines), path);
  }
};

engine::Routine WriteLoop() {
  SendDataSaveState& state = engine::Service<SendDataSaveState>();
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
  SendDataSaveState& state = engine::Service<SendDataSaveState>();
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
  SendDataSaveState& state = engine::Service<SendDataSaveState>();
  state.saveDatas.push_back(data);
  if (state.isInSave) return;
  state.isInSave = true;
  if (engine::World::Current().StartRoutine(Host(), WriteLoop()) == 0) state.isInSave = false;
}

void SendDataSaveTool::Flush() {
  SendDataSaveState& state = engine::Service<SendDataSaveState>();
  try {
    while (!state.saveDatas.empty() && state.WriteFront()) {
    }
  } catch (const std::exception&) {
    // What could not be written stays in memory for the next attempt.
  }
}

std::optional<std::vector<std::string>> SendDataSaveTool::GetSendData() {
  SendDataSaveState& state = engine::Service<SendDataSaveState>();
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
      // A file longer than a record file should be (appended to by hand, or an older build) goes
      // in parts: the batch file is read back only up to its bound, and the rest would be lost.
      std::vector<std::string> rest;
      if (batch.size() > static_cast<size_t>(maxLine)) {
        rest.assign(batch.begin() + maxLine, batch.end());
        batch.resize(maxLine);
      }
      std::string text;
      for (const std::string& line : batch) text += line + "\n";
      if (!engine::FileSystem::WriteFileAtomic(tempPath, text)) return std::nullopt;
      if (!rest.empty()) {
        std::string restText;
        for (const std::string& line : rest) restText += line + "\n";
        if (!engine::FileSystem::WriteFileAtomic(readPath, restText)) return std::nullopt;
        return batch;
      }
      state.fileIds.erase(state.fileIds.begin());
      state.SaveConfig();
      // Whatever else took the file's name (a folder, say) is left alone; it no longer holds up the queue.
      std::error_code removeError;
      if (!fs::remove(readPath, removeError) && removeError) {
        engine::Log::Warning("analytics queue: {0} cannot be removed: {1}", readPath, removeError.message());
      }
      if (!batch.empty()) return batch;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return std::nullopt;
}

void SendDataSaveTool::SendDataSuccess() {
  SendDataSaveState& state = engine::Service<SendDataSaveState>();
  engine::FileSystem::WriteFileAtomic(state.PathOf(TempId), "");
}

size_t SendDataSaveTool::PendingCount() { return engine::Service<SendDataSaveState>().saveDatas.size(); }

std::vector<int> SendDataSaveTool::FileIds() { return engine::Service<SendDataSaveState>().fileIds; }

}  // namespace siege
