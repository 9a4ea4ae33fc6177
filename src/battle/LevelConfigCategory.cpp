/*
 * Indexes the level designs by LevelId and resolves an id to its design or the fallback. Init must
 * run before lookups, as an empty index makes GetData throw.
 */
#include "src/battle/LevelConfigCategory.h"

#include <stdexcept>
#include <string>

namespace siege {

void LevelConfigCategory::Init() {
  // Clearing first lets Init run again. The index holds positions, so reordering LevelConfigs
  // calls for another Init.
  byId.clear();
  for (size_t i = 0; i < LevelConfigs.size(); ++i) {
    if (!byId.emplace(LevelConfigs[i].LevelId, i).second) {
      throw std::invalid_argument("two level designs with the id " + std::to_string(LevelConfigs[i].LevelId));
    }
  }
}

const LevelConfig& LevelConfigCategory::GetData(int id) const {
  auto it = byId.find(id);
  if (it == byId.end()) it = byId.find(FallbackLevelId);
  if (it == byId.end()) throw std::out_of_range("no level design " + std::to_string(id) + " and no fallback design");
  return LevelConfigs[it->second];
}

bool LevelConfigCategory::CheckLevel(int id) const { return byId.count(id) > 0; }

// Alone and the four plain directions count as none too, not just the types with None in their
// names.
bool MapPlaneData::IsNone(GridPlaneType type) {
  switch (type) {
    case GridPlaneType::None:
    case GridPlaneType::NoneLeftUp:
    case GridPlaneType::NoneRightUp:
    case GridPlaneType::NoneLeftDown:
    case GridPlaneType::NoneRightDown:
    case GridPlaneType::Alone:
    case GridPlaneType::Up:
    case GridPlaneType::Down:
    case GridPlaneType::Left:
    case GridPlaneType::Right: return true;
    default: return false;
  }
}

}  // namespace siege
