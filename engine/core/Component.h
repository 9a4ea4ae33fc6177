// Component: behaviour attached to an Object. The world calls the life-cycle
// hooks (Awake once, OnEnable/OnDisable on activity changes, Start before the
// first Update, the per-frame and fixed-step calls, trigger contacts,
// application pause and quit, OnDestroy) while the component is enabled and
// its object is active in the hierarchy.
#pragma once

#include <memory>

namespace engine {

class Object;
class Transform;
class Collider;

class Component {
public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = default;
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *owner; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions mark the hook as unused, so the world stops calling it.
  virtual void Update(float /*dt*/) { unusedHooks |= 1u << UpdatePhase; }
  virtual void LateUpdate(float /*dt*/) { unusedHooks |= 1u << LatePhase; }
  virtual void FixedUpdate(float /*dt*/) { unusedHooks |= 1u << FixedPhase; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // A copy for World::Instantiate; components that return null are not copied.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

private:
  friend class Object;
  friend class World;
  Object* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool live = false;  // registered for per-frame calls
  size_t liveIndex = 0;

  static constexpr int FixedPhase = 0;
  static constexpr int UpdatePhase = 1;
  static constexpr int LatePhase = 2;
  static constexpr int PhaseCount = 3;
  unsigned unusedHooks = 0;
  int phaseSlot[PhaseCount] = {-1, -1, -1};
};

// Implements Clone() by copy construction for a component type.
template <typename Derived, typename Base = Component>
class ClonableComponent : public Base {
public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
