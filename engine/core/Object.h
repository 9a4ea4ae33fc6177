// Object: a scene object. A name, activity, a layer (0-31), a tag, its
// Transform and its components. Objects are made, copied and destroyed
// through the World; an ObjectRef holds one weakly and notices destruction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Object {
public:
  Object(World& world, std::string name, uint64_t id);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t Id() const { return id; }
  World& GetWorld() const { return *world; }
  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  int Layer() const { return layer; }
  void SetLayer(int value);

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  bool IsDestroyed() const { return destroyed; }
  bool DontDestroyOnLoad() const { return keepOnLoad; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  void RemoveComponent(Component* component);

  // Number of routines hosted here; deactivation only scans the scheduler when non-zero.
  int hostedRoutines = 0;

private:
  friend class World;
  friend class Transform;
  friend class Component;

  Component* Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  void RefreshHierarchyActivity();
  void ActivateComponents();
  void DeactivateComponents();

  // What the frame and the contact pass read of every object comes first, next to the
  // transform's own hot fields; names and components follow.
  World* world;
  uint64_t id;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyed = false;
  bool keepOnLoad = false;
  Transform transform;
  std::vector<std::unique_ptr<Component>> components;

public:
  std::string name;
  std::string tag = "Untagged";
};

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform.Children()) {
    if (T* found = child->GetObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <typename T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return;
  for (const auto& c : components) {
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  }
  for (Transform* child : transform.Children()) {
    child->GetObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

// A weak reference to an Object that turns null once the object is destroyed.
class ObjectRef {
public:
  ObjectRef() = default;
  ObjectRef(const Object* object);
  Object* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  Object* operator->() const { return Get(); }
  uint64_t Id() const { return id; }
  bool operator==(const ObjectRef& other) const { return id == other.id; }

private:
  uint64_t id = 0;
};

}  // namespace engine
