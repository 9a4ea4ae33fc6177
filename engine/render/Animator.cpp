/*
 * Advances a clip's time and turns it into a rig pose for the bound meshes. Play loads the clip's
 * values, has Rebind pair each renderer with a rest mesh and a posed copy, and poses at once;
 * Update then moves the time and poses again. Rebind must run after a mesh is swapped, since Pose
 * skips renderers that no longer show their posed copy.
 */
#include "engine/render/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SoldierRig.h"

#include <algorithm>

namespace engine {

const AnimatorClip* AnimatorController::Find(const std::string& name) const {
  for (const AnimatorClip& clip : Clips) {
    if (clip.Name == name) return &clip;
  }
  return nullptr;
}

void Animator::Play(const std::string& clip) {
  const AnimatorClip* found = runtimeAnimatorController ? runtimeAnimatorController->Find(clip) : nullptr;
  if (!found) {
    Log::Warning("animator of {0} has no clip {1}", GetObject().name, clip);
    return;
  }
  clipName = found->Name;
  loop = found->Loop;
  length = found->Length;
  endEvent = found->EndEvent;
  time = 0.0f;
  playing = true;
  Rebind();
  Pose();
}

// A clip without length counts as finished and gives 1, which also avoids dividing by zero.
float Animator::NormalizedTime() const { return length > 0.0f ? std::min(time / length, 1.0f) : 1.0f; }

void Animator::Update(float dt) {
  if (!playing) return;
  time += dt * speed;
  if (time >= length && !loop) {
    time = length;
    playing = false;
    Pose();
    // The receiver may start another clip at once; that one must not be undone here.
    const std::string event = endEvent;
    if (event.empty()) return;
    // Receivers are collected first, so none is called while the component list is being walked.
    std::vector<AnimationEventReceiver*> receivers;
    for (const auto& component : GetObject().Components()) {
      if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component.get())) receivers.push_back(receiver);
    }
    for (AnimationEventReceiver* receiver : receivers) receiver->OnAnimationEvent(event);
    return;
  }
  // Time wraps and keeps the remainder: 2.5 in a clip of 2 seconds becomes 0.5. Zero length is
  // left out because fmod would give NaN.
  if (loop && length > 0.0f) time = std::fmod(time, length);
  Pose();
}

void Animator::Rebind() {
  std::vector<MeshRenderer*> renderers;
  GetObject().GetComponentsInChildren<MeshRenderer>(renderers, true);
  std::vector<Bound> next;
  for (MeshRenderer* renderer : renderers) {
    // A renderer still showing our posed copy keeps its binding; copying that mesh again would
    // make the current pose the rest pose.
    auto known = std::find_if(bound.begin(), bound.end(), [&](const Bound& b) { return b.renderer == renderer; });
    if (known != bound.end() && known->posed && renderer->mesh == known->posed) {
      next.push_back(*known);
      continue;
    }
    if (!renderer->mesh) continue;
    // The library's mesh stays the rest pose; each renderer draws its own posed copy.
    Bound b{renderer, renderer->mesh, std::make_shared<Mesh>(*renderer->mesh)};
    renderer->mesh = b.posed;
    next.push_back(std::move(b));
  }
  bound = std::move(next);
}

void Animator::Pose() {
  const float phase = NormalizedTime();
  const SoldierRig::Pose pose = SoldierRig::Evaluate(Arms, clipName, phase);
  for (Bound& b : bound) {
    if (b.renderer->mesh != b.posed) continue;
    SoldierRig::Apply(pose, *b.rest, *b.posed);
  }
}

}  // namespace engine
