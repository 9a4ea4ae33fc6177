#include "src/shell/AssetTypes.h"

#include "engine/core/Prefab.h"
#include "src/config/ConfigAssets.h"
#include "src/player/GuideTypes.h"

namespace siege {

void RegisterAssetTypes() {
  engine::PrefabAsset::RegisterAssetType();
  RegisterConfigAssetTypes();
  GuideConfigs::RegisterAssetType();
}

}  // namespace siege
