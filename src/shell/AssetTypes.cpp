#include "src/shell/AssetTypes.h"

#include "engine/core/Prefab.h"
#include "engine/physics/ColliderPrefabs.h"
#include "src/config/ConfigAssets.h"

namespace siege {

void RegisterAssetTypes() {
  engine::PrefabAsset::RegisterAssetType();
  engine::ColliderPrefabs::Register();
  RegisterConfigAssetTypes();
}

}  // namespace siege
