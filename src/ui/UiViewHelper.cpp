/*
 * Builds icon URLs by joining a package prefix to an item name, and supplies a screen point
 * computed once from the UI root.
 */
#include "src/ui/UiViewHelper.h"

#include "engine/ui/UiRoot.h"

#include <optional>

namespace siege {
namespace {
std::optional<glm::vec2>& KeptCenter() {
  static std::optional<glm::vec2> center;
  return center;
}
}  // namespace

std::string UiViewHelper::GetSoldierTypeIcon(int roleType) {
  switch (roleType) {
    case InfantryRole: return std::string(Main) + "bubingtu";
    case CavalryRole: return std::string(Main) + "qibingtu";
    case PikemanRole: return std::string(Main) + "maobingtu";
    default: return {};
  }
}

std::string UiViewHelper::GetItemIcon() { return std::string(Public) + "jinbi"; }

glm::vec2 UiViewHelper::CenterPos() {
  // The first call fixes the point, so later root resizes do not move it; a 1000 by 500 root gives
  // (500, 300).
  if (!KeptCenter()) {
    const engine::UiRoot& root = engine::UiRoot::Instance();
    KeptCenter() = glm::vec2(root.Width() * 0.5f, root.Height() * 0.6f);
  }
  return *KeptCenter();
}

}  // namespace siege
