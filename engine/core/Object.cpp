/*
 * Drives the component life-cycle hooks from changes in activity. SetActive and re-parenting both
 * end in RefreshHierarchyActivity, which recomputes the effective flag, runs this object's hooks
 * and then recurses into the children. Attach and SetEnabled do the same for a single component.
 * Hooks may change objects and components themselves, so several steps check the state again
 * afterwards.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Transform& Component::GetTransform() const { return owner->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

// Hooks run only while the object is active; otherwise just the flag changes and
// ActivateComponents acts on it later.
void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (!owner || !owner->ActiveInHierarchy() || owner->IsDestroyed()) return;
  World& world = owner->GetWorld();
  if (value) {
    if (!awoken) {
      awoken = true;
      Awake();
    }
    OnEnable();
    world.RegisterLive(*this);
  } else {
    world.UnregisterLive(*this);
    OnDisable();
  }
}

Object::Object(World& ownerWorld, std::string objectName, uint64_t objectId)
    : world(&ownerWorld), id(objectId), transform(*this), name(std::move(objectName)) {}

Object::~Object() = default;

void Object::SetLayer(int value) { layer = std::clamp(value, 0, 31); }

void Object::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  RefreshHierarchyActivity();
}

void Object::OnParentChanged() { RefreshHierarchyActivity(); }

void Object::RefreshHierarchyActivity() {
  Transform* parent = transform.Parent();
  bool next = activeSelf && (parent == nullptr || parent->GetObject().ActiveInHierarchy());
  // The children's activity builds on this flag, so when it is unchanged the walk can stop here.
  if (next == activeInHierarchy) return;
  activeInHierarchy = next;
  if (next) {
    ActivateComponents();
  } else {
    DeactivateComponents();
    if (hostedRoutines > 0) world->Routines().StopAllOn(id);
  }
  // Copy: a hook may re-parent children while we walk them.
  std::vector<Transform*> children = transform.Children();
  for (Transform* child : children) child->GetObject().RefreshHierarchyActivity();
}

// Two passes let components wake before this method enables them; either pass stops once a hook
// has deactivated the object.
void Object::ActivateComponents() {
  // Index loop: Awake may add components to this object.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->awoken) {
      c->awoken = true;
      c->Awake();
      if (!activeInHierarchy) return;
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    // An Awake above may already have enabled a component through SetEnabled; the live check keeps
    // OnEnable from running twice.
    if (c->enabled && !c->live) {
      c->OnEnable();
      world->RegisterLive(*c);
      if (!activeInHierarchy) return;
    }
  }
}

void Object::DeactivateComponents() {
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->live) {
      world->UnregisterLive(*c);
      c->OnDisable();
    }
  }
}

Component* Object::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // A component made by copying carries its source's bookkeeping; without this reset, live and the
  // slots would describe the source's registration.
  raw->owner = this;
  raw->awoken = false;
  raw->started = false;
  raw->live = false;
  raw->liveIndex = 0;
  for (int& slot : raw->phaseSlot) slot = -1;
  components.push_back(std::move(component));
  if (activeInHierarchy && !destroyed) {
    raw->awoken = true;
    raw->Awake();
    if (raw->enabled && activeInHierarchy && !raw->live) {
      raw->OnEnable();
      world->RegisterLive(*raw);
    }
  }
  return raw;
}

void Object::RemoveComponent(Component* component) {
  auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == component; });
  if (it == components.end()) return;
  if (component->live) {
    world->UnregisterLive(*component);
    component->OnDisable();
  }
  // A component that never awoke gets no OnDestroy.
  if (component->awoken) component->OnDestroy();
  // Find again: OnDestroy may have changed the list.
  it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == component; });
  if (it != components.end()) components.erase(it);
}

ObjectRef::ObjectRef(const Object* object) : id(object ? object->Id() : 0) {}

Object* ObjectRef::Get() const {
  if (id == 0) return nullptr;
  // Only the id is kept, so each call asks the current world again, and an object already marked
  // destroyed reads as null.
  Object* object = World::Current().FindById(id);
  return (object && !object->IsDestroyed()) ? object : nullptr;
}

}  // namespace engine
