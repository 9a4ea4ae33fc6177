// UiViewHelper: the resource-URL prefixes of the packages, the icons windows
// show by kind, and the screen point effects fly from.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <utility>

namespace siege {

class UiViewHelper {
public:
  static constexpr const char* Battle = "ui://Battle/";
  static constexpr const char* Main = "ui://Main/";
  static constexpr const char* Public = "ui://Public/";
  static constexpr int InfantryRole = 0;
  static constexpr int CavalryRole = 1;
  static constexpr int PikemanRole = 2;

  // The icon of a soldier kind (RoleType number); empty for any other value.
  static std::string GetSoldierTypeIcon(int roleType);
  // The gold coin.
  static std::string GetItemIcon();
  // (root width x 0.5, root height x 0.6), computed on first use and kept.
  static glm::vec2 CenterPos();
  // The spread of flying items, (-70, 70).
  static std::pair<int, int> RandomValue() { return {-70, 70}; }
  // Forgets the kept centre; part of the fresh-game teardown in tests.
};

}  // namespace siege
