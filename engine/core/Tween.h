// Tween: value animations (float, vector, colour) over a duration, linear,
// with per-step and completion callbacks, optional real-time running
// (ignoring the game's time scale) and cancellation by target. The
// TweenSystem advances them once per frame after LateUpdate.
#pragma once

#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine };

float ApplyEase(Ease ease, float t);

class TweenSystem;

struct TweenData {
  uint64_t Id = 0;
  const void* Target = nullptr;
  float Duration = 0.0f;
  float Elapsed = 0.0f;
  bool IgnoreTimeScale = false;
  bool Killed = false;
  bool Completed = false;
  std::function<void(float)> Apply;  // eased progress 0..1
  std::function<void()> OnComplete;
};

// Fluent handle returned by Tween::To; setters return the handle.
class TweenHandle {
public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenData> tweenData) : data(std::move(tweenData)) {}
  TweenHandle& SetTarget(const void* target);
  TweenHandle& SetIgnoreTimeScale(bool value);
  TweenHandle& OnComplete(std::function<void()> callback);
  void Kill();
  bool IsActive() const;
  uint64_t Id() const { return data ? data->Id : 0; }

private:
  std::shared_ptr<TweenData> data;
};

class Tween {
public:
  static TweenHandle To(float from, float to, float duration, std::function<void(float)> onUpdate);
  static TweenHandle To(glm::vec3 from, glm::vec3 to, float duration, std::function<void(const glm::vec3&)> onUpdate);
  static TweenHandle To(glm::vec4 from, glm::vec4 to, float duration, std::function<void(const glm::vec4&)> onUpdate);
  // Cancels every tween with this target; completion callbacks do not run.
  static int Kill(const void* target);
  static int ActiveCount();
};

class TweenSystem : public WorldSystem {
public:
  static TweenSystem& Get();
  TweenHandle Add(std::function<void(float)> apply, float duration);
  int KillTarget(const void* target);
  int ActiveCount() const;
  void LateFrame(float dt, float unscaledDt) override;

private:
  std::vector<std::shared_ptr<TweenData>> tweens;
  uint64_t nextId = 1;
};

}  // namespace engine
