// GPUAnimationTypes: the baked vertex-animation data of the soldier models:
// clip sets per arms type, the clip records, the baking parameters shared by
// a model's materials and the per-model GPUAnimaConfig asset ("gpuanima" in
// the RoleGPUAnima bundle). GPUAnimation plays from these.
#pragma once

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"
#include "src/base/BattleTypes.h"
#include "src/battle/GameConfigTypes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace siege {

struct GPUAnimaArmsInfoConfig {
  GPUAnimaArmsType ArmsType = GPUAnimaArmsType::DAOBIN;
  std::vector<GPUAnimaClipInfoConfig> ClipInfos;
};

struct GPUAnimaGlobalConfig {
  float PositionMax = 1.0f;
  float PositionMin = -1.0f;
  int32_t NumOfFrame = 1;
  float Speed = 30.0f;
  std::shared_ptr<engine::Texture> PosTex0;
  std::shared_ptr<engine::Texture> PosTex1;
  std::shared_ptr<engine::Texture> NormalTex;
};

class GPUAnimaConfig : public engine::Asset {
public:
  GPUAnimaGlobalConfig GlobalParam;
  // Indexed by the arms type's value.
  std::vector<GPUAnimaArmsInfoConfig> ArmsClipInfos;

  // Reads the JSON form the vertex-animation baker writes; throws DataError for bad data.
  static std::shared_ptr<GPUAnimaConfig> FromJson(const nlohmann::json& json, const std::string& directory,
                                                  const std::string& where);
  static void RegisterAssetType();
};

}  // namespace siege
