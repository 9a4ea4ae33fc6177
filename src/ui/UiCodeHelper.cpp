#include "src/ui/UICodeHelper.h"

namespace siege {

std::string UICodeHelper::GetClassName(UiEnum id) { return GetClassName(ToString(id)); }

std::string UICodeHelper::GetClassName(const std::string& idName) {
  const std::string prefix = WindowPrefix;
  std::string stem = idName.rfind(prefix, 0) == 0 ? idName.substr(prefix.size()) : idName;
  return ClassPrefix + stem + ClassSuffix;
}

}  // namespace siege
