/*
 * Turns clip lists into animator controllers. Get asks ClipsOf for the arms type's clips, from the
 * tuning if it has them and otherwise from the baker's layout, and FromClips converts frame ranges
 * to seconds and attaches end events. Nothing is cached, so each call builds a new controller.
 */
#include "src/battle/UniversalRoleController.h"

#include "engine/core/ServiceSet.h"
#include "engine/render/SoldierRig.h"
#include "engine/render/VatBaker.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/NoGpuColor.h"

namespace siege {
namespace {

// Matches the exact clip names; any other clip gets an empty event name.
std::string EndEventOf(const std::string& clip) {
  if (clip == "Attack") return NoGpuColor::AttackOverEvent;
  if (clip == "Die") return NoGpuColor::DieOverEvent;
  return {};
}

// The tuning is used only if the service exists, its GPU config is set and it has an entry for
// these arms. Otherwise the layout's sets for the matching rig arms are collected.
std::vector<GPUAnimaClipInfoConfig> ClipsOf(GPUAnimaArmsType arms) {
  if (engine::HasService<GameConfigService>()) {
    GameConfigService& config = engine::Service<GameConfigService>();
    if (config.GameGPUConfig && config.GameGPUConfig->ClipInfos.count(arms) > 0) return config.GetGPUClipInfos(arms);
  }
  std::vector<GPUAnimaClipInfoConfig> clips;
  for (const auto& set : engine::VatBaker::Layout()) {
    if (set.arms != UniversalRoleController::RigArms(arms)) continue;
    for (const auto& clip : set.clips) clips.push_back({clip.name, clip.loop, {clip.first, clip.last}});
  }
  return clips;
}

}  // namespace

int UniversalRoleController::RigArms(GPUAnimaArmsType arms) {
  switch (arms) {
    case GPUAnimaArmsType::DAOBIN: return engine::SoldierRig::Infantry;
    case GPUAnimaArmsType::QIANGBIN: return engine::SoldierRig::Pikeman;
    case GPUAnimaArmsType::QIBING: return engine::SoldierRig::Cavalry;
  }
  // Reached only by a value outside the cases above, which is treated as infantry.
  return engine::SoldierRig::Infantry;
}

std::shared_ptr<const engine::AnimatorController> UniversalRoleController::FromClips(
    const std::vector<GPUAnimaClipInfoConfig>& clips) {
  auto controller = std::make_shared<engine::AnimatorController>();
  for (const GPUAnimaClipInfoConfig& clip : clips) {
    // Frames 10 to 40 give 30 / 30 = 1 second.
    const float length = static_cast<float>(clip.FrameRange.y - clip.FrameRange.x) / FrameRate;
    controller->Clips.push_back({clip.Name, clip.isLoop, length, EndEventOf(clip.Name)});
  }
  return controller;
}

std::shared_ptr<const engine::AnimatorController> UniversalRoleController::Get(GPUAnimaArmsType arms) {
  return FromClips(ClipsOf(arms));
}

}  // namespace siege
