#include "src/shell/AssetTypes.h"

#include "engine/core/Prefab.h"
#include "src/battle/GameConfigAssets.h"
#include "src/config/ConfigAssets.h"

namespace siege {

void RegisterAssetTypes() {
  engine::PrefabAsset::RegisterAssetType();
  RegisterConfigAssetTypes();
  RegisterBattleAssetTypes();
}

}  // namespace siege
