/*
 * Builds a window's class name from its id: a leading prefix is swapped, a name without it is kept
 * whole.
 */
#include "src/ui/UiCodeHelper.h"

namespace siege {

std::string UiCodeHelper::GetClassName(UiEnum id) { return GetClassName(ToString(id)); }

std::string UiCodeHelper::GetClassName(const std::string& idName) {
  const std::string prefix = WindowPrefix;
  std::string stem = idName.rfind(prefix, 0) == 0 ? idName.substr(prefix.size()) : idName;
  return ClassPrefix + stem + ClassSuffix;
}

}  // namespace siege
