/*
 * Holds a soldier kind's property map together with a fight value that is computed only when
 * SetData replaces the map.
 */
#include "src/battle/PropertyData.h"

namespace siege {

void PropertyData::SetData(const std::map<PropertyType, double>& values) {
  MyProperty = values;
  // The sum is cut to a whole number once, at the end: 1.6 + 1.6 + 1.0 gives 4, not 3.
  FightValue = static_cast<int>(MyProperty.at(PropertyType::Attack) + MyProperty.at(PropertyType::Defense) +
                                MyProperty.at(PropertyType::Health));
}

bool PropertyData::HaveProperty(PropertyType type) const {
  switch (type) {
    case PropertyType::Attack:
    case PropertyType::Defense:
    case PropertyType::Health: return true;
  }
  return MyProperty.count(type) > 0;
}

double PropertyData::GetValue(PropertyType type) const {
  if (!HaveProperty(type)) return 0.0;
  auto it = MyProperty.find(type);
  // The three basic kinds pass the check above even before SetData has run, so a missing entry
  // still has to read as 0.
  return it == MyProperty.end() ? 0.0 : it->second;
}

}  // namespace siege
