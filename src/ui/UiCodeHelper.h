// UiCodeHelper: the naming convention that ties a window id to its class:
// "Panel_" becomes "UI" and "Controller" is appended (Panel_Main gives
// UiMainController). The window's component is the package item named like the id.
#pragma once

#include "src/ui/UiEnums.h"

#include <string>

namespace siege {

class UiCodeHelper {
public:
  static constexpr const char* WindowPrefix = "Panel_";
  static constexpr const char* ClassPrefix = "Ui";
  static constexpr const char* ClassSuffix = "Controller";

  static std::string GetClassName(UiEnum id);
  static std::string GetClassName(const std::string& idName);
};

}  // namespace siege
