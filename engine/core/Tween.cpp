/*
 * Runs timed value changes. Tween::To wraps the endpoints and the caller's callback in a function
 * of progress and hands it to the current world's TweenSystem, which advances it in LateFrame. The
 * returned handle shares the tween's record with the system, so options set on it later still take
 * effect. Killing only sets a flag; LateFrame removes finished and killed records at its end.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutBack: {
      const float c1 = 1.70158f;
      const float c3 = c1 + 1.0f;
      float u = t - 1.0f;
      // Overshoots before settling: t = 0.5 gives u = -0.5 and a result of about 1.088, while t =
      // 0 and t = 1 still give 0 and 1.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
  }
  return t;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
  if (data) data->Target = target;
  return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool value) {
  if (data) data->IgnoreTimeScale = value;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (data) data->OnComplete = std::move(callback);
  return *this;
}
void TweenHandle::Kill() {
  if (data) data->Killed = true;
}
bool TweenHandle::IsActive() const { return data && !data->Killed && !data->Completed; }

TweenSystem& TweenSystem::Get() {
  World& world = World::Current();
  // One system per world, added on first use, so a fresh world starts without tweens.
  if (auto* system = world.GetSystem<TweenSystem>()) return *system;
  return *world.AddSystem(std::make_unique<TweenSystem>());
}

TweenHandle TweenSystem::Add(std::function<void(float)> apply, float duration) {
  auto data = std::make_shared<TweenData>();
  data->Id = nextId++;
  data->Duration = duration;
  data->Apply = std::move(apply);
  tweens.push_back(data);
  return TweenHandle(data);
}

int TweenSystem::KillTarget(const void* target) {
  int killed = 0;
  for (auto& t : tweens) {
    // A null target matches the tweens that were never given one.
    if (t->Target == target && !t->Killed && !t->Completed) {
      t->Killed = true;
      ++killed;
    }
  }
  return killed;
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->Killed && !t->Completed; }));
}

void TweenSystem::LateFrame(float dt, float unscaledDt) {
  // Callbacks may add tweens; walk a snapshot.
  std::vector<std::shared_ptr<TweenData>> snapshot = tweens;
  for (auto& t : snapshot) {
    if (t->Killed || t->Completed) continue;
    float step = t->IgnoreTimeScale ? unscaledDt : dt;
    t->Elapsed += step;
    // With a duration of 0.5 and steps of 0.2, progress runs 0.4, 0.8, then 1 instead of 1.2. A
    // duration of zero or less finishes on its first step.
    float progress = t->Duration > 0.0f ? std::min(t->Elapsed / t->Duration, 1.0f) : 1.0f;
    if (t->Apply) t->Apply(progress);
    // Apply may have killed the tween, in which case OnComplete must not run. Completed is set
    // first, so the callback already sees the handle as inactive.
    if (progress >= 1.0f && !t->Killed) {
      t->Completed = true;
      if (t->OnComplete) t->OnComplete();
    }
  }
  tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& t) { return t->Killed || t->Completed; }),
               tweens.end());
}

TweenHandle Tween::To(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return TweenSystem::Get().Add([=](float p) { onUpdate(from + (to - from) * p); }, duration);
}

TweenHandle Tween::To(glm::vec3 from, glm::vec3 to, float duration, std::function<void(const glm::vec3&)> onUpdate) {
  return TweenSystem::Get().Add([=](float p) { onUpdate(from + (to - from) * p); }, duration);
}

TweenHandle Tween::To(glm::vec4 from, glm::vec4 to, float duration, std::function<void(const glm::vec4&)> onUpdate) {
  return TweenSystem::Get().Add([=](float p) { onUpdate(from + (to - from) * p); }, duration);
}

int Tween::Kill(const void* target) { return TweenSystem::Get().KillTarget(target); }

int Tween::ActiveCount() { return TweenSystem::Get().ActiveCount(); }

}  // namespace engine
