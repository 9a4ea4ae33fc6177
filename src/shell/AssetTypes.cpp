#include "src/shell/AssetTypes.h"

#include "engine/core/Prefab.h"
#include "engine/render/RenderComponents.h"
#include "src/battle/GPUAnimationTypes.h"
#include "src/config/ConfigAssets.h"

namespace siege {

void RegisterAssetTypes() {
  engine::PrefabAsset::RegisterAssetType();
  RegisterConfigAssetTypes();
  engine::RegisterRenderComponents();
  GPUAnimaConfig::RegisterAssetType();
}

}  // namespace siege
