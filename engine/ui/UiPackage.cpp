/*
 * Loads UI packages from JSON and turns item URLs into nodes and sprites. Packages, extension
 * creators and the directory live in one PackageState service, shared by UiPackage and
 * UiObjectFactory. AddPackage reads and checks a file once; later lookups go from URL to package
 * to item. Components are built by UiLayoutReader with the creator that FindExtension picks, so an
 * extension must be registered before the objects that need it are created.
 */
#include "engine/ui/UiPackage.h"

#include "engine/core/AppPaths.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/ui/UiLayoutReader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
struct PackageState {
  std::map<std::string, std::unique_ptr<UiPackage>> packages;
  std::map<std::string, UiObjectFactory::Creator> extensions;
  std::string directory;
};

struct ParsedUrl {
  bool ByName = false;
  std::string Package;
  std::string Item;
};

std::optional<ParsedUrl> ParseUrl(const std::string& url) {
  if (url.rfind(UiPackage::UrlPrefix, 0) != 0) return std::nullopt;
  const std::string rest = url.substr(UiPackage::UrlPrefix.size());
  if (const size_t slash = rest.find('/'); slash != std::string::npos) {
    return ParsedUrl{true, rest.substr(0, slash), rest.substr(slash + 1)};
  }
  if (rest.size() <= UiPackage::IdLength) return std::nullopt;
  return ParsedUrl{false, rest.substr(0, UiPackage::IdLength), rest.substr(UiPackage::IdLength)};
}
}  // namespace

void UiPackage::SetDirectory(std::string directory) {
  engine::Service<PackageState>().directory = std::move(directory);
}

std::string UiPackage::Directory() {
  const std::string& set = engine::Service<PackageState>().directory;
  return set.empty() ? (std::filesystem::path(AppPaths::AssetsDir()) / "ui").string() : set;
}

UiPackage& UiPackage::AddPackage(const std::string& packageName) {
  auto& packages = engine::Service<PackageState>().packages;
  if (auto it = packages.find(packageName); it != packages.end()) return *it->second;
  // Load throws before the map is touched, so a failed package leaves no entry and can be tried
  // again. Until Load returns, GetByName and GetById do not find the package, even while its
  // components are being checked.
  auto package = Load(packageName);
  UiPackage& result = *package;
  packages[packageName] = std::move(package);
  return result;
}

std::unique_ptr<UiPackage> UiPackage::Load(const std::string& packageName) {
  const std::string path = (std::filesystem::path(Directory()) / (packageName + ".json")).string();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, 0, "", "the UI package file cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(buffer.str());
  } catch (const nlohmann::json::parse_error& error) {
    throw DataError(path, 0, "", std::string("not valid JSON: ") + error.what());
  }
  UiLayoutReader reader(path);
  auto package = std::unique_ptr<UiPackage>(new UiPackage());
  package->file = path;
  package->name = reader.String(root, "name", "");
  package->id = reader.String(root, "id", "");
  // The file name is the key in the package map, so a different name inside would make name URLs
  // and lookups disagree.
  if (package->name != packageName) throw DataError(path, 0, "name", "must be the package name '" + packageName + "'");
  if (package->id.size() != IdLength) throw DataError(path, 0, "id", "must be 8 characters");
  if (!root.contains("items") || !root["items"].is_array()) throw DataError(path, 0, "items", "an array of items");
  for (size_t i = 0; i < root["items"].size(); ++i) {
    const nlohmann::json& def = root["items"][i];
    const std::string field = "items[" + std::to_string(i) + "]";
    if (!def.is_object()) throw DataError(path, 0, field, "an object");
    Item item;
    item.Id = reader.String(def, "id", field);
    item.Name = reader.String(def, "name", field);
    item.Type = reader.String(def, "type", field);
    if (item.Type == "image") {
      // Components keep no sprite, so GetSpriteByURL gives null for them.
      item.Sprite = std::make_shared<UiSprite>(reader.Sprite(def, field));
    } else if (item.Type != "component") {
      throw DataError(path, 0, field + ".type", "'component' or 'image', not '" + item.Type + "'");
    }
    // Names and ids are both map keys; a duplicate would silently replace the earlier item.
    if (package->items.count(item.Name) > 0) throw DataError(path, 0, field + ".name", "duplicate item " + item.Name);
    if (package->idToName.count(item.Id) > 0) throw DataError(path, 0, field + ".id", "duplicate id " + item.Id);
    item.Definition = def;
    package->idToName[item.Id] = item.Name;
    package->items[item.Name] = std::move(item);
  }
  // Every component is built once here, so a bad layout stops start-up instead of a later open.
  for (const auto& [itemName, item] : package->items) {
    if (item.Type == "component") reader.CheckComponent(*package, item);
  }
  return package;
}

UiPackage* UiPackage::GetByName(const std::string& packageName) {
  auto& packages = engine::Service<PackageState>().packages;
  auto it = packages.find(packageName);
  return it == packages.end() ? nullptr : it->second.get();
}

// Scans the packages in name order and takes the first match. Ids are not compared between
// packages on loading.
UiPackage* UiPackage::GetById(const std::string& packageId) {
  for (auto& [packageName, package] : engine::Service<PackageState>().packages) {
    if (package->id == packageId) return package.get();
  }
  return nullptr;
}

// Ends the life of the packages, so references from AddPackage and Item pointers must not be used
// afterwards. Extensions go too and have to be registered again; the directory stays.
void UiPackage::RemoveAll() {
  engine::Service<PackageState>().packages.clear();
  engine::Service<PackageState>().extensions.clear();
}

const UiPackage::Item* UiPackage::GetItem(const std::string& itemName) const {
  auto it = items.find(itemName);
  return it == items.end() ? nullptr : &it->second;
}

const UiPackage::Item* UiPackage::GetItemById(const std::string& itemId) const {
  auto it = idToName.find(itemId);
  return it == idToName.end() ? nullptr : GetItem(it->second);
}

const UiPackage::Item* UiPackage::GetItemByURL(const std::string& url, const UiPackage** owner) {
  auto parsed = ParseUrl(url);
  if (!parsed) return nullptr;
  const UiPackage* package = parsed->ByName ? GetByName(parsed->Package) : GetById(parsed->Package);
  if (package == nullptr) return nullptr;
  const Item* item = parsed->ByName ? package->GetItem(parsed->Item) : package->GetItemById(parsed->Item);
  // Written on success only, so a caller that gets an item also has its package.
  if (item != nullptr && owner != nullptr) *owner = package;
  return item;
}

// Brings the id form and the name form to the same ItemURL. A URL that leads to no item comes back
// unchanged.
std::string UiPackage::NormalizeURL(const std::string& url) {
  const UiPackage* package = nullptr;
  const Item* item = GetItemByURL(url, &package);
  return item == nullptr ? url : package->ItemURL(*item);
}

UiNodePtr UiPackage::CreateObject(const std::string& packageName, const std::string& itemName) {
  return CreateObjectFromURL(std::string(UrlPrefix) + packageName + "/" + itemName);
}

UiNodePtr UiPackage::CreateObjectFromURL(const std::string& url) {
  const UiPackage* package = nullptr;
  const Item* item = GetItemByURL(url, &package);
  // An image item is refused like an unknown one, since it has a sprite but no node to build.
  if (item == nullptr || item->Type != "component") {
    Log::Warning("UI item {0} not found", url);
    return nullptr;
  }
  return package->Build(*item);
}

std::shared_ptr<const UiSprite> UiPackage::GetSpriteByURL(const std::string& url) {
  const Item* item = GetItemByURL(url);
  return item == nullptr ? nullptr : item->Sprite;
}

UiNodePtr UiPackage::Build(const Item& item) const {
  UiLayoutReader reader(file);
  UiNodePtr node = reader.BuildComponent(*this, item, UiObjectFactory::FindExtension(*this, item));
  // UiObjectPool files returned nodes under this URL; it has to match what NormalizeURL gives.
  node->resourceURL = ItemURL(item);
  return node;
}

// The URL is stored as given, without a lookup, so this may run before the package is loaded. It
// has to be spelled exactly as ItemIdURL or ItemURL writes it. A second call for the same URL
// replaces the first.
void UiObjectFactory::SetPackageItemExtension(const std::string& url, Creator creator) {
  engine::Service<PackageState>().extensions[url] = std::move(creator);
}

UiObjectFactory::Creator UiObjectFactory::FindExtension(const UiPackage& package, const UiPackage::Item& item) {
  const auto& extensions = engine::Service<PackageState>().extensions;
  // The id form wins when creators are registered under both.
  if (auto it = extensions.find(package.ItemIdURL(item)); it != extensions.end()) return it->second;
  if (auto it = extensions.find(package.ItemURL(item)); it != extensions.end()) return it->second;
  return nullptr;
}

void UiObjectFactory::Clear() { engine::Service<PackageState>().extensions.clear(); }

}  // namespace engine
