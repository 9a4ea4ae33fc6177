/*
 * Keeps string preferences in a map that mirrors one JSON file. Public calls first go through
 * EnsureLoaded, which fixes the path and reads the file once. A change that alters the map marks
 * it dirty and saves the whole file at once. The dirty flag stays set until a write succeeds.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>

namespace engine {
namespace {

// Serialising the text makes the JSON library check its encoding. Bad text is thus refused before
// it enters the map, where it would make each later Save throw.
void RequireUtf8(const std::string& text, const char* what) {
  try {
    (void)nlohmann::json(text).dump();
  } catch (const nlohmann::json::type_error&) {
    throw std::invalid_argument(std::string("preference ") + what + " is not valid UTF-8");
  }
}

}  // namespace

void PreferenceStore::EnsureLoaded() {
  if (loaded) return;
  loaded = true;
  path = (std::filesystem::path(AppPaths::PersistentDataDir()) / FileName).string();
  Load();
}

void PreferenceStore::Load() {
  // A missing file is the normal first start: the map stays empty and nothing is logged.
  if (!FileSystem::Exists(path)) return;
  std::optional<std::string> text = FileSystem::ReadFile(path);
  std::string problem;
  if (!text) {
    problem = "cannot be read";
  } else {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      problem = "is not a JSON object";
    } else {
      for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!it.value().is_string()) {
          problem = "holds a value that is not a string under \"" + it.key() + "\"";
          break;
        }
        values[it.key()] = it.value().get<std::string>();
      }
    }
  }
  if (problem.empty()) return;
  // Entries read before the bad one are dropped too, so the store never starts with part of a
  // file.
  values.clear();
  std::optional<std::string> aside = FileSystem::KeepAside(path, "bad");
  if (aside) {
    Log::Warning("preferences {0} {1}; kept as {2}, starting with no preferences", path, problem, *aside);
  } else {
    // Without a copy aside the damaged file must not be replaced; refuse to write.
    Log::Error("preferences {0} {1} and could not be moved aside; preferences will not be saved", path, problem);
    // An empty path makes Save return false, while reads and changes go on working in memory for
    // this run.
    path.clear();
  }
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  EnsureLoaded();
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  RequireUtf8(key, "key");
  RequireUtf8(value, "value");
  EnsureLoaded();
  auto it = values.find(key);
  // Setting the same value again costs no disk write.
  if (it != values.end() && it->second == value) return;
  values[key] = value;
  Changed();
}

bool PreferenceStore::HasKey(const std::string& key) {
  EnsureLoaded();
  return values.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  EnsureLoaded();
  if (values.erase(key) != 0) Changed();
}

void PreferenceStore::DeleteAll() {
  EnsureLoaded();
  if (values.empty()) return;
  values.clear();
  Changed();
}

// The result of Save is not passed on; after a failure dirty stays true, so the next change or
// explicit Save writes everything again.
void PreferenceStore::Changed() {
  dirty = true;
  Save();
}

bool PreferenceStore::Save() {
  EnsureLoaded();
  if (!dirty) return true;
  if (path.empty()) return false;
  const std::filesystem::path file(path);
  // The data folder may not exist before the first save.
  if (!FileSystem::EnsureDirectory(file.parent_path().string())) return false;
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) document[key] = value;
  if (!FileSystem::WriteFileAtomic(path, document.dump(2) + "\n")) return false;
  // Reached only after the write succeeded; clearing the flag earlier would lose the retry.
  dirty = false;
  return true;
}

std::string PreferenceStore::FilePath() {
  EnsureLoaded();
  return path;
}

}  // namespace engine
