#include "src/player/DataSaveHelper.h"

#include "engine/core/AppPaths.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "src/config/StringHelper.h"
#include "src/player/SaveCipher.h"
#include "src/settings/BuildSettings.h"

#include <filesystem>
#include <optional>

namespace siege {
namespace {

namespace fs = std::filesystem;

struct SaveState {
  std::string savePath;
  SaveJson object = SaveJson::object();
  bool loaded = false;
  int generation = 1;
  DataSaveHelper::LoadSource source = DataSaveHelper::LoadSource::NotLoaded;
};

// Held in the game context: a fresh game starts with an unloaded store and a new folder.
SaveState& Touch() { return engine::Service<SaveState>(); }

std::string TrimEnd(const std::string& text) {
  size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The save object encoded in `text`; empty text is an empty object.
std::optional<SaveJson> Decode(const std::string& text, std::string& problem) {
  std::string trimmed = TrimEnd(text);
  if (trimmed.empty()) return SaveJson::object();
  try {
    SaveJson value = ParseSaveJson(SaveCipher::Decode(trimmed));
    if (value.is_object()) return value;
    problem = "the decoded text is not a JSON object";
  } catch (const std::exception& error) {
    problem = error.what();
  }
  return std::nullopt;
}

// Reads and decodes one file; a file that exists but fails is kept aside. Only a new player's
// first file is empty, and that one never has a backup beside it, so `emptyIsDamage` says when an
// empty file must be a damaged one.
std::optional<SaveJson> TryFile(const std::string& path, const char* what, bool emptyIsDamage) {
  std::optional<std::string> text = engine::FileSystem::ReadFile(path);
  std::string problem = "the file cannot be read";
  if (text && emptyIsDamage && TrimEnd(*text).empty()) {
    problem = "the file is empty although a backup exists";
  } else if (text) {
    if (std::optional<SaveJson> value = Decode(*text, problem)) return value;
  }
  std::optional<std::string> aside = engine::FileSystem::KeepAside(path, DataSaveHelper::DamagedTag);
  engine::Log::Error("The {0} {1} is damaged ({2}); kept aside as {3}", what, path, problem,
                     aside ? *aside : std::string("(could not be moved)"));
  return std::nullopt;
}

// Points the backup at the current file: a hard link (or a copy) renamed over the old backup,
// so the backup always is a complete file and the save file never goes missing.
void KeepBackup(const std::string& path, const std::string& backup) {
  std::error_code error;
  if (!fs::exists(path, error)) return;
  std::string staging = backup + ".tmp";
  fs::remove(staging, error);
  fs::create_hard_link(path, staging, error);
  if (error) {
    error.clear();
    fs::copy_file(path, staging, fs::copy_options::overwrite_existing, error);
  }
  if (!error) fs::rename(staging, backup, error);
  if (error) engine::Log::Warning("The save backup {0} could not be updated: {1}", backup, error.message());
}

bool WriteObject(const SaveJson& object) {
  std::string path = DataSaveHelper::SaveFilePath();
  // The folder may have been removed while the game ran; the progress in memory still counts.
  if (!engine::FileSystem::EnsureDirectory(DataSaveHelper::SavePath())) return false;
  std::string text = SaveCipher::Encode(object.dump());
  KeepBackup(path, DataSaveHelper::BackupFilePath());
  return engine::FileSystem::WriteFileAtomic(path, text);
}

}  // namespace

const std::string& DataSaveHelper::SavePath() {
  SaveState& state = Touch();
  if (state.savePath.empty()) {
    state.savePath = (fs::path(engine::AppPaths::PersistentDataDir()) / FolderName).string() + "/";
    engine::FileSystem::EnsureDirectory(state.savePath);
  }
  return state.savePath;
}

std::string DataSaveHelper::SaveFilePath() { return SavePath() + FileName; }

std::string DataSaveHelper::BackupFilePath() { return SaveFilePath() + BackupSuffix; }

void DataSaveHelper::LoadData() {
  SaveState& state = Touch();
  // The key must be known before a file is judged; a missing key is a build fault, not damage.
  BuildSettings::Current();
  std::string path = SaveFilePath();
  std::string backup = BackupFilePath();
  bool hadFile = engine::FileSystem::Exists(path);
  bool hadBackup = engine::FileSystem::Exists(backup);
  std::optional<SaveJson> value;
  if (hadFile) value = TryFile(path, "save file", hadBackup);
  if (value) {
    state.source = LoadSource::SaveFile;
  } else if (hadBackup && (value = TryFile(backup, "save backup", false))) {
    state.source = LoadSource::Backup;
    engine::Log::Warning("The save was restored from its backup {0}", backup);
    // The restored state becomes the save file again, so the next save keeps it as the backup.
    engine::FileSystem::WriteFileAtomic(path, SaveCipher::Encode(value->dump()));
  } else {
    value = SaveJson::object();
    state.source = hadFile || hadBackup ? LoadSource::FreshAfterDamage : LoadSource::NewFile;
    if (state.source == LoadSource::FreshAfterDamage) {
      engine::Log::Error("No readable save or backup was found; the game starts with new player data");
    }
    engine::FileSystem::WriteFileAtomic(path, "");
  }
  state.object = std::move(*value);
  state.loaded = true;
  engine::Log::Info("{0}", SavePath());
}

bool DataSaveHelper::SaveData() {
  SaveState& state = Touch();
  if (!state.loaded) return false;
  return WriteObject(state.object);
}

void DataSaveHelper::ClearData() {
  SaveState& state = Touch();
  std::error_code error;
  fs::remove(SaveFilePath(), error);
  state.object = SaveJson::object();
}

bool DataSaveHelper::ReWriteAllData(const std::string& data) {
  SaveState& state = Touch();
  if (!state.loaded) return false;
  std::string problem;
  std::optional<SaveJson> value = Decode(data, problem);
  if (!value) {
    engine::Log::Error("The imported save data cannot be decoded ({0}); nothing was changed", problem);
    return false;
  }
  state.object = std::move(*value);
  engine::Log::Info("写入数据{0}", state.object.dump());
  SaveData();
  ++state.generation;
  return true;
}

std::string DataSaveHelper::GetSaveData() { return SaveCipher::Encode(Object().dump()); }

bool DataSaveHelper::CheckGetData(int isGetData) { return isGetData < Touch().generation; }

int DataSaveHelper::IsGetDataValue() { return Touch().generation; }

bool DataSaveHelper::IsLoaded() { return Touch().loaded; }

DataSaveHelper::LoadSource DataSaveHelper::LastLoadSource() { return Touch().source; }

const SaveJson& DataSaveHelper::Object() { return Touch().object; }

SaveJson& DataSaveHelper::MutableObject() { return Touch().object; }

bool DataSaveHelper::IsHaveKey(const std::string& key) { return Object().contains(key); }

void DataSaveHelper::SetInt(const std::string& key, int value) { MutableObject()[key] = value; }

int DataSaveHelper::GetInt(const std::string& key, int defaultValue) {
  auto it = Object().find(key);
  if (it == Object().end()) return defaultValue;
  if (!FitsNumber<int>(*it)) {
    LogBadMember(key, "expected an integer in range");
    return defaultValue;
  }
  return it->get<int>();
}

void DataSaveHelper::SetBool(const std::string& key, bool value) { MutableObject()[key] = value; }

bool DataSaveHelper::GetBool(const std::string& key, bool defaultValue) {
  auto it = Object().find(key);
  if (it == Object().end()) return defaultValue;
  if (!it->is_boolean()) {
    LogBadMember(key, "expected true or false");
    return defaultValue;
  }
  return it->get<bool>();
}

void DataSaveHelper::SetString(const std::string& key, const std::string& value) { MutableObject()[key] = value; }

std::string DataSaveHelper::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = Object().find(key);
  if (it == Object().end()) return defaultValue;
  if (!it->is_string()) {
    LogBadMember(key, "expected a text");
    return defaultValue;
  }
  return it->get<std::string>();
}

void DataSaveHelper::SetDouble(const std::string& key, double value) { MutableObject()[key] = value; }

double DataSaveHelper::GetDouble(const std::string& key, double defaultValue) {
  auto it = Object().find(key);
  if (it == Object().end()) return defaultValue;
  if (!it->is_number()) {
    LogBadMember(key, "expected a number");
    return defaultValue;
  }
  return it->get<double>();
}

void DataSaveHelper::SetText(const std::string& key, std::string text) { MutableObject()[key] = std::move(text); }

const std::string* DataSaveHelper::FindText(const std::string& key) {
  auto it = Object().find(key);
  if (it == Object().end()) return nullptr;
  if (!it->is_string()) {
    LogBadMember(key, "expected JSON text in a string");
    return nullptr;
  }
  const std::string& text = it->get_ref<const std::string&>();
  return text.empty() ? nullptr : &text;
}

void DataSaveHelper::LogBadMember(const std::string& key, const std::string& problem) {
  engine::Log::Error("The save member \"{0}\" does not fit its entry ({1}); its default is used", key, problem);
}

}  // namespace siege
