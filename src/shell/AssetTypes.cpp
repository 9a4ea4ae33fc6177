/*
 * Runs the registration functions of the engine and the game one after another, from prefabs and
 * colliders to the GPU animation config. They are gathered here so that start-up has a single call
 * to make.
 */
#include "src/shell/AssetTypes.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/Prefab.h"
#include "engine/physics/ColliderPrefabs.h"
#include "engine/render/RenderComponents.h"
#include "src/battle/GPUAnimationTypes.h"
#include "src/battle/GameConfigAssets.h"
#include "src/config/ConfigAssets.h"
#include "src/player/GuideTypes.h"

namespace siege {

void RegisterAssetTypes() {
  engine::PrefabAsset::RegisterAssetType();
  engine::ColliderPrefabs::Register();
  RegisterConfigAssetTypes();
  RegisterBattleAssetTypes();
  GuideConfigs::RegisterAssetType();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  GPUAnimaConfig::RegisterAssetType();
}

}  // namespace siege
