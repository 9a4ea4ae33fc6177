#include "src/shell/AssetTypes.h"

#include "engine/core/Prefab.h"
#include "src/config/ConfigAssets.h"

namespace siege {

void RegisterAssetTypes() {
  engine::PrefabAsset::RegisterAssetType();
  RegisterConfigAssetTypes();
}

}  // namespace siege
