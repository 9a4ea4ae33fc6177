/*
 * Turns elapsed time into a position within a baked clip and sends it to the renderer on each
 * update. Init must run first, as it finds the renderer and the curve; Play then picks a clip, and
 * Update advances it until it loops or stops. Time and tints share one property block, which Apply
 * sends as a whole.
 */
#include "src/battle/GPUAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/render/ShaderProperties.h"
#include "src/battle/GameConfigService.h"

namespace siege {
namespace {

GPUAnimation::Tuning& InstalledTuning() {
  static GPUAnimation::Tuning tuning;
  return tuning;
}

}  // namespace

void GPUAnimation::SetTuning(Tuning tuning) { InstalledTuning() = std::move(tuning); }

void GPUAnimation::Init() {
  Setup();
  const Tuning& tuning = InstalledTuning();
  // Without a tuned curve, time runs straight through the clip.
  myGPUCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // An installed tuning wins over the service, and an empty curve in either leaves the straight
  // one in place.
  if (tuning.ClipInfos) {
    ClipInfos = tuning.ClipInfos(CurArmsType);
    if (!tuning.GPUCurve.Empty()) myGPUCurve = tuning.GPUCurve;
  } else if (engine::HasService<GameConfigService>()) {
    GameConfigService& service = engine::Service<GameConfigService>();
    ClipInfos = service.GetGPUClipInfos(CurArmsType);
    if (service.GameGPUConfig && !service.GameGPUConfig->GPUCurve.Empty()) myGPUCurve = service.GameGPUConfig->GPUCurve;
  }
}

void GPUAnimation::Setup() {
  meshRender = GetObject().GetComponent<engine::MeshRenderer>();
  mats = meshRender ? meshRender->sharedMaterials : std::vector<std::shared_ptr<engine::Material>>{};
  colorId = engine::ShaderProperties::PropertyToID("_Color");
  darkColorId = engine::ShaderProperties::PropertyToID("_DarkColor");
  vatTimeId = engine::ShaderProperties::PropertyToID("_vatTime");
  if (Config) {
    for (const auto& material : mats) {
      if (!material) continue;
      // These are the shared materials, so the values reach every renderer that uses them.
      material->SetFloat("_posMax", Config->GlobalParam.PositionMax);
      material->SetFloat("_posMin", Config->GlobalParam.PositionMin);
      material->SetInt("_numOfFrames", Config->GlobalParam.NumOfFrame);
      material->SetFloat("_speed", Config->GlobalParam.Speed);
      if (Config->GlobalParam.PosTex0) material->SetTexture("_PosTex0", Config->GlobalParam.PosTex0);
      if (Config->GlobalParam.PosTex1) material->SetTexture("_PosTex1", Config->GlobalParam.PosTex1);
      if (Config->GlobalParam.NormalTex) material->SetTexture("_NormalTex", Config->GlobalParam.NormalTex);
    }
  }
  // Starts with an empty block, so tints set before Init are lost.
  materialPropertyBlock = engine::MaterialPropertyBlock();
}

// Looks the name up in Config's list for CurArmsType. An unknown name is logged and leaves the
// running clip and its callback untouched.
void GPUAnimation::Play(const std::string& name, std::function<void()> onComplete) {
  const GPUAnimaClipInfoConfig* clip = nullptr;
  const size_t arms = static_cast<size_t>(CurArmsType);
  if (Config && arms < Config->ArmsClipInfos.size()) {
    for (const auto& candidate : Config->ArmsClipInfos[arms].ClipInfos) {
      if (candidate.Name == name) {
        clip = &candidate;
        break;
      }
    }
  }
  if (!clip) {
    engine::Log::Error("{0} is null!!", name);
    return;
  }
  aniName = clip->Name;
  const float first = static_cast<float>(clip->FrameRange.x);
  const float last = static_cast<float>(clip->FrameRange.y);
  // Frames 30 to 60 at 30 frames per second give baked times 1.0 to 1.915, while the clip still
  // takes the full 1 second to play.
  myFrame = glm::vec2(first / FrameRate, last / FrameRate - EndTrim);
  timer = glm::vec2(0.0f, (last - first) / FrameRate);
  onPlay = true;
  isLoop = clip->isLoop;
  onCompleteAction = std::move(onComplete);
  nowFrame = myFrame.x;
  materialPropertyBlock.SetFloat(vatTimeId, myFrame.x);
  Apply();
}

void GPUAnimation::Update(float dt) {
  if (!onPlay) return;
  timer.x += dt;
  // A clip of no length is over as soon as it has started.
  const float t = timer.y > 0.0f ? timer.x / timer.y : 1.0f;
  nowFrame = myFrame.x + (myFrame.y - myFrame.x) * myGPUCurve.Evaluate(t);
  materialPropertyBlock.SetFloat(vatTimeId, nowFrame);
  Apply();
  if (t < 1.0f) return;
  if (isLoop) {
    // The callback may start another clip; the restart of this loop must not undo that.
    auto action = onCompleteAction;
    // Restarts at exactly 0, dropping any overshoot: a 1 second clip that reached 1.02 does not
    // carry the 0.02 over.
    timer.x = 0.0f;
    if (action) action();
  } else {
    // Cleared before the callback, so a clip started from inside it keeps playing.
    onPlay = false;
    // Called through a copy, because a Play inside the callback replaces onCompleteAction while it
    // is still running.
    auto action = onCompleteAction;
    if (action) action();
  }
}

void GPUAnimation::SetMaterialColor(const glm::vec4& color) {
  materialPropertyBlock.SetColor(colorId, color);
  Apply();
}

void GPUAnimation::SetDarkMaterialColor(const glm::vec4& color) {
  materialPropertyBlock.SetColor(darkColorId, color);
  Apply();
}

void GPUAnimation::Apply() {
  // Without a renderer the clip still runs and reports its end; only the drawing is skipped.
  if (meshRender) meshRender->SetPropertyBlock(materialPropertyBlock);
}

}  // namespace siege
