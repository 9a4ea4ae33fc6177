// UiLayoutReader: reads the JSON of package items into nodes: common node
// properties, the kinds' own properties, controllers with their gears,
// transitions and sprites. Every problem is a DataError naming the file and
// the field path ("items.Panel_Main.children[3].fontSize").
#pragma once

#include "engine/ui/UiPackage.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class UiLayoutReader {
public:
  explicit UiLayoutReader(std::string layoutFile) : file(std::move(layoutFile)) {}

  UiNodePtr BuildComponent(const UiPackage& package, const UiPackage::Item& item, const UiObjectFactory::Creator& make);
  // Builds the item and drops it, tolerating references to packages not loaded yet.
  void CheckComponent(const UiPackage& package, const UiPackage::Item& item);
  UiSprite Sprite(const nlohmann::json& definition, const std::string& field) const;

  std::string String(const nlohmann::json& object, const char* key, const std::string& field) const;

private:
  UiNodePtr BuildChild(const UiPackage& package, const nlohmann::json& def, const std::string& field);
  void ReadComponentBody(const UiPackage& package, UiComponent& component, const nlohmann::json& def,
                         const std::string& field);
  void ReadCommon(UiNode& node, const nlohmann::json& def, const std::string& field) const;
  void ReadInstanceOverrides(UiNode& node, const nlohmann::json& def, const std::string& field) const;
  void ReadGears(UiNode& node, const nlohmann::json& def, const std::string& field) const;
  void ReadTransitions(UiComponent& component, const nlohmann::json& def, const std::string& field) const;
  void ReadText(UiNode& node, const nlohmann::json& def, const std::string& field) const;

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
  float Number(const nlohmann::json& value, const std::string& field) const;
  glm::vec2 Vec2(const nlohmann::json& value, const std::string& field) const;
  std::vector<float> Floats(const nlohmann::json& value, const std::string& field) const;
  UiColor Color(const nlohmann::json& value, const std::string& field) const;
  bool Bool(const nlohmann::json& value, const std::string& field) const;
  std::string Text(const nlohmann::json& value, const std::string& field) const;
  int PageIndex(const std::string& key, const std::string& field) const;

  std::string file;
  bool checking = false;
  int depth = 0;
};

}  // namespace engine
