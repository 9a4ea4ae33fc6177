// UniversalRoleController: the animator controller every CPU-animated soldier
// part shares, made from the tuning's clip lists (GameGPUConfig.ClipInfos, the
// same clips the baked parts play), with the end events of the one-shot clips
// that NoGpuColor turns into the soldier's calls.
#pragma once

#include "engine/render/Animator.h"
#include "src/battle/GameConfigTypes.h"

#include <memory>
#include <vector>

namespace siege {

class UniversalRoleController {
public:
  static constexpr float FrameRate = 30.0f;

  // The controller of an arms set, made from the tuning (or the baker's layout without it).
  static std::shared_ptr<const engine::AnimatorController> Get(GPUAnimaArmsType arms);
  static std::shared_ptr<const engine::AnimatorController> FromClips(const std::vector<GPUAnimaClipInfoConfig>& clips);
  // The rig's arms set that plays an arms type's clips.
  static int RigArms(GPUAnimaArmsType arms);
};

}  // namespace siege
