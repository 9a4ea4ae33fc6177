// Asset: anything a bundle hands out by name (a table, a tuning record, a
// prefab, a clip...). Loaders for each asset type are registered by the
// subsystem that owns the type; the bundle reader calls them.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Asset {
public:
  virtual ~Asset() = default;
  std::string name;
};

// A JSON value shipped as an asset (tuning data, level designs) when no typed
// loader claims the type.
class JsonAsset : public Asset {
public:
  nlohmann::json Value;
};

// One entry of a bundle manifest as the loader sees it.
struct AssetEntry {
  std::string Bundle;        // lower-case bundle name
  std::string Key;           // the asset's name as written
  std::string Type;          // "table", "tuning", "prefab", ...
  nlohmann::json Json;       // the whole entry
  std::string Directory;     // the bundle folder, for "file" references
  std::string ManifestPath;  // for error messages
  int Index = 0;             // position in the manifest, 1-based

  // Reads the file an entry names (relative to the bundle folder); throws DataError.
  std::string ReadFileText(const std::string& relative) const;
  std::string FilePath(const std::string& relative) const;
};

using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetEntry&)>;

class AssetLoaders {
public:
  static void Register(const std::string& type, AssetLoader loader);
  static const AssetLoader* Find(const std::string& type);
  static std::vector<std::string> Types();
};

}  // namespace engine
