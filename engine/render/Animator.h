// Animator: the CPU skeletal animator of soldier parts that are not drawn with
// baked vertex animation (the menu's showcase soldier). It plays the clips of
// its controller on the SoldierRig, poses a private copy of each mesh under
// its object every frame, and at the end of a one-shot clip sends the clip's
// end event to the receivers on its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshRenderer;

// Components on an animated object that take the clips' end events.
class AnimationEventReceiver {
public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& eventName) = 0;
};

struct AnimatorClip {
  std::string Name;
  bool Loop = false;
  float Length = 0.0f;   // seconds
  std::string EndEvent;  // sent when a one-shot clip ends; empty for none
};

// The clip table an animator plays from; shared by every animator that uses it.
class AnimatorController {
public:
  std::vector<AnimatorClip> Clips;
  const AnimatorClip* Find(const std::string& name) const;
};

class Animator : public ClonableComponent<Animator> {
public:
  std::shared_ptr<const AnimatorController> runtimeAnimatorController;
  // The rig's arms set (SoldierRig::Arms) whose motions the clips take.
  int Arms = 0;
  float speed = 1.0f;

  // Starts the named clip from its beginning; an unknown name logs a warning and changes nothing.
  void Play(const std::string& clip);
  void Update(float dt) override;

  const std::string& CurrentClip() const { return clipName; }
  // 0 to 1 through the current clip.
  float NormalizedTime() const;
  // Takes up the renderers under this object again (after their meshes changed).
  void Rebind();

private:
  struct Bound {
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> rest;
    std::shared_ptr<Mesh> posed;
  };
  void Pose();

  std::vector<Bound> bound;
  std::string clipName;
  bool loop = false;
  float length = 0.0f;
  std::string endEvent;
  float time = 0.0f;
  bool playing = false;
};

}  // namespace engine
