// PropertyData: one soldier kind's properties (attack, defence, health) and
// their sum, the fight value a tower's unit and its soldiers carry. The
// battle session builds them from the soldier property tables.
#pragma once

#include "src/base/BattleTypes.h"

#include <map>

namespace siege {

class PropertyData {
public:
  std::map<PropertyType, double> MyProperty;
  int FightValue = 0;

  // Replaces the properties; all three basic ones must be present (std::out_of_range otherwise).
  void SetData(const std::map<PropertyType, double>& values);
  bool HaveProperty(PropertyType type) const;
  double GetValue(PropertyType type) const;
};

}  // namespace siege
