// Helpers shared by the physics suites: objects carrying one collider, and a
// component that records the trigger contacts its object receives.
#pragma once

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/GameTest.h"

#include <functional>
#include <string>
#include <vector>

namespace siege::test {

// Each contact is stored before OnEnter runs and nothing is touched after that call, so a handler
// that removes either object still leaves its line in Log.
class ContactRecorder : public engine::ClonableComponent<ContactRecorder> {
public:
  void OnTriggerEnter(engine::Collider& other) override {
    Others.push_back(&other);
    Names.push_back(other.GetObject().name);
    // The receiver stands on the left: "A<B" means A was told about B.
    if (Log) Log->push_back(GetObject().name + "<" + other.GetObject().name);
    if (OnEnter) OnEnter(other);
  }
  // Borrowed pointers, good for comparing while the colliders live; Names holds copies that
  // outlast them.
  std::vector<engine::Collider*> Others;
  std::vector<std::string> Names;
  // Several recorders may share one list, which then shows the order of reports across objects.
  std::vector<std::string>* Log = nullptr;
  std::function<void(engine::Collider&)> OnEnter;
};

inline engine::Object* MakeObject(const std::string& name, const glm::vec3& position, int layer = 0) {
  engine::Object* object = engine::World::Create(name);
  object->GetTransform().SetPosition(position);
  object->SetLayer(layer);
  return object;
}

// Spheres and capsules default to triggers but boxes to solids, so two plain AddBox objects make
// no contact.
inline engine::SphereCollider* AddSphere(engine::Object* object, float radius, bool trigger = true) {
  auto* sphere = object->AddComponent<engine::SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = trigger;
  return sphere;
}

inline engine::BoxCollider* AddBox(engine::Object* object, const glm::vec3& size, bool trigger = false) {
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

// The height spans the whole capsule, caps included: with the default direction 1, the y axis, a
// height of 4 reaches 2 above the centre.
inline engine::CapsuleCollider* AddCapsule(engine::Object* object, float radius, float height, int direction = 1,
                                           bool trigger = true) {
  auto* capsule = object->AddComponent<engine::CapsuleCollider>();
  capsule->radius = radius;
  capsule->height = height;
  capsule->direction = direction;
  capsule->isTrigger = trigger;
  return capsule;
}

// One fixed step (0.02 s) per frame.
inline void StepPhysics(int frames = 1) {
  for (int i = 0; i < frames; ++i) engine::World::Current().Frame(0.02f, false);
}

}  // namespace siege::test
