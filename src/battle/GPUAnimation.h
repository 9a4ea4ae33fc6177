// GPUAnimation: plays the baked clips of one soldier part by feeding the
// clip time to its material through the renderer's property block
// ("_vatTime"), tints the part ("_Color", "_DarkColor") and reports the end
// of a clip. The skin service calls Init after making a part; the soldier
// sets CurArmsType, calls Play and the tint setters.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperties.h"
#include "src/battle/GPUAnimationTypes.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace siege {

class GPUAnimation : public engine::ClonableComponent<GPUAnimation> {
public:
  // Overrides where Init takes the tuning's clip lists and curve from; by default the
  // battle's GameConfigService once it exists (tests install their own).
  struct Tuning {
    std::function<std::vector<GPUAnimaClipInfoConfig>(GPUAnimaArmsType)> ClipInfos;
    engine::AnimationCurve GPUCurve;
  };
  static void SetTuning(Tuning tuning);

  // Seconds trimmed off a clip's end so the last baked frame never wraps into the next clip.
  static constexpr float EndTrim = 0.085f;
  static constexpr float DefaultFrameRate = 30.0f;

  std::shared_ptr<GPUAnimaConfig> Config;
  GPUAnimaArmsType CurArmsType = GPUAnimaArmsType::DAOBIN;
  float FrameRate = DefaultFrameRate;
  std::vector<GPUAnimaClipInfoConfig> ClipInfos;

  void Init();
  void Play(const std::string& name, std::function<void()> onComplete = nullptr);
  void SetMaterialColor(const glm::vec4& color);
  void SetDarkMaterialColor(const glm::vec4& color);

  void Update(float dt) override;

  bool OnPlay() const { return onPlay; }
  bool IsLoop() const { return isLoop; }
  const std::string& AniName() const { return aniName; }
  glm::vec2 Timer() const { return timer; }

private:
  void Setup();
  void Apply();

  std::vector<std::shared_ptr<engine::Material>> mats;
  engine::MeshRenderer* meshRender = nullptr;
  engine::MaterialPropertyBlock materialPropertyBlock;
  bool onPlay = false;
  bool isLoop = false;
  glm::vec2 myFrame{0.0f};
  glm::vec2 timer{0.0f};
  engine::AnimationCurve myGPUCurve;
  std::function<void()> onCompleteAction;
  float nowFrame = 0.0f;
  std::string aniName;
  int colorId = engine::ShaderProperties::PropertyToID("_Color");
  int darkColorId = engine::ShaderProperties::PropertyToID("_DarkColor");
  int vatTimeId = engine::ShaderProperties::PropertyToID("_vatTime");
};

}  // namespace siege
