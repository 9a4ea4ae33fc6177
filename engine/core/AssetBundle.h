// AssetBundle: one folder data/bundles/<name>/ with its manifest
// <name>.json, a keyed list of named assets in a fixed order. Reading a bundle
// turns every entry into an Asset through the registered loaders; a bad
// manifest or entry throws DataError naming the file and the entry.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/DataError.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The bundle's main asset: the keyed reference list of every named asset.
class BundleMainAsset : public Asset {
public:
  std::vector<std::pair<std::string, std::shared_ptr<Asset>>> References;

  // Exact key first, then a case-insensitive match.
  std::shared_ptr<Asset> Find(const std::string& key) const;
  void Add(const std::string& key, std::shared_ptr<Asset> asset);

private:
  std::unordered_map<std::string, size_t> index;
  std::unordered_map<std::string, size_t> lowerIndex;
};

class AssetBundle {
public:
  // Folder of the bundle named `name` (any case) under `assetsDir`/bundles.
  static std::string BundleDirectory(const std::string& assetsDir, const std::string& name);
  static bool Exists(const std::string& assetsDir, const std::string& name);
  // Lists the bundle folder names under `assetsDir`/bundles.
  static std::vector<std::string> List(const std::string& assetsDir);

  // Reads the manifest and loads every entry. Throws DataError.
  static std::shared_ptr<BundleMainAsset> Load(const std::string& assetsDir, const std::string& name);
  // Loads like Load but goes on past bad entries, collecting every problem.
  static std::vector<DataError> Check(const std::string& assetsDir, const std::string& name);

private:
  static std::shared_ptr<BundleMainAsset> LoadCore(const std::string& assetsDir, const std::string& name,
                                                   std::vector<DataError>* problems);
};

std::string ToLower(std::string text);

}  // namespace engine
