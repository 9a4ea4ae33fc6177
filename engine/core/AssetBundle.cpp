/*
 * Reads a bundle's JSON manifest and turns its entries into a main asset that finds them by key.
 * Loaders must be registered before a bundle is loaded, because LoadCore looks up each entry's
 * type in the shared table as it goes. Load and Check both run LoadCore: Load throws at the first
 * error, while Check collects the errors and discards the assets. Bundle names are lower-cased on
 * the way in, so folders and manifests need lower-case names where the file system tells case
 * apart.
 */
#include "engine/core/AssetBundle.h"

#include "engine/core/DataError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

std::string ToLower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for most of the negative
  // values a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

namespace {

// The table is built on the first call, so a registration made during static start-up finds it
// ready.
std::map<std::string, AssetLoader>& Loaders() {
  static std::map<std::string, AssetLoader> loaders;
  return loaders;
}

// Judges the text alone, without looking at the disk: "music/a.ogg" passes, "../a.ogg" and
// "/a.ogg" do not.
bool IsSafeRelative(const std::string& relative) {
  // Bundle entries may only name files inside their own folder.
  fs::path p(relative);
  if (relative.empty() || p.is_absolute()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

// A bundle is named by data (sound keys, say), and its name becomes a folder under bundles/.
bool IsPlainBundleName(const std::string& name) {
  // Both separators are refused on every platform, so a name is valid everywhere or nowhere.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string AssetEntry::FilePath(const std::string& relative) const {
  if (!IsSafeRelative(relative)) {
    throw DataError(ManifestPath, Index, Key + ".file", "a file name inside the bundle folder, got '" + relative + "'");
  }
  return (fs::path(Directory) / relative).string();
}

std::string AssetEntry::ReadFileText(const std::string& relative) const {
  std::string path = FilePath(relative);
  // Binary mode keeps the bytes as stored, with no line-end conversion.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(ManifestPath, Index, Key + ".file", "a readable file at " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void AssetLoaders::Register(const std::string& type, AssetLoader loader) { Loaders()[type] = std::move(loader); }

// The pointer aims at the map's own entry, which stays in place as other types are added.
// Registering the same type again replaces the loader behind it.
const AssetLoader* AssetLoaders::Find(const std::string& type) {
  auto it = Loaders().find(type);
  return it == Loaders().end() ? nullptr : &it->second;
}

std::vector<std::string> AssetLoaders::Types() {
  std::vector<std::string> types;
  for (const auto& [type, loader] : Loaders()) types.push_back(type);
  return types;
}

std::shared_ptr<Asset> BundleMainAsset::Find(const std::string& key) const {
  // The exact spelling wins over the lower-case match, so "Axe" and "axe" can share a bundle and
  // each still find itself.
  if (auto it = index.find(key); it != index.end()) return References[it->second].second;
  if (auto it = lowerIndex.find(ToLower(key)); it != lowerIndex.end()) return References[it->second].second;
  return nullptr;
}

void BundleMainAsset::Add(const std::string& key, std::shared_ptr<Asset> asset) {
  // Both indexes store the position the asset is about to take, so they must be filled before the
  // append: the first asset gets 0. Positions stay right when the vector grows and moves its
  // elements.
  index.emplace(key, References.size());
  lowerIndex.emplace(ToLower(key), References.size());
  References.emplace_back(key, std::move(asset));
}

std::string AssetBundle::BundleDirectory(const std::string& assetsDir, const std::string& name) {
  return (fs::path(assetsDir) / "bundles" / ToLower(name)).string();
}

bool AssetBundle::Exists(const std::string& assetsDir, const std::string& name) {
  std::string lower = ToLower(name);
  std::error_code ec;
  return IsPlainBundleName(lower) && fs::exists(fs::path(BundleDirectory(assetsDir, lower)) / (lower + ".json"), ec);
}

std::vector<std::string> AssetBundle::List(const std::string& assetsDir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::path root = fs::path(assetsDir) / "bundles";
  // A missing bundles folder sets ec, so the loop does not run and the list comes back empty.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory()) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<BundleMainAsset> AssetBundle::Load(const std::string& assetsDir, const std::string& name) {
  return LoadCore(assetsDir, name, nullptr);
}

std::vector<DataError> AssetBundle::Check(const std::string& assetsDir, const std::string& name) {
  std::vector<DataError> problems;
  try {
    LoadCore(assetsDir, name, &problems);
  } catch (const DataError& error) {
    // Errors that stop the whole bundle, such as a missing manifest, are thrown even when a list
    // is given, and join the list here.
    problems.push_back(error);
  }
  return problems;
}

// With problems null, the first bad entry throws. With a list, its error is appended and the loop
// goes on, so the returned asset may lack entries.
std::shared_ptr<BundleMainAsset> AssetBundle::LoadCore(const std::string& assetsDir, const std::string& name,
                                                       std::vector<DataError>* problems) {
  std::string lower = ToLower(name);
  if (!IsPlainBundleName(lower)) {
    throw DataError((fs::path(assetsDir) / "bundles").string(), 0, "",
                    "a bundle name without folders, got '" + name + "'");
  }
  // The main asset is named like the bundle's file name up to its first ".".
  std::string mainName = lower.substr(0, lower.find('.'));
  // The folder keeps the whole name while the manifest uses the shortened one: "Level.Forest"
  // reads bundles/level.forest/level.json.
  std::string directory = BundleDirectory(assetsDir, lower);
  std::string manifestPath = (fs::path(directory) / (mainName + ".json")).string();
  std::ifstream in(manifestPath, std::ios::binary);
  if (!in) throw DataError(manifestPath, 0, "", "a bundle manifest (no such file)");

  nlohmann::json manifest;
  try {
    manifest = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& ex) {
    throw DataError(manifestPath, 0, "", std::string("valid JSON: ") + ex.what());
  }
  if (!manifest.is_object() || !manifest.contains("assets") || !manifest["assets"].is_array()) {
    throw DataError(manifestPath, 0, "assets", "an object with an \"assets\" array");
  }

  auto main = std::make_shared<BundleMainAsset>();
  main->name = mainName;
  int position = 0;
  for (const auto& item : manifest["assets"]) {
    // Counted before anything can fail, so a skipped entry still takes its number and errors match
    // the manifest's order, from 1.
    ++position;
    AssetEntry entry;
    std::shared_ptr<Asset> asset;
    try {
      if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("type") ||
          !item["type"].is_string()) {
        throw DataError(manifestPath, position, "assets[" + std::to_string(position) + "]",
                        "an entry with string \"key\" and \"type\"");
      }
      entry.Bundle = lower;
      entry.Key = item["key"].get<std::string>();
      entry.Type = item["type"].get<std::string>();
      entry.Json = item;
      entry.Directory = directory;
      entry.ManifestPath = manifestPath;
      entry.Index = position;
      // Compares exact spelling against the entries kept so far; an entry that failed is not among
      // them, so its key is still free.
      for (const auto& reference : main->References) {
        if (reference.first == entry.Key) {
          throw DataError(manifestPath, position, entry.Key, "a unique asset key (duplicate)");
        }
      }
      // A registered loader wins even when the entry has a "value"; the plain JSON asset serves
      // only types that nobody claimed.
      if (const AssetLoader* loader = AssetLoaders::Find(entry.Type)) {
        asset = (*loader)(entry);
      } else if (item.contains("value")) {
        auto json = std::make_shared<JsonAsset>();
        json->Value = item["value"];
        asset = json;
      } else {
        throw DataError(manifestPath, position, entry.Key, "a known asset type, got \"" + entry.Type + "\"");
      }
      if (!asset) throw DataError(manifestPath, position, entry.Key, "an asset (the loader gave none)");
    } catch (const DataError& error) {
      // Rethrows the same error, with its manifest path and position intact.
      if (!problems) throw;
      problems->push_back(error);
      continue;
    }
    // Set after loading, so the manifest key replaces any name the loader gave.
    asset->name = entry.Key;
    main->Add(entry.Key, std::move(asset));
  }
  return main;
}

}  // namespace engine
