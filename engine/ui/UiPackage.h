// UiPackage: a UI package loaded from data/ui/<Name>.json: its component and
// image items by name and by id, and the building of nodes from them. Items
// are addressed by URL, "ui://Package/Item" by names or "ui://<package id><item id>"
// by ids. Extension classes registered for an item's URL are built in place of
// the plain class (UiObjectFactory).
#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiSprite.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class UiPackage {
public:
  static constexpr size_t IdLength = 8;
  static constexpr std::string_view UrlPrefix = "ui://";

  struct Item {
    std::string Id;
    std::string Name;
    std::string Type;  // "component" or "image"
    nlohmann::json Definition;
    std::shared_ptr<UiSprite> Sprite;
  };

  // Where package files are read; <assets>/ui unless set.
  static void SetDirectory(std::string directory);
  static std::string Directory();

  // Loads the package unless loaded; throws DataError (file, field, problem) for a bad file.
  static UiPackage& AddPackage(const std::string& packageName);
  static UiPackage* GetByName(const std::string& packageName);
  static UiPackage* GetById(const std::string& packageId);
  static bool IsLoaded(const std::string& packageName) { return GetByName(packageName) != nullptr; }
  // Forgets every package and extension; part of the fresh-game teardown.
  static void RemoveAll();

  // A new node built from a component item; null (with a warning) when there is none.
  static UiNodePtr CreateObject(const std::string& packageName, const std::string& itemName);
  static UiNodePtr CreateObjectFromURL(const std::string& url);
  static std::shared_ptr<const UiSprite> GetSpriteByURL(const std::string& url);
  // The item a URL names, in either form, or null.
  static const Item* GetItemByURL(const std::string& url, const UiPackage** owner = nullptr);
  // The by-name form of a URL ("ui://Main/jinbi"); the text itself when it names no item.
  static std::string NormalizeURL(const std::string& url);

  const std::string& Name() const { return name; }
  const std::string& Id() const { return id; }
  const std::string& File() const { return file; }
  const Item* GetItem(const std::string& itemName) const;
  const Item* GetItemById(const std::string& itemId) const;
  const std::map<std::string, Item>& Items() const { return items; }
  std::string ItemURL(const Item& item) const { return std::string(UrlPrefix) + name + "/" + item.Name; }
  std::string ItemIdURL(const Item& item) const { return std::string(UrlPrefix) + id + item.Id; }

  // Builds a node from an item of this package.
  UiNodePtr Build(const Item& item) const;

private:
  UiPackage() = default;
  static std::unique_ptr<UiPackage> Load(const std::string& packageName);

  std::string name;
  std::string id;
  std::string file;
  std::map<std::string, Item> items;  // by name
  std::map<std::string, std::string> idToName;
};

// Extension classes by item URL: the pool, windows and lists get these objects for the item.
class UiObjectFactory {
public:
  using Creator = std::function<std::shared_ptr<UiComponent>()>;
  // Either URL form; a later registration for the same item replaces the earlier one.
  static void SetPackageItemExtension(const std::string& url, Creator creator);
  static Creator FindExtension(const UiPackage& package, const UiPackage::Item& item);
  static void Clear();
};

}  // namespace engine
